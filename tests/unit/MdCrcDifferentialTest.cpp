// MD4 and MD5 against OpenSSL, CRC32b and Adler-32 against zlib, and CRC32 against a bit-by-bit
// CRC-32/BZIP2 written here from its catalogue parameters: random messages of every length up to
// 1100 bytes and a few of about a megabyte, each whole and in random pieces. Fixed seeds.
#define OPENSSL_SUPPRESS_DEPRECATED // the low-level contexts are the only way to reach their bit counters
#include "hash/CRC.h"
#include "hash/MD.h"
#include "tests/unit/DifferentialSupport.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <openssl/md4.h>
#include <openssl/md5.h>
#include <zlib.h>

namespace {

// One bit at a time, straight from the definitions: the register shifts towards its top bit, or,
// reflected, towards its bottom bit with the polynomial bit-reversed.
std::uint32_t BitwiseMsbFirst(std::uint32_t r, std::string_view message)
{
    for (const char c : message) {
        r ^= std::uint32_t{static_cast<std::uint8_t>(c)} << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r << 1) ^ ((r >> 31) ? 0x04C11DB7 : 0);
    }
    return r;
}

std::uint32_t BitwiseReflected(std::uint32_t r, std::string_view message)
{
    for (const char c : message) {
        r ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            r = (r >> 1) ^ ((r & 1) ? 0xEDB88320 : 0);
    }
    return r;
}

std::string Hex8(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Both CRC digests are written least significant byte first.
std::string CrcDigest(std::uint32_t crc)
{
    return Hex8(__builtin_bswap32(crc));
}

std::string Bzip2Crc(std::string_view m)
{
    return CrcDigest(~BitwiseMsbFirst(0xFFFFFFFF, m));
}
std::string ZlibCrc(std::string_view m)
{
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(m.data()), static_cast<uInt>(m.size()));
    return CrcDigest(static_cast<std::uint32_t>(crc));
}
std::string ZlibAdler(std::string_view m)
{
    const auto adler = adler32(1, reinterpret_cast<const Bytef*>(m.data()), static_cast<uInt>(m.size()));
    return Hex8(static_cast<std::uint32_t>(adler));
}

struct TOracle
{
    const char* Name;
    std::string (*Expected)(std::string_view message);
};

const TOracle kOracles[] = {
    {"HASH_MD4", [](std::string_view m) { return OpenSslDigest("MD4", m); }},
    {"HASH_MD5", [](std::string_view m) { return OpenSslDigest("MD5", m); }},
    {"HASH_CRC32", Bzip2Crc},
    {"HASH_CRC32B", ZlibCrc},
    {"HASH_ADLER32", ZlibAdler},
};

class MdCrcDifferential : public ::testing::TestWithParam<TOracle>
{
protected:
    void Check(std::mt19937& rng, std::size_t size, std::size_t maxPiece)
    {
        const std::uint32_t ours = HashTypeNamed(GetParam().Name);
        ASSERT_NE(ours, 0u);
        const std::string message = RandomBytes(rng, size);
        const std::string expected = GetParam().Expected(message);
        ASSERT_FALSE(expected.empty()) << "the other library lacks " << GetParam().Name;
        EXPECT_EQ(DigestOf(ours, {message}), expected) << "length " << size;
        EXPECT_EQ(DigestOf(ours, RandomPieces(rng, message, maxPiece)), expected) << "length " << size << ", pieces";
    }
};

TEST_P(MdCrcDifferential, EveryLengthUpTo1100WholeAndInPieces)
{
    std::mt19937 rng(1100);
    for (std::size_t size = 0; size <= 1100 && !HasFatalFailure(); ++size)
        Check(rng, size, 150);
}

