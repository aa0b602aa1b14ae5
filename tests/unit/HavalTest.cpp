// HAVAL beyond the vector file: the number of passes, the published padding byte, feeding in
// pieces, the 64-bit bit count and the state block between calls and after the final step.
// Expected values come from tests/data/haval_reference.py unless a comment names another source.
#include "hash/HAVAL.h"

#include "hash/CryptoUtils.h"
#include "tests/unit/DifferentialSupport.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

std::string HavalDigest(std::string_view message, std::uint32_t passes, std::uint32_t bits)
{
    THavalState state;
    HavalInit(state);
    HavalUpdate(state, Bytes(message), static_cast<std::uint32_t>(message.size()), passes);
    std::string digest;
    HavalFinal(state, passes, bits, digest);
    return digest;
}

// Bytes i mod 251: no period that a block length divides.
std::string CountingMessage(std::size_t size)
{
    std::string message(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        message[i] = static_cast<char>(i % 251);
    return message;
}

std::uint64_t BitCount(const THavalState& state)
{
    return (std::uint64_t{state.Count[1]} << 32) | state.Count[0];
}

// The compression and the tail byte must both see the limited number: a tail that records 6 or 0
// gives another digest than 5 or 3.
TEST(HavalPasses, BelowThreeCountAsThreeAndAboveFiveAsFive)
{
    constexpr const char* kAbc3 = "7886bc5279322cb55e2c9021f9619e182dd38f3d9f0072a59f7973f6e64010d9";
    constexpr const char* kAbc4 = "50b0b9564b96d1d3c4079e24e24020970d10a322a038f259c41772a498e12352";
    constexpr const char* kAbc5 = "4abaef95a29102e6ca3c47f0ebacd3fb7afc6ca2d14305d7a08a470ccde62185";
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, kAbc3}, {1, kAbc3}, {2, kAbc3}, {3, kAbc3},          {4, kAbc4},
        {5, kAbc5}, {6, kAbc5}, {7, kAbc5}, {0x80000000, kAbc5}, {0xFFFFFFFF, kAbc5},
    };
    for (const auto& [passes, expected] : cases)
        EXPECT_EQ(HavalDigest("abc", passes, 256), expected) << "passes " << passes;
}

// With the published padding byte 0x01 in place of this library's 0x80, the same rounds,
// constants, tail and folding give the digests of the empty message that the HAVAL authors
// publish. The padding and the tail are written out here and fed through the public steps.
TEST(HavalPublishedPadding, EmptyMessageGivesThePublishedDigests)
{
    struct TCase
    {
        std::uint32_t Passes, Bits;
        const char* Expected;
    };
    const TCase cases[] = {
        {3, 128, "c68f39913f901f3ddf44c707357a7d70"},
        {4, 128, "ee6bbf4d6a46a679b3a856c88538bb98"},
        {5, 256, "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330"},
    };
    for (const TCase& c : cases) {
        THavalState state;
        HavalInit(state);
        const std::array<std::uint8_t, 118> padding = {0x01};
        // Output size, passes and version 1, then the bit count of the empty message.
        const std::array<std::uint8_t, 10> tail = {static_cast<std::uint8_t>(((c.Bits & 3) << 6) | (c.Passes << 3) | 1),
                                                   static_cast<std::uint8_t>(c.Bits >> 2)};
        HavalUpdate(state, padding.data(), padding.size(), c.Passes);
        HavalUpdate(state, tail.data(), tail.size(), c.Passes);
        ASSERT_EQ(BitCount(state), 128u * 8) << "one whole block";
        HavalTailor(state, c.Bits);
        std::string digest;
        for (std::size_t i = 0; i < c.Bits / 32; ++i)
            digest += IntToHexStr(8, Swap32(state.Fingerprint[i]));
        EXPECT_EQ(digest, c.Expected) << c.Passes << " passes, " << c.Bits << " bits";
    }
}

