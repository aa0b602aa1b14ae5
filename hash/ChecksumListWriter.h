#pragma once
// Writing a checksum list for files or folders, so that sha256sum -c, md5sum -c or rhash -c run in
// the list's folder (and `hash --check`) verify it:
// - names are relative to the list's folder, with "/" between folders, escaped as coreutils escapes
//   them (ChecksumList.h); a file outside that folder is named through "..";
// - a folder is walked as FolderWalk walks it (sorted, links to files followed, links to folders,
//   FIFOs and devices passed over and counted);
// - the list never names itself, nor its scratch file, when it lies inside a folder walked;
// - several types are computed from one read of each file; they are always written as BSD-tag lines,
//   one per type, since a GNU line does not say its type;
// - digests are in the byte order other tools print (THashResult::OtherOrder where a type has one),
//   and BSD tags use the names they print where those mean exactly the type ("CRC32" for CRC32b,
//   "TIGER" for TIGER192 in three passes), so that rhash -c checks those lines too;
// - a file that cannot be read fails the whole job, naming it: a list that silently lacks a file
//   would later verify as if the file were never there;
// - the list is written through TOutputFile: a failed or cancelled job leaves no list and no scratch
//   file, and an existing list as it was.
#include "common/Progress.h"
#include "hash/HashSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class TChecksumLineForm { Gnu, BsdTag };

struct TChecksumListRequest
{
    std::string ListName;
    std::vector<std::string> Sources; // files, and folders to walk
    std::vector<THashRequest> Types;  // in the order their lines follow each file
    TChecksumLineForm Form = TChecksumLineForm::Gnu;
};

struct TChecksumListSummary
{
    std::size_t Files = 0; // files listed
    std::uint64_t Bytes = 0;
    std::vector<std::pair<std::string, std::string>> PassedOver; // path, why (FolderWalk)
};

// Writes the list; progress counts the bytes of all files together, and what the callback throws
// stops the job and is passed on. Throws Exception for a file or folder that cannot be read, for a
// list that cannot be written, and when there is no file to list.
TChecksumListSummary WriteChecksumList(const TChecksumListRequest& Request, const TProgressCallback& OnProgress = {});

// The name a list of these types usually has: "SHA256SUMS", "MD5SUMS"; "CHECKSUMS" for several types.
std::string DefaultChecksumListName(const std::vector<THashRequest>& Types);
