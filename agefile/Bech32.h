#pragma once
// Bech32 (BIP 173) without its length limit, as age writes keys: the human-readable part, "1", the
// data in 5-bit groups and a six-character checksum over the lower-case text. An identity's secret
// passes through here, so every buffer is wiped when it goes.
#include "common/SecureWipe.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Age {

using TWipingBytes = std::vector<std::uint8_t, TWipingAllocator<std::uint8_t>>;

// Lower case; Hrp is given in lower case.
TSecretBytes Bech32Encode(std::string_view Hrp, const TWipingBytes& Data);

struct TBech32
{
    std::string Hrp; // lower case
    TWipingBytes Data;
};
// Nothing when Text is no valid Bech32: mixed case, a character outside the alphabet, a bad checksum,
// or data whose padding bits are not zero.
std::optional<TBech32> Bech32Decode(std::string_view Text);

} // namespace Age
