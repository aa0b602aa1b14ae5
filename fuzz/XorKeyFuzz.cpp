// The XOR key conversion, StrToInt, on any text, against a second reading of its rules written
// with std::from_chars: after leading spaces, an optional sign and decimal digits within 32 bits
// signed, or "$", "x", "X", "0x" or "0X" and one to eight hexadecimal digits taken as a 32-bit
// pattern; nothing after the digits. Every refusal is EConvertError with the text quoted in its
// message, and every accepted value reads back from its decimal and hexadecimal spellings.
#include "common/Exception.h"
#include "common/IntegerText.h"
#include "fuzz/FuzzSupport.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

bool AllDigits(std::string_view Text, bool Hex)
{
    constexpr std::string_view decimal = "0123456789";
    constexpr std::string_view hex = "0123456789abcdefABCDEF";
    return !Text.empty() && Text.find_first_not_of(Hex ? hex : decimal) == std::string_view::npos;
}

std::optional<std::int32_t> Reference(std::string_view Text)
{
    Text.remove_prefix(std::min(Text.find_first_not_of(' '), Text.size()));
    std::string_view digits;
    for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (Text.starts_with(prefix)) {
            digits = Text.substr(prefix.size());
            if (!AllDigits(digits, true) || digits.size() > 8)
                return std::nullopt;
            std::uint32_t pattern = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), pattern, 16);
            return static_cast<std::int32_t>(pattern);
        }
    }
    const bool negative = Text.starts_with('-');
    digits = negative || Text.starts_with('+') ? Text.substr(1) : Text;
    if (!AllDigits(digits, false))
        return std::nullopt;
    // The sign is put back in front of the digits so that -2147483648 fits.
    const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size())
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> Converted(std::string_view Text)
{
    try {
        return StrToInt(Text);
    } catch (const EConvertError& e) {
        // what() ends at a zero byte of the quoted text, so the comparison does too.
        const std::string expected = "'" + std::string(Text) + "' is not a valid integer value";
        Check(std::strcmp(e.what(), expected.c_str()) == 0, "refusal with another message");
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string_view text = AsText(Data, Size);
    const std::optional<std::int32_t> value = Converted(text);
    Check(value == Reference(text), "StrToInt and the second reading disagree");
    if (value) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(*value));
        Check(StrToInt(std::to_string(*value)) == *value, "decimal spelling does not read back");
        Check(StrToInt(hex) == *value, "hexadecimal spelling does not read back");
    }
    return 0;
}
