// Blowfish.cpp: the key schedule and the 16-round Feistel network (Schneier, 1993), and the key
// text of the file component.
#include "ciphers/Blowfish.h"

#include "ciphers/BlowfishTables.h"
#include "common/ByteOrder.h"

#include <cstring>

namespace Blowfish {

namespace {

// Blocks in flight at once: each round's four table reads wait on the one before, so independent
// blocks fill the time.
constexpr std::size_t kLanes = 4;

} // namespace

// Restores the key-independent starting tables, so each new key is scheduled from the same state
// and not on top of the tables an earlier key left.
void TBlowCore::ResetTables()
{
    std::memcpy(m_p, kBlowfishInitialTables.P, sizeof m_p);
    std::memcpy(m_s, kBlowfishInitialTables.S, sizeof m_s);
}

// Repeats the key until all 72 bytes are filled: with a 5-byte key, Bytes[71] is Key[71 % 5],
// which is Key[1].
void ScheduledKeyBytes(const std::uint8_t* Key, std::size_t Length, TScheduledKey& Bytes)
{
    for (std::size_t i = 0; i < Bytes.size(); ++i)
        Bytes[i] = Key[i % Length];
}

void TBlowCore::ScheduleKey(const std::uint8_t* Key, std::size_t Length)
{
    ResetTables();
    // The 72 scheduled bytes fill the 18 subkeys exactly, 4 bytes each.
    static_assert(sizeof m_p == kScheduledKeyLength);
    TScheduledKey bytes;
    ScheduledKeyBytes(Key, Length, bytes);
    // Subkey i takes bytes 4*i to 4*i+3 as one big-endian word, so subkey 17 takes bytes 68 to 71.
    for (std::size_t i = 0; i < 18; ++i)
        m_p[i] ^= LoadBigEndian<std::uint32_t>(bytes.data() + 4 * i);
    // The expanded key bytes are wiped as soon as they are folded into P, before any encipherment.
    SecureWipe(bytes.data(), bytes.size());
    std::uint32_t L = 0, R = 0; // carried through all 521 encipherments
    // Each encipherment uses the tables as updated so far, so P must be replaced first, two words
    // per pass, in nine passes.
    for (std::size_t i = 0; i < 18; i += 2) {
        EncipherPair(L, R);
        m_p[i] = L;
        m_p[i + 1] = R;
    }
    // The 512 encipherments for S, 128 per box, continue from the pair that replaced P[16] and
    // P[17].
    for (auto& box : m_s)
        for (std::size_t e = 0; e < 256; e += 2) {
            EncipherPair(L, R);
            box[e] = L;
            box[e + 1] = R;
        }
}

inline std::uint32_t TBlowCore::F(std::uint32_t x) const
{
    // Uses the four bytes of x, highest first, as indices. The additions wrap modulo 2^32 because
    // the operands are uint32_t.
    return ((m_s[0][x >> 24] + m_s[1][x >> 16 & 0xFF]) ^ m_s[2][x >> 8 & 0xFF]) + m_s[3][x & 0xFF];
}

template <std::size_t N>
[[gnu::always_inline]] inline void TBlowCore::Round(std::uint32_t* Target, const std::uint32_t* Source,
                                                    std::uint32_t Subkey) const
{
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i)
        Target[i] ^= F(Source[i]) ^ Subkey;
}

// The rounds alternate the halves instead of swapping them, so the result is stored crosswise.
template <std::size_t N>
[[gnu::always_inline]] inline void TBlowCore::EncipherPairs(std::uint32_t* L, std::uint32_t* R) const
{
#pragma GCC unroll 8
    // Whitens the left half with P[0] before round 1.
    for (std::size_t i = 0; i < N; ++i)
        L[i] ^= m_p[0];
    // clang-format off
    Round<N>(R, L, m_p[1]);  Round<N>(L, R, m_p[2]);
    Round<N>(R, L, m_p[3]);  Round<N>(L, R, m_p[4]);
    Round<N>(R, L, m_p[5]);  Round<N>(L, R, m_p[6]);
    Round<N>(R, L, m_p[7]);  Round<N>(L, R, m_p[8]);
    Round<N>(R, L, m_p[9]);  Round<N>(L, R, m_p[10]);
    Round<N>(R, L, m_p[11]); Round<N>(L, R, m_p[12]);
    Round<N>(R, L, m_p[13]); Round<N>(L, R, m_p[14]);
    Round<N>(R, L, m_p[15]); Round<N>(L, R, m_p[16]);
    // clang-format on
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
        // After an even number of alternating rounds, the last result sits in L, so the halves are
        // stored swapped, with P[17] folded into the new left half.
        const std::uint32_t left = R[i] ^ m_p[17];
        R[i] = L[i];
        L[i] = left;
    }
}

