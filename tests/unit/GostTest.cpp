// The parts of the GOST unit that a digest does not show on its own: the block cipher against
// libgcrypt's GOST 28147-89 with the same S-boxes, the control sum's carries, and the full block
// that waits for more input.
#include "hash/Gost.h"

#include "tests/unit/GcryptSupport.h"

#include <gtest/gtest.h>

namespace {

// libgcrypt's name for the hash's S-box set (id-GostR3411-94-TestParamSet).
constexpr char kTestParamSet[] = "1.2.643.2.2.30.0";

TEST(GostEncrypt, MatchesLibgcryptOnRandomKeysAndBlocks)
{
    ASSERT_TRUE(GcryptReady());
    gcry_cipher_hd_t cipher;
    ASSERT_EQ(gcry_cipher_open(&cipher, GCRY_CIPHER_GOST28147, GCRY_CIPHER_MODE_ECB, 0), 0u);
    // gcry_cipher_set_sbox ends in a semicolon of its own, so the call it stands for is written out.
    ASSERT_EQ(gcry_cipher_ctl(cipher, GCRYCTL_SET_SBOX, const_cast<char*>(kTestParamSet), 0), 0u);
    std::mt19937 rng(28147);
    for (int i = 0; i < 200; ++i) {
        const std::string key = RandomBytes(rng, 32), block = RandomBytes(rng, 8);
        ASSERT_EQ(gcry_cipher_setkey(cipher, key.data(), key.size()), 0u);
        unsigned char theirs[8];
        ASSERT_EQ(gcry_cipher_encrypt(cipher, theirs, sizeof theirs, block.data(), block.size()), 0u);

        // Both sides read the key as eight words and the block as N1, N2, each least significant byte first.
        TGostWords words{};
        for (std::size_t b = 0; b < key.size(); ++b)
            words[b / 4] |= std::uint32_t{Bytes(key)[b]} << (8 * (b % 4));
        std::uint64_t in = 0, expected = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            in |= std::uint64_t{Bytes(block)[b]} << (8 * b);
            expected |= std::uint64_t{theirs[b]} << (8 * b);
        }
        EXPECT_EQ(GostEncrypt(words, in), expected)
            << "key " << ToHex(Bytes(key), key.size()) << ", block " << ToHex(Bytes(block), block.size());
    }
    gcry_cipher_close(cipher);
}

// F0000000 + 20000000 carries out of word 0, and FFFFFFFF + 5 + 1 out of word 1 into word 2.
TEST(GostControlSum, CarriesFromWordToWord)
{
    // Words F0000000 FFFFFFFF, then 20000000 00000005, each least significant byte first.
    const std::string blocks = std::string("\0\0\0\xF0\xFF\xFF\xFF\xFF", 8) + std::string(24, '\0') +
                               std::string("\0\0\0\x20\x05\0\0\0", 8) + std::string(24, '\0');
    TGostState state;
    GostInit(state);
    GostProcessBlock(state, Bytes(blocks), 256);
    GostProcessBlock(state, Bytes(blocks) + 32, 256);
    EXPECT_EQ(state.Sum, (TGostWords{0x10000000, 5, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(state.Len, (TGostWords{512, 0, 0, 0, 0, 0, 0, 0}));
}

// Of two blocks in one call, the first is folded in at once and the second, which ends the input,
// waits with Index 32 until more input comes; an empty update folds it in.
TEST(GostUpdate, KeepsTheLastFullBlockUntilMoreInput)
{
    const std::string message(64, 'x');
    TGostState state;
    GostInit(state);
    GostUpdate(state, Bytes(message), 64);
    EXPECT_EQ(state.Index, 32u);
    EXPECT_EQ(state.Len, TGostWords{256});
    GostUpdate(state, nullptr, 0);
    EXPECT_EQ(state.Index, 0u);
    EXPECT_EQ(state.Len, TGostWords{512});
    std::string digest;
    GostFinal(state, digest);
    EXPECT_EQ(digest, GcryptDigest(GCRY_MD_GOSTR3411_94, message));
}

} // namespace
