#pragma once
// A checksum list checked as sha256sum -c checks it: its lines read in turn, each entry's file hashed
// and compared, every entry and every line that cannot be read handed to the caller as it comes. The
// command line and the window both walk lists through this.
#include "common/Progress.h"
#include "hash/ChecksumList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TChecksumListSource
{
    int Fd = -1;                        // the list, kept open by the caller
    std::vector<THashRequest> Untagged; // the types of its GNU lines (--algo, the list's name); empty: by length
    // The stream an entry named "-" is read from; none where the list itself is read from it, and such
    // an entry is a line that cannot be read.
    std::optional<int> InFd;
    // Relative names are found in it, as a check run there finds them; empty: the current directory.
    std::string Folder;
};

// A line of the list with something to tell: an entry and what checking its file found, or why the
// line cannot be read. Blank lines and comments are passed over.
struct TChecksumListItem
{
    std::uint64_t Number = 0; // of the line, from 1
    TChecksumLine Line;       // Entry or Unreadable
    TChecksumVerdict Verdict; // for an entry
};

using TChecksumListVisitor = std::function<void(const TChecksumListItem& Item)>;

// Reads the list from where its descriptor stands and checks each entry's file in turn. Progress is in
// bytes of the listed files, of Total (ChecksumListBytes; 0 when unknown). 0 when the list was read to
// its end, else the system's error number of the read that failed, after the items before it.
[[nodiscard]] int CheckChecksumList(const TChecksumListSource& List, const TChecksumListVisitor& OnItem,
                                    const TProgressCallback& OnProgress = {}, std::uint64_t Total = 0);

// The bytes of the files the list's entries name, each as often as it is listed (nothing for a file
// that is not there), so that progress can be shown over the whole list before it is checked. Reads
// the list from where its descriptor stands to its end; nothing when it cannot be read.
[[nodiscard]] std::optional<std::uint64_t> ChecksumListBytes(const TChecksumListSource& List);

// A list file checked as a check run in its folder checks it: the types of its GNU lines from its
// name, its names found relative to its folder, no standard input for "-". The list is read twice,
// first for the bytes of its files, so that progress is over the whole list. Empty when the list was
// read to its end; else why it could not be opened or read, in the system's words.
[[nodiscard]] std::string CheckChecksumListFile(const std::string& ListName, const TChecksumListVisitor& OnItem,
                                                const TProgressCallback& OnProgress = {});

// What a file's name and first lines tell of it, for a window that may hash the file or check it as
// a list. AList: BSD-tag lines, or a list's name (.sha256, SHA256SUMS, .sfv, ...) and lines of a list.
// PerhapsAList: a list's name alone, or GNU or SFV lines under another name. NotAList otherwise, and
// for a file that cannot be read.
enum class TChecksumListLook { NotAList, PerhapsAList, AList };
[[nodiscard]] TChecksumListLook LookOfChecksumList(const std::string& FileName);
