// TRijnCore: the vectors of tests/data/rijndael.vec in both directions, the key expansion words
// of FIPS-197 Appendix A, the round counts, the tables against FIPS-197's figures, and the AES
// instruction paths against the tables.
#include "ciphers/Rijndael.h"
#include "ciphers/RijndaelTables.h"
#include "tests/unit/CipherTestSupport.h"

#include <algorithm>

using Rijndael::TRijnCore;

namespace {

std::array<std::uint8_t, 32> KeyArray(const std::string& Key)
{
    std::array<std::uint8_t, 32> array{};
    std::ranges::copy(Key, array.begin());
    return array;
}

std::string AsBytes(std::span<const std::uint8_t> Bytes)
{
    return {Bytes.begin(), Bytes.end()};
}

// Column i of the key expansion as FIPS-197 writes it: row 0 first.
std::string ExpansionWord(const TRijnCore& core, std::size_t i)
{
    const std::uint32_t column = core.EncryptionKeys()[i / 4][i % 4];
    return {static_cast<char>(column), static_cast<char>(column >> 8), static_cast<char>(column >> 16),
            static_cast<char>(column >> 24)};
}

} // namespace

// One core for every vector, so each expansion must replace whatever the previous key left.
TEST(RijnCore, EveryVectorEnciphersAndDeciphers)
{
    const auto vectors = ReadCipherVectors(VX_RIJNDAEL_VECTORS);
    ASSERT_FALSE(vectors.empty());
    TRijnCore core;
    for (const auto& v : vectors) {
        SCOPED_TRACE("rijndael.vec:" + std::to_string(v.Line));
        ASSERT_EQ(v.Section, "Rijndael");
        ASSERT_EQ(v.In.size(), 16u);
        core.ExpandKey(KeyArray(v.Key), v.Key.size());
        std::array<std::uint8_t, 16> block;
        std::ranges::copy(v.In, block.begin());
        core.EncipherBlock(block);
        EXPECT_EQ(AsBytes(block), v.Out);
        core.DecipherBlock(block);
        EXPECT_EQ(AsBytes(block), v.In);
    }
}

TEST(RijnCore, RoundCountFollowsKeyLength)
{
    const std::pair<std::size_t, int> cases[] = {{16, 10}, {24, 12}, {32, 14}};
    TRijnCore core;
    EXPECT_EQ(core.Rounds(), 0);
    for (const auto& [length, rounds] : cases) {
        core.ExpandKey({}, length);
        EXPECT_EQ(core.Rounds(), rounds) << "L = " << length;
    }
}

// FIPS-197 Appendix A: the first derived word, the words where RotWord/SubWord and (for 256-bit
// keys) the extra SubWord apply, and the last word.
TEST(RijnCore, KeyExpansionGivesAppendixAWords)
{
    struct TWord
    {
        const char* Key;
        std::size_t Index;
        const char* Word;
    };
    const TWord words[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", 0, "2b7e1516"},
        {"2b7e151628aed2a6abf7158809cf4f3c", 4, "a0fafe17"},
        {"2b7e151628aed2a6abf7158809cf4f3c", 5, "88542cb1"},
        {"2b7e151628aed2a6abf7158809cf4f3c", 7, "2a6c7605"},
        {"2b7e151628aed2a6abf7158809cf4f3c", 8, "f2c295f2"},
        {"2b7e151628aed2a6abf7158809cf4f3c", 12, "3d80477d"},
        {"2b7e151628aed2a6abf7158809cf4f3c", 40, "d014f9a8"},
        {"2b7e151628aed2a6abf7158809cf4f3c", 43, "b6630ca6"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", 6, "fe0c91f7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", 7, "2402f5a5"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", 51, "01002202"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", 8, "9ba35411"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", 12, "a8b09c1a"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", 59, "706c631e"},
    };
    TRijnCore core;
    for (const auto& w : words) {
        const auto key = FromHex(w.Key);
        core.ExpandKey(KeyArray(key), key.size());
        EXPECT_EQ(ExpansionWord(core, w.Index), FromHex(w.Word)) << w.Key << " w[" << w.Index << "]";
    }
}

TEST(RijnCore, SameKeyGivesSameRoundKeysWhateverCameBefore)
{
    std::array<std::uint8_t, 32> key{}, other{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i * 37 + 1);
        other[i] = static_cast<std::uint8_t>(~i * 11);
    }
    for (std::size_t length : {16, 24, 32}) {
        TRijnCore fresh, reused;
        fresh.ExpandKey(key, length);
        for (std::size_t before : {32, 24, 16}) {
            reused.ExpandKey(other, before);
            reused.ExpandKey(key, length);
            EXPECT_EQ(reused.Rounds(), fresh.Rounds());
            EXPECT_EQ(reused.EncryptionKeys(), fresh.EncryptionKeys()) << length << " after " << before;
            EXPECT_EQ(reused.DecryptionKeys(), fresh.DecryptionKeys()) << length << " after " << before;
        }
    }
}