TEST_P(MdCrcDifferential, MegabyteMessagesWholeAndInPieces)
{
    std::mt19937 rng(1 << 20);
    for (const std::size_t size : {std::size_t{1} << 20, std::size_t{1'000'003}})
        Check(rng, size, 100'000);
}

// Pieces of one size throughout, so that every piece but the last ends at the same offset of a block.
TEST_P(MdCrcDifferential, PiecesOfOneSize)
{
    const std::uint32_t ours = HashTypeNamed(GetParam().Name);
    ASSERT_NE(ours, 0u);
    std::mt19937 rng(65);
    const std::string message = RandomBytes(rng, 1000);
    const std::string expected = GetParam().Expected(message);
    for (const std::size_t size : {1, 63, 64, 65}) {
        TPieces pieces;
        for (std::size_t at = 0; at < message.size(); at += size)
            pieces.push_back(std::string_view(message).substr(at, size));
        EXPECT_EQ(DigestOf(ours, pieces), expected) << "pieces of " << size;
    }
}

INSTANTIATE_TEST_SUITE_P(All, MdCrcDifferential, ::testing::ValuesIn(kOracles),
                         [](const auto& info) { return std::string(info.param.Name); });

// Counting past 2^32 bits takes 512 MiB, too long for a test, so both sides start from a bit
// count of whole blocks, as though those had gone by, and then hash a message: the update must
// carry the low word of the count into the high one, and the final must write both.
template <class TContext, int (*Init)(TContext*), int (*Update)(TContext*, const void*, std::size_t),
          int (*Final)(unsigned char*, TContext*)>
std::string OpenSslAfter(std::uint64_t skippedBits, std::string_view message)
{
    TContext context;
    Init(&context);
    context.Nl = static_cast<std::uint32_t>(skippedBits);
    context.Nh = static_cast<std::uint32_t>(skippedBits >> 32);
    Update(&context, message.data(), message.size());
    unsigned char out[16];
    Final(out, &context);
    return ToHex(out, sizeof out);
}

std::string OursAfter(std::uint64_t skippedBits, std::string_view message, TMDTransform Transform)
{
    TMDState state;
    MDInit(state);
    state.LengthBits = skippedBits;
    MDUpdate(state, Bytes(message), static_cast<std::uint32_t>(message.size()), Transform);
    std::string digest;
    MDFinal(state, Transform, digest);
    return digest;
}

TEST(MdBitCount, CarriesIntoTheHighWordAndWritesBoth)
{
    std::mt19937 rng(64);
    const std::string message = RandomBytes(rng, 300);
    const auto md4 = OpenSslAfter<MD4_CTX, MD4_Init, MD4_Update, MD4_Final>;
    const auto md5 = OpenSslAfter<MD5_CTX, MD5_Init, MD5_Update, MD5_Final>;
    // The second start stays below the carry; the others cross it or start high already.
    for (const std::uint64_t skippedBits : {0xFFFFFE00ull, 0xFFFFF000ull, (5ull << 32) + 0xFFFFFC00ull, 7ull << 61}) {
        EXPECT_EQ(OursAfter(skippedBits, message, MD4Transform), md4(skippedBits, message)) << skippedBits << " bits";
        EXPECT_EQ(OursAfter(skippedBits, message, MD5Transform), md5(skippedBits, message)) << skippedBits << " bits";
    }
}

// A zero register fed one byte holds that byte's table entry; the tables are computed, so pin
// them to the definitions, and entry 1 to the polynomial in each bit order.
TEST(CrcTables, EveryEntryMatchesTheBitwiseDefinition)
{
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const std::string_view message(reinterpret_cast<const char*>(&byte), 1);
        std::uint32_t msbFirst = 0, reflected = 0;
        CRC32Update(msbFirst, &byte, 1);
        CRC32bUpdate(reflected, &byte, 1);
        EXPECT_EQ(msbFirst, BitwiseMsbFirst(0, message)) << "entry " << b;
        EXPECT_EQ(reflected, BitwiseReflected(0, message)) << "entry " << b;
        if (b == 1) {
            EXPECT_EQ(msbFirst, 0x04C11DB7u);
            EXPECT_EQ(reflected, 0x77073096u);
        }
    }
}

} // namespace
