// IntegerText.cpp: the integer conversion, digit by digit, with its range checked as it goes.
#include "common/IntegerText.h"

#include "common/Exception.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr std::uint64_t kMostDecimal = std::uint64_t{1} << 31; // the magnitude of -2147483648
constexpr std::uint64_t kMostHex = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMostHexDigits = 8; // a 32-bit pattern; a ninth digit is refused even when it is a leading zero

int DigitValue(char c, unsigned Base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < static_cast<int>(Base) ? value : -1;
}

// The value of Digits in Base, or nothing when they are empty, hold another character or exceed Most.
bool ReadDigits(std::string_view Digits, unsigned Base, std::uint64_t Most, std::uint64_t& Value)
{
    Value = 0;
    for (const char c : Digits) {
        const int digit = DigitValue(c, Base);
        if (digit < 0)
            return false;
        Value = Value * Base + static_cast<unsigned>(digit);
        if (Value > Most)
            return false;
    }
    return !Digits.empty();
}

std::size_t HexPrefixLength(std::string_view Text)
{
    if (Text.starts_with('$') || Text.starts_with('x') || Text.starts_with('X'))
        return 1;
    if (Text.starts_with("0x") || Text.starts_with("0X"))
        return 2;
    return 0;
}

} // namespace

std::int32_t StrToInt(std::string_view Text)
{
    std::string_view rest = Text.substr(std::min(Text.find_first_not_of(' '), Text.size()));
    std::uint64_t value = 0;
    if (const std::size_t prefix = HexPrefixLength(rest)) {
        const std::string_view digits = rest.substr(prefix);
        if (digits.size() <= kMostHexDigits && ReadDigits(digits, 16, kMostHex, value))
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    } else {
        const bool negative = rest.starts_with('-');
        if (negative || rest.starts_with('+'))
            rest.remove_prefix(1);
        if (ReadDigits(rest, 10, negative ? kMostDecimal : kMostDecimal - 1, value))
            return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                                      : static_cast<std::int64_t>(value));
    }
    throw EConvertError("'" + std::string(Text) + "' is not a valid integer value");
}
