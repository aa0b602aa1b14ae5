#pragma once
// The XOR file cipher behind the XoR window and `vexilock-cli xor`: a copy of a file in which every
// byte is combined with the lowest 8 bits of a key number. The same call enciphers and deciphers.
#include "ciphers/FileJobRefusal.h"
#include "common/KeepAlive.h"

#include <string>

// The XOR copy refuses equal names before it looks for the source.
inline constexpr TNameCheck kXorNameCheck = TNameCheck::EqualNamesRefused;

// Creates or truncates Destination and writes the bytes of Source to it, each XOR the lowest 8 bits of
// StrToInt(KeyText). The key text is converted once, at the first byte: an empty source never converts
// it, and a text that is no number (EConvertError) leaves Destination existing and empty. A refusal
// (FileJobRefusal with kXorNameCheck) and
// every failure to open, create, read, write or close throw Exception naming the file and the reason;
// both files are released on every way out. KeepAlive is called once both files are open, then between
// blocks on a time budget.
void XorFile(const std::string& Source, const std::string& Destination, const std::string& KeyText,
             const TKeepAlive& KeepAlive = {});
