// SHA-1, SHA-256, SHA-384 and SHA-512 against OpenSSL on random messages, fed whole and in random
// pieces, and the length field of messages past 4 GiB against OpenSSL's own length counters.
// Fixed seeds, so a failure repeats.
#define OPENSSL_SUPPRESS_DEPRECATED // the low-level contexts are the only way to reach their length counters
#include "hash/SHA.h"
#include "tests/unit/DifferentialSupport.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

namespace {

struct TShaKind
{
    const char* Ours;
    const char* OpenSsl;
    std::uint32_t Seed;
};

void PrintTo(const TShaKind& kind, std::ostream* out)
{
    *out << kind.Ours;
}

constexpr TShaKind kShaKinds[] = {
    {"HASH_SHA1", "SHA1", 1},
    {"HASH_SHA256", "SHA256", 256},
    {"HASH_SHA384", "SHA384", 384},
    {"HASH_SHA512", "SHA512", 512},
};

class ShaDifferential : public ::testing::TestWithParam<TShaKind>
{
protected:
    // Our digest of the message, whole or in pieces, beside OpenSSL's.
    void ExpectSameDigest(std::string_view message, const TPieces& pieces) const
    {
        const std::string expected = OpenSslDigest(GetParam().OpenSsl, message);
        ASSERT_FALSE(expected.empty()) << "OpenSSL lacks " << GetParam().OpenSsl;
        const std::uint32_t ours = HashTypeNamed(GetParam().Ours);
        EXPECT_EQ(DigestOf(ours, {message}), expected) << "length " << message.size();
        EXPECT_EQ(DigestOf(ours, pieces), expected)
            << "length " << message.size() << " in " << pieces.size() << " pieces";
    }
};

// Every length through several blocks, so the padding meets every offset in the last block; pieces of up
// to 300 bytes put block boundaries inside pieces, between them and across several at once.
TEST_P(ShaDifferential, EveryLengthUpTo1100WholeAndInPieces)
{
    std::mt19937 rng(GetParam().Seed);
    for (std::size_t size = 0; size <= 1100; ++size) {
        const std::string message = RandomBytes(rng, size);
        ExpectSameDigest(message, RandomPieces(rng, message, 300));
    }
}

// Long runs of whole blocks straight from the caller's buffer, entered from a partly filled block.
TEST_P(ShaDifferential, MegabyteMessagesWholeAndInPieces)
{
    std::mt19937 rng(GetParam().Seed + 1000);
    for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{2} << 20) + 111}) {
        const std::string message = RandomBytes(rng, size);
        ExpectSameDigest(message, RandomPieces(rng, message, 100'000));
    }
}

INSTANTIATE_TEST_SUITE_P(All, ShaDifferential, ::testing::ValuesIn(kShaKinds),
                         [](const auto& info) { return std::string(info.param.OpenSsl); });

template <void (*Init)(TSHAState&), std::uint16_t Selector>
std::string OursSkipping(std::string_view message, std::uint64_t skippedBits)
{
    TSHAState state;
    Init(state);
    SHAUpdate(state, Bytes(message), Selector, message.size());
    state.LengthBits += skippedBits;
    std::string digest;
    SHAFinal(state, Selector, digest);
    return digest;
}

template <void (*Init)(TSHA512State&), std::uint16_t Selector>
std::string OursSkipping512(std::string_view message, std::uint64_t skippedBits)
{
    TSHA512State state;
    Init(state);
    SHA512Update(state, Bytes(message), message.size());
    state.LengthBits += skippedBits;
    std::string digest;
    SHA512Final(state, Selector, digest);
    return digest;
}

// OpenSSL counts bits in two words: 32-bit ones for SHA-1 and SHA-256, 64-bit ones for SHA-384 and
// SHA-512, whose upper word stays zero for these lengths.
template <class TCtx, int (*Init)(TCtx*), int (*Update)(TCtx*, const void*, std::size_t),
          int (*Final)(unsigned char*, TCtx*), std::size_t DigestBytes>
std::string OpenSslSkipping(std::string_view message, std::uint64_t skippedBits)
{
    TCtx ctx;
    Init(&ctx);
    Update(&ctx, message.data(), message.size());
    if constexpr (sizeof ctx.Nl == 4) {
        const std::uint64_t bits = ((std::uint64_t{ctx.Nh} << 32) | ctx.Nl) + skippedBits;
        ctx.Nl = static_cast<SHA_LONG>(bits);
        ctx.Nh = static_cast<SHA_LONG>(bits >> 32);
    } else {
        ctx.Nl += skippedBits;
    }
    unsigned char out[DigestBytes];
    Final(out, &ctx);
    return ToHex(out, sizeof out);
}

// Hashing 4 GiB in a test takes too long, so both sides hash a short message and then count some
// more bytes, a whole number of blocks of either size, as though they had gone by; only the length
// field of the last block sees them. 512 MiB is exactly 2^32 bits, the first count past 32 bits.
TEST(ShaLengthField, PastFourGiBAgreesWithOpenSsl)
{
    constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
    const std::string message = "abc";
    for (const std::uint64_t skipped : {kGiB / 2, 4 * kGiB, 21 * kGiB + kGiB / 2 + 128, 1'000'000 * kGiB}) {
        const std::uint64_t bits = skipped * 8;
        EXPECT_EQ((OursSkipping<SHA1Init, 1>(message, bits)),
                  (OpenSslSkipping<SHA_CTX, SHA1_Init, SHA1_Update, SHA1_Final, 20>(message, bits)))
            << "SHA-1, " << skipped << " bytes skipped";
        EXPECT_EQ((OursSkipping<SHA256Init, 256>(message, bits)),
                  (OpenSslSkipping<SHA256_CTX, SHA256_Init, SHA256_Update, SHA256_Final, 32>(message, bits)))
            << "SHA-256, " << skipped << " bytes skipped";
        EXPECT_EQ((OursSkipping512<SHA384Init, 384>(message, bits)),
                  (OpenSslSkipping<SHA512_CTX, SHA384_Init, SHA384_Update, SHA384_Final, 48>(message, bits)))
            << "SHA-384, " << skipped << " bytes skipped";
        EXPECT_EQ((OursSkipping512<SHA512Init, 512>(message, bits)),
                  (OpenSslSkipping<SHA512_CTX, SHA512_Init, SHA512_Update, SHA512_Final, 64>(message, bits)))
            << "SHA-512, " << skipped << " bytes skipped";
    }
}

} // namespace
