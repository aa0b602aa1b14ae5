#pragma once
// Random messages and random splits for tests that compare our digests with another library's,
// and OpenSSL's digests as lowercase hex. Callers seed the generator, so a failure repeats.
#include "tests/unit/HashPieces.h"
#include "tests/unit/OracleSupport.h"

#include <algorithm>
#include <openssl/evp.h>
#include <random>
#include <string>
#include <string_view>

// Pieces of 0 to MaxPiece bytes, so that block boundaries fall at every offset within a piece.
inline TPieces RandomPieces(std::mt19937& rng, std::string_view message, std::size_t MaxPiece)
{
    TPieces pieces;
    while (!message.empty()) {
        const std::size_t size = std::min<std::size_t>(rng() % (MaxPiece + 1), message.size());
        pieces.push_back(message.substr(0, size));
        message.remove_prefix(size);
    }
    return pieces;
}

inline std::string ToHex(const unsigned char* bytes, std::size_t count)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

// The digest of OpenSSL's algorithm Name ("MD5"), or "" when OpenSSL lacks it (MD4 is in the
// legacy provider).

inline std::string OpenSslDigest(const char* Name, std::string_view message)
{
    static const TOpenSslProviders providers;
    EVP_MD* md = providers.Legacy && providers.Default ? EVP_MD_fetch(nullptr, Name, nullptr) : nullptr;
    if (!md)
        return "";
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const bool done = EVP_Digest(message.data(), message.size(), out, &length, md, nullptr) == 1;
    EVP_MD_free(md);
    return done ? ToHex(out, length) : "";
}