TEST(HavalPieces, PiecesOfAnySizeGiveTheWholeDigest)
{
    const std::string message = CountingMessage(1000);
    const std::pair<int, const char*> expected[] = {
        {3, "62c7b6c5e465bf1425eb732c0e62340cf00142292da0ffec9fa69380cdd14187"},
        {4, "63fce77a307cbc65db9110b0d4d2e1bf748e8d5034b4701c6b9d85069fdada6f"},
        {5, "aab6dd662792c8967f5dbb18eb60d441091d6b063a8eba9d053b6e9751d2ec02"},
    };
    for (const auto& [passes, digest] : expected) {
        EXPECT_EQ(DigestOf(HASH_HAVAL256, {message}, passes), digest) << passes << " passes, whole";
        for (const std::size_t size : {1, 31, 32, 33, 63, 64, 65, 127, 128, 129}) {
            TPieces pieces;
            for (std::size_t at = 0; at < message.size(); at += size)
                pieces.push_back(std::string_view(message).substr(at, size));
            EXPECT_EQ(DigestOf(HASH_HAVAL256, pieces, passes), digest) << passes << " passes, pieces of " << size;
        }
    }
}

// Between calls Count holds the bits fed and Buffer the message's last (bytes fed mod 128) bytes,
// however the message is split: the final step reads both. A call with no bytes (and no buffer)
// changes nothing.
TEST(HavalState, CountAndBufferBetweenCalls)
{
    std::mt19937 rng(128);
    const std::string message = RandomBytes(rng, 5000);
    THavalState state;
    HavalInit(state);
    std::size_t fed = 0;
    for (const std::string_view piece : RandomPieces(rng, message, 300)) {
        HavalUpdate(state, Bytes(piece), static_cast<std::uint32_t>(piece.size()), 4);
        HavalUpdate(state, nullptr, 0, 4);
        fed += piece.size();
        ASSERT_EQ(BitCount(state), fed * 8) << fed;
        ASSERT_EQ(std::memcmp(state.Buffer.data(), message.data() + fed - fed % 128, fed % 128), 0) << fed;
    }
}

// Hashing 512 MiB in a test takes too long, so the count starts as though a whole number of
// blocks had gone by. From 2^29 - 128 bytes the low word wraps while the message is counted; from
// 20 GiB + 128 bytes the tail carries a high word of 40.
TEST(HavalState, BitCountCarriesIntoTheHighWord)
{
    const std::string message = CountingMessage(200);
    const std::pair<std::uint64_t, const char*> cases[] = {
        {(std::uint64_t{1} << 29) - 128, "b5d729c9bcbf09eb72d25cd9b8d80fd5bebd8ab7"},
        {(std::uint64_t{20} << 30) + 128, "6da2f234e0d1d9237b6b5f8800c90704d7c9bca7"},
    };
    for (const auto& [skipped, expected] : cases) {
        THavalState state;
        HavalInit(state);
        state.Count = {static_cast<std::uint32_t>(skipped * 8), static_cast<std::uint32_t>(skipped * 8 >> 32)};
        HavalUpdate(state, Bytes(message), static_cast<std::uint32_t>(message.size()), 3);
        EXPECT_EQ(BitCount(state), (skipped + message.size()) * 8) << skipped;
        std::string digest;
        HavalFinal(state, 3, 160, digest);
        EXPECT_EQ(digest, expected) << skipped;
    }
}

// The state block holds message bytes and the chaining state; nothing of them outlives the digest.
TEST(HavalState, FinalLeavesTheStateBlockZero)
{
    const std::string message = CountingMessage(300);
    for (const std::uint32_t bits : {128, 160, 192, 224, 256}) {
        THavalState state;
        HavalInit(state);
        HavalUpdate(state, Bytes(message), static_cast<std::uint32_t>(message.size()), 3);
        std::string digest;
        HavalFinal(state, 3, bits, digest);
        std::array<std::uint8_t, sizeof state> bytes;
        std::memcpy(bytes.data(), &state, sizeof state);
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) << bits;
    }
}

} // namespace