// FIPS-197 Figure 7 (S-box), Figure 14 (inverse S-box), section 5.2 (Rcon) and the MixColumns
// matrix of section 5.1.3 applied to S(0) = 63: (02·63, 63, 63, 03·63) = (c6, 63, 63, a5).
TEST(RijndaelTables, MatchTheStandardFigures)
{
    const std::pair<int, int> sbox[] = {{0x00, 0x63}, {0x01, 0x7c}, {0x10, 0xca},
                                        {0x53, 0xed}, {0x9a, 0xb8}, {0xff, 0x16}};
    for (const auto& [x, y] : sbox) {
        EXPECT_EQ(kRijnSBox[x], y) << x;
        EXPECT_EQ(kRijnInvSBox[y], x) << y;
    }
    EXPECT_EQ(kRijnInvSBox[0x00], 0x52);
    EXPECT_EQ(kRijnInvSBox[0xff], 0x7d);
    const std::uint32_t rcon[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x1b, 0x36};
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(kRijnRoundConstants[i], rcon[i]) << i;
    EXPECT_EQ(kRijnForward[0][0x00], 0xa56363c6u);
    EXPECT_EQ(kRijnForward[1][0x00], 0x6363c6a5u);
    // InvMixColumns of (01, 00, 00, 00) is the matrix's first column (0e, 09, 0d, 0b).
    EXPECT_EQ(kRijnInvMix[0][0x01], 0x0b0d090eu);
    EXPECT_EQ(kRijnInverse[0][0x7c], 0x0b0d090eu); // InvS(7c) = 01
}

namespace {

// Count blocks of Bytes through the core, enciphered or deciphered, on the fastest path or the tables.
std::string Through(const TRijnCore& Core, std::string Bytes, bool Encipher, bool Portable)
{
    const TPortableCode code(Portable);
    auto* blocks = reinterpret_cast<std::uint8_t*>(Bytes.data());
    Encipher ? Core.EncipherBlocks(blocks, Bytes.size() / 16) : Core.DecipherBlocks(blocks, Bytes.size() / 16);
    return Bytes;
}

} // namespace

// Whatever this run forces, both paths run here: the instructions (where the processor has them)
// against the tables, on every key text length and key size the component takes, both directions.
TEST(RijnCore, InstructionsAndTablesGiveTheSameBlocks)
{
    std::mt19937 rng(197);
    const std::string plain = RandomBytes(rng, 4096);
    for (const auto size : {Rijndael::Small128, Rijndael::Med192, Rijndael::Large256})
        for (std::size_t length = 1; length <= Rijndael::kMaxKeyLength; ++length) {
            SCOPED_TRACE("key size " + std::to_string(Rijndael::KeyBytes(size)) + ", key text of " +
                         std::to_string(length));
            Rijndael::TRijndael cipher;
            cipher.SetKeySize(size);
            cipher.SetKeyText(RandomBytes(rng, length));
            const auto run = [&](const std::string& In, bool Encrypt, bool Portable) {
                const TPortableCode code(Portable);
                std::ranges::copy(In, cipher.Buffer().begin());
                Encrypt ? cipher.EncryptBuffer(In.size()) : cipher.DecryptBuffer(In.size());
                return std::string(cipher.Buffer().begin(), cipher.Buffer().begin() + In.size());
            };
            const std::string fast = run(plain, true, false);
            ASSERT_TRUE(fast == run(plain, true, true));
            ASSERT_TRUE(run(fast, false, false) == plain);
            ASSERT_TRUE(run(fast, false, true) == plain);
            ASSERT_TRUE(run(plain, false, false) == run(plain, false, true));
        }
}

// Runs of every length up to past two sets of lanes, so each way of grouping blocks is met.
TEST(RijnCore, EveryRunLengthGivesTheBlocksOneByOne)
{
    std::mt19937 rng(16);
    for (const std::size_t keyLength : {16, 24, 32}) {
        TRijnCore core;
        core.ExpandKey(KeyArray(RandomBytes(rng, keyLength)), keyLength);
        for (std::size_t count = 0; count <= 40; ++count) {
            const std::string bytes = RandomBytes(rng, 16 * count);
            std::string oneByOne = bytes;
            for (std::size_t i = 0; i < count; ++i)
                oneByOne.replace(16 * i, 16, Through(core, bytes.substr(16 * i, 16), true, true));
            const std::string fast = Through(core, bytes, true, false);
            EXPECT_TRUE(fast == oneByOne) << keyLength << "-byte key, " << count << " blocks";
            EXPECT_TRUE(Through(core, fast, false, false) == bytes) << keyLength << "-byte key, " << count << " blocks";
        }
    }
}
