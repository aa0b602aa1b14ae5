// Hkdf.cpp: 32 bytes of output are one block of HKDF-Expand, T(1) = HMAC(PRK, info || 0x01).
#include "agefile/Hkdf.h"

#include "agefile/Sodium.h"
#include "common/SecureWipe.h"

namespace Age {

TWipedKey Hkdf(std::span<const std::uint8_t> Ikm, std::span<const std::uint8_t> Salt, std::string_view Info)
{
    NeedSodium();
    TWipedKey prk;
    crypto_auth_hmacsha256_state state;
    // An empty salt may come as a null pointer, which the library's declaration forbids.
    static constexpr std::uint8_t kNoSalt[1] = {};
    crypto_auth_hmacsha256_init(&state, Salt.empty() ? kNoSalt : Salt.data(), Salt.size());
    crypto_auth_hmacsha256_update(&state, Ikm.data(), Ikm.size());
    crypto_auth_hmacsha256_final(&state, prk.Bytes.data());

    TWipedKey okm;
    const std::uint8_t counter = 1;
    crypto_auth_hmacsha256_init(&state, prk.Bytes.data(), prk.Bytes.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const std::uint8_t*>(Info.data()), Info.size());
    crypto_auth_hmacsha256_update(&state, &counter, 1);
    crypto_auth_hmacsha256_final(&state, okm.Bytes.data());
    SecureWipe(&state, sizeof state);
    return okm;
}

} // namespace Age
