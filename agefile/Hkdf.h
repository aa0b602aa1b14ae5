#pragma once
// HKDF-SHA-256 (RFC 5869) on libsodium's HMAC: every key of the format comes from it.
#include "common/SecureWipe.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Age {

using TKey32 = std::array<std::uint8_t, 32>;

// A derived key, wiped when it goes.
struct TWipedKey
{
    TKey32 Bytes{};
    TWipedKey() = default;
    TWipedKey(TWipedKey&& Other) noexcept : Bytes(Other.Bytes) { SecureWipe(Other.Bytes.data(), Other.Bytes.size()); }
    TWipedKey(const TWipedKey&) = delete;
    TWipedKey& operator=(const TWipedKey&) = delete;
    ~TWipedKey() { SecureWipe(Bytes.data(), Bytes.size()); }
};

// The bytes of a secret, as the primitives take them.
inline std::span<const std::uint8_t> ByteSpan(const TSecretBytes& Secret)
{
    return {reinterpret_cast<const std::uint8_t*>(Secret.data()), Secret.size()};
}

// HKDF-Extract with Salt (empty: the RFC's string of zeros, which HMAC pads to the same key) then
// HKDF-Expand with Info, to the 32 bytes of output the format always takes.
TWipedKey Hkdf(std::span<const std::uint8_t> Ikm, std::span<const std::uint8_t> Salt, std::string_view Info);

} // namespace Age
