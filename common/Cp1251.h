#pragma once
// Text as the program stores it (Windows-1251 bytes) and as widgets and terminals hold it (UTF-8).
#include "common/SecureWipe.h"

#include <string>
#include <string_view>

// Throws EConvertError for invalid UTF-8 or a character that has no Windows-1251 byte:
// nothing is ever replaced by '?'.
std::string Utf8ToCp1251(std::string_view Utf8);
// The same for a key or a password: the bytes are wiped when they go.
TSecretBytes SecretUtf8ToCp1251(std::string_view Utf8);

// Every byte has a character; the one unassigned byte 0x98 maps to U+0098 so that all bytes round-trip.
std::string Cp1251ToUtf8(std::string_view Bytes);
