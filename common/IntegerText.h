#pragma once
// Whole numbers typed as text: the XOR key of the window and of vexilock-cli.
#include <cstdint>
#include <string_view>

// Reads Text as a 32-bit signed number. After leading spaces (spaces only) comes either an optional
// sign and decimal digits, in -2147483648..2147483647, or one of the prefixes "$", "x", "X", "0x",
// "0X" and hexadecimal digits, taken as a 32-bit pattern ("$FFFFFFFF" is -1). Nothing may follow
// the digits. Anything else, the empty text included, throws EConvertError with the message
// "'<Text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view Text);