template <std::size_t N>
[[gnu::always_inline]] inline void TBlowCore::DecipherPairs(std::uint32_t* L, std::uint32_t* R) const
{
#pragma GCC unroll 8
    // Runs the same rounds with the subkeys reversed, P[17] first and P[0] last. Each round only
    // XORs F of the other half into its target, so repeating it in reverse order undoes it.
    for (std::size_t i = 0; i < N; ++i)
        L[i] ^= m_p[17];
    // clang-format off
    Round<N>(R, L, m_p[16]); Round<N>(L, R, m_p[15]);
    Round<N>(R, L, m_p[14]); Round<N>(L, R, m_p[13]);
    Round<N>(R, L, m_p[12]); Round<N>(L, R, m_p[11]);
    Round<N>(R, L, m_p[10]); Round<N>(L, R, m_p[9]);
    Round<N>(R, L, m_p[8]);  Round<N>(L, R, m_p[7]);
    Round<N>(R, L, m_p[6]);  Round<N>(L, R, m_p[5]);
    Round<N>(R, L, m_p[4]);  Round<N>(L, R, m_p[3]);
    Round<N>(R, L, m_p[2]);  Round<N>(L, R, m_p[1]);
    // clang-format on
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint32_t left = R[i] ^ m_p[0];
        R[i] = L[i];
        L[i] = left;
    }
}

void TBlowCore::EncipherPair(std::uint32_t& Left, std::uint32_t& Right) const
{
    std::uint32_t L = Left, R = Right;
    EncipherPairs<1>(&L, &R);
    Left = L;
    Right = R;
}

void TBlowCore::DecipherPair(std::uint32_t& Left, std::uint32_t& Right) const
{
    std::uint32_t L = Left, R = Right;
    DecipherPairs<1>(&L, &R);
    Left = L;
    Right = R;
}

void TBlowCore::EncipherBlock()
{
    // A single block takes the batch path with Count 1, so it reaches only the one-lane tail loop.
    EncipherBlocks(Block.data(), 1);
}

void TBlowCore::DecipherBlock()
{
    DecipherBlocks(Block.data(), 1);
}

// N blocks from Blocks, their halves big-endian.
template <std::size_t N, bool Forward>
[[gnu::always_inline]] inline void TBlowCore::CipherBlocks(std::uint8_t* Blocks) const
{
    std::uint32_t L[N], R[N];
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
        // Each half is read big-endian: the bytes 01 02 03 04 give the word 0x01020304.
        L[i] = LoadBigEndian<std::uint32_t>(Blocks + 8 * i);
        R[i] = LoadBigEndian<std::uint32_t>(Blocks + 8 * i + 4);
    }
    if constexpr (Forward)
        EncipherPairs<N>(L, R);
    else
        DecipherPairs<N>(L, R);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
        StoreBigEndian(Blocks + 8 * i, L[i]);
        StoreBigEndian(Blocks + 8 * i + 4, R[i]);
    }
}

void TBlowCore::EncipherBlocks(std::uint8_t* Blocks, std::size_t Count) const
{
    std::size_t i = 0;
    // Count 10 gives two groups of four (blocks 0 to 7), then blocks 8 and 9 one at a time. Count
    // 0 does nothing.
    for (; i + kLanes <= Count; i += kLanes)
        CipherBlocks<kLanes, true>(Blocks + 8 * i);
    for (; i < Count; ++i)
        CipherBlocks<1, true>(Blocks + 8 * i);
}

void TBlowCore::DecipherBlocks(std::uint8_t* Blocks, std::size_t Count) const
{
    std::size_t i = 0;
    for (; i + kLanes <= Count; i += kLanes)
        CipherBlocks<kLanes, false>(Blocks + 8 * i);
    for (; i < Count; ++i)
        CipherBlocks<1, false>(Blocks + 8 * i);
}

void TBlowfishCipher::Encipher(TCore& Core, std::uint8_t* Block)
{
    // Goes through the core's block buffer, so that buffer still holds the last processed block
    // afterwards.
    std::memcpy(Core.Block.data(), Block, kBlockSize);
    Core.EncipherBlock();
    std::memcpy(Block, Core.Block.data(), kBlockSize);
}

void TBlowfishCipher::Decipher(TCore& Core, std::uint8_t* Block)
{
    std::memcpy(Core.Block.data(), Block, kBlockSize);
    Core.DecipherBlock();
    std::memcpy(Block, Core.Block.data(), kBlockSize);
}

void CheckKeyLength(std::string_view KeyText)
{
    // Runs before any state changes, so a rejected key leaves the tables untouched.
    if (KeyText.empty() || KeyText.size() > kMaxKeyLength)
        throw EKeyError(kKeyLengthMessage);
}

void TBlowfish::SetKeyText(std::string_view KeyText)
{
    CheckKeyLength(KeyText);
    Core().Block.fill(0);
    // CheckKeyLength has already limited the size, so the copy fits this fixed buffer.
    std::uint8_t key[kMaxKeyLength];
    std::memcpy(key, KeyText.data(), KeyText.size());
    Core().ScheduleKey(key, KeyText.size());
    // Only the copied bytes held key material, so only those are wiped.
    SecureWipe(key, KeyText.size());
    // Reached only after the whole schedule has finished.
    KeyScheduled();
}

} // namespace Blowfish
