#pragma once
// The XOR file cipher behind the XoR window and `vexilock-cli xor`: a copy of a file in which every
// byte is combined with the lowest 8 bits of a key number. The same call enciphers and deciphers.
#include "common/KeepAlive.h"

#include <string>

// Why a copy must not start. The window words each in its own message; XorFile raises it in English.
enum class TXorRefusal { None, SameFile, SourceNotFound };

// The checks made before anything is opened, in this order: equal names; a source that is not an
// existing regular file; names that reach one file (a link, another spelling of the path).
[[nodiscard]] TXorRefusal XorRefusal(const std::string& Source, const std::string& Destination);

// Creates or truncates Destination and writes the bytes of Source to it, each XOR the lowest 8 bits of
// StrToInt(KeyText). The key text is converted once, at the first byte: an empty source never converts
// it, and a text that is no number (EConvertError) leaves Destination existing and empty. A refusal and
// every failure to open, create, read, write or close throw Exception naming the file and the reason;
// both files are released on every way out. KeepAlive is called once both files are open, then between
// blocks on a time budget.
void XorFile(const std::string& Source, const std::string& Destination, const std::string& KeyText,
             const TKeepAlive& KeepAlive = {});
