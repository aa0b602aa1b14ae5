// Bech32.cpp: the checksum is a BCH code over GF(32); its generator constants are BIP 173's.
#include "agefile/Bech32.h"

#include <array>
#include <cctype>

namespace Age {

namespace {

// A character's position in this string is its 5-bit value.
constexpr std::string_view kAlphabet = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";

std::uint32_t PolyMod(const TWipingBytes& Values)
{
    constexpr std::array<std::uint32_t, 5> kGenerator = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};
    // Starts at 1. For each value, the 5 bits shifted out at the top choose which generator
    // constants are XORed in.
    std::uint32_t checksum = 1;
    for (const std::uint8_t value : Values) {
        const std::uint32_t top = checksum >> 25;
        checksum = ((checksum & 0x1ffffff) << 5) ^ value;
        for (std::size_t i = 0; i < kGenerator.size(); ++i)
            if ((top >> i) & 1)
                checksum ^= kGenerator[i];
    }
    return checksum;
}

// The human-readable part as the checksum reads it: high bits, a zero, low bits.
TWipingBytes ExpandedHrp(std::string_view Hrp)
{
    TWipingBytes values;
    for (const char c : Hrp)
        values.push_back(static_cast<std::uint8_t>(c) >> 5);
    values.push_back(0);
    for (const char c : Hrp)
        values.push_back(static_cast<std::uint8_t>(c) & 31);
    return values;
}

// Regroups bits from From-bit to To-bit values; Pad adds zero bits to a last short group, else such
// bits must be fewer than From and zero.
std::optional<TWipingBytes> Regroup(const TWipingBytes& Values, unsigned From, unsigned To, bool Pad)
{
    TWipingBytes out;
    std::uint32_t accumulator = 0;
    unsigned bits = 0;
    // Only the low To bits of the accumulator are ever used, so bits shifted past 32 do not
    // matter. Two bytes, 8 to 5: 16 bits give three groups with 1 bit left, and padding adds a
    // fourth. Four groups, 5 to 8: 20 bits give two bytes with 4 bits left, which must be zero.
    const std::uint32_t mask = (1u << To) - 1;
    for (const std::uint8_t value : Values) {
        accumulator = (accumulator << From) | value;
        bits += From;
        while (bits >= To) {
            bits -= To;
            out.push_back(static_cast<std::uint8_t>((accumulator >> bits) & mask));
        }
    }
    if (Pad) {
        if (bits > 0)
            out.push_back(static_cast<std::uint8_t>((accumulator << (To - bits)) & mask));
    } else if (bits >= From || ((accumulator << (To - bits)) & mask) != 0) {
        return std::nullopt;
    }
    return out;
}

} // namespace

TSecretBytes Bech32Encode(std::string_view Hrp, const TWipingBytes& Data)
{
    // With Pad set, Regroup cannot return nothing, so the dereference holds.
    const TWipingBytes groups = *Regroup(Data, 8, 5, true);
    TWipingBytes values = ExpandedHrp(Hrp);
    values.insert(values.end(), groups.begin(), groups.end());
    // Six zero values take the checksum's place; XOR with 1 then gives the checksum that makes
    // PolyMod of the full string come out to 1.
    values.insert(values.end(), 6, 0);
    const std::uint32_t checksum = PolyMod(values) ^ 1;

    TSecretBytes text(Hrp);
    text += '1';
    for (const std::uint8_t group : groups)
        text += kAlphabet[group];
    for (int i = 0; i < 6; ++i)
        text += kAlphabet[(checksum >> (5 * (5 - i))) & 31];
    return text;
}

std::optional<TBech32> Bech32Decode(std::string_view Text)
{
    bool lower = false, upper = false;
    for (const char c : Text) {
        // Only printable ASCII without space is accepted, and mixed case is refused by the check
        // below.
        if (c < 33 || c > 126)
            return std::nullopt;
        lower = lower || std::islower(static_cast<unsigned char>(c));
        upper = upper || std::isupper(static_cast<unsigned char>(c));
    }
    // The last '1' separates the parts because '1' is not in kAlphabet, so the human-readable part
    // may itself contain '1'. The part must be non-empty, and at least six characters must follow
    // for the checksum.
    const std::size_t separator = Text.rfind('1');
    if ((lower && upper) || separator == std::string_view::npos || separator == 0 || separator + 7 > Text.size())
        return std::nullopt;

    TBech32 result;
    for (const char c : Text.substr(0, separator))
        result.Hrp += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    TWipingBytes values = ExpandedHrp(result.Hrp);
    const std::size_t hrpValues = values.size();
    for (const char c : Text.substr(separator + 1)) {
        const std::size_t value = kAlphabet.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (value == std::string_view::npos)
            return std::nullopt;
        values.push_back(static_cast<std::uint8_t>(value));
    }
    // A valid string, checksum included, always yields 1, matching the XOR in Bech32Encode.
    if (PolyMod(values) != 1)
        return std::nullopt;
    // Drops the human-readable part's values and the six checksum values, leaving only the data
    // groups.
    const TWipingBytes groups(values.begin() + static_cast<std::ptrdiff_t>(hrpValues), values.end() - 6);
    std::optional<TWipingBytes> data = Regroup(groups, 5, 8, false);
    if (!data)
        return std::nullopt;
    result.Data = std::move(*data);
    return result;
}

} // namespace Age
