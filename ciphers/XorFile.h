#pragma once
// The XOR file cipher behind the XoR window and `vexilock-cli xor`: a copy of a file in which every
// byte is combined with the lowest 8 bits of a key number. The same call enciphers and deciphers.
#include "common/AtomicOutput.h"
#include "common/FileDescriptors.h"
#include "common/FileJobRefusal.h"
#include "common/Progress.h"

#include <string>

// The XOR copy refuses equal names before it looks for the source.
inline constexpr TNameCheck kXorNameCheck = TNameCheck::EqualNamesRefused;

// Writes to Destination the bytes of Source, each XOR the lowest 8 bits of StrToInt(KeyText), all of
// them or none: Destination is replaced only when the whole copy succeeded (TOutputFile). The key text
// is converted once, at the first byte, so an empty source never converts it; a text that is no
// number raises EConvertError and leaves Destination as it was. A refusal (FileJobRefusal with
// kXorNameCheck) and every failure to open, create, read, write or close throw Exception naming the
// file and the reason. OnProgress is called once both files are open, then between slices on its
// interval, always on the calling thread; the slices themselves may be spread over other threads.
void XorFile(const std::string& Source, const std::string& Destination, const std::string& KeyText,
             const TProgressCallback& OnProgress = {});

// The same copy between open ends, as standard input and output are: Source is read to its end
// (ending below the size it said is a read error) and Destination committed when every byte is
// written. The names are those the messages give: "-" for standard input or output (FileErrorText.h).
void XorStream(TInputStream Source, const std::string& SourceName, TOutputFile& Destination,
               const std::string& DestinationName, const std::string& KeyText,
               const TProgressCallback& OnProgress = {});
