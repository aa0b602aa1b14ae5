// Blowfish.cpp: the key schedule and the 16-round Feistel network (Schneier, 1993), and the key
// text of the file component.
#include "ciphers/Blowfish.h"

#include "ciphers/BlowfishTables.h"

#include <cstring>

namespace Blowfish {

namespace {

std::uint32_t LoadBigEndian32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void StoreBigEndian32(std::uint8_t* p, std::uint32_t x)
{
    p[0] = static_cast<std::uint8_t>(x >> 24);
    p[1] = static_cast<std::uint8_t>(x >> 16);
    p[2] = static_cast<std::uint8_t>(x >> 8);
    p[3] = static_cast<std::uint8_t>(x);
}

} // namespace

void TBlowCore::ResetTables()
{
    std::memcpy(m_p, kBlowfishInitialTables.P, sizeof m_p);
    std::memcpy(m_s, kBlowfishInitialTables.S, sizeof m_s);
}

void TBlowCore::ScheduleKey(const std::uint8_t* Key, std::size_t Length)
{
    ResetTables();
    std::size_t j = 0;
    for (std::uint32_t& subkey : m_p) {
        std::uint32_t word = 0;
        for (int b = 0; b < 4; ++b, j = (j + 1) % Length)
            word = word << 8 | Key[j];
        subkey ^= word;
    }
    std::uint32_t L = 0, R = 0; // carried through all 521 encipherments
    for (std::size_t i = 0; i < 18; i += 2) {
        EncipherPair(L, R);
        m_p[i] = L;
        m_p[i + 1] = R;
    }
    for (auto& box : m_s)
        for (std::size_t e = 0; e < 256; e += 2) {
            EncipherPair(L, R);
            box[e] = L;
            box[e + 1] = R;
        }
}

inline std::uint32_t TBlowCore::F(std::uint32_t x) const
{
    return ((m_s[0][x >> 24] + m_s[1][x >> 16 & 0xFF]) ^ m_s[2][x >> 8 & 0xFF]) + m_s[3][x & 0xFF];
}

// The rounds alternate the halves instead of swapping them, so the result is stored crosswise.
void TBlowCore::EncipherPair(std::uint32_t& Left, std::uint32_t& Right) const
{
    std::uint32_t L = Left ^ m_p[0], R = Right;
    // clang-format off
    R ^= F(L) ^ m_p[1];  L ^= F(R) ^ m_p[2];
    R ^= F(L) ^ m_p[3];  L ^= F(R) ^ m_p[4];
    R ^= F(L) ^ m_p[5];  L ^= F(R) ^ m_p[6];
    R ^= F(L) ^ m_p[7];  L ^= F(R) ^ m_p[8];
    R ^= F(L) ^ m_p[9];  L ^= F(R) ^ m_p[10];
    R ^= F(L) ^ m_p[11]; L ^= F(R) ^ m_p[12];
    R ^= F(L) ^ m_p[13]; L ^= F(R) ^ m_p[14];
    R ^= F(L) ^ m_p[15]; L ^= F(R) ^ m_p[16];
    // clang-format on
    Left = R ^ m_p[17];
    Right = L;
}

void TBlowCore::DecipherPair(std::uint32_t& Left, std::uint32_t& Right) const
{
    std::uint32_t L = Left ^ m_p[17], R = Right;
    // clang-format off
    R ^= F(L) ^ m_p[16]; L ^= F(R) ^ m_p[15];
    R ^= F(L) ^ m_p[14]; L ^= F(R) ^ m_p[13];
    R ^= F(L) ^ m_p[12]; L ^= F(R) ^ m_p[11];
    R ^= F(L) ^ m_p[10]; L ^= F(R) ^ m_p[9];
    R ^= F(L) ^ m_p[8];  L ^= F(R) ^ m_p[7];
    R ^= F(L) ^ m_p[6];  L ^= F(R) ^ m_p[5];
    R ^= F(L) ^ m_p[4];  L ^= F(R) ^ m_p[3];
    R ^= F(L) ^ m_p[2];  L ^= F(R) ^ m_p[1];
    // clang-format on
    Left = R ^ m_p[0];
    Right = L;
}

void TBlowCore::EncipherBlock()
{
    std::uint32_t L = LoadBigEndian32(Block.data()), R = LoadBigEndian32(Block.data() + 4);
    EncipherPair(L, R);
    StoreBigEndian32(Block.data(), L);
    StoreBigEndian32(Block.data() + 4, R);
}

void TBlowCore::DecipherBlock()
{
    std::uint32_t L = LoadBigEndian32(Block.data()), R = LoadBigEndian32(Block.data() + 4);
    DecipherPair(L, R);
    StoreBigEndian32(Block.data(), L);
    StoreBigEndian32(Block.data() + 4, R);
}

void TBlowfishCipher::Encipher(TCore& Core, std::uint8_t* Block)
{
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

void TBlowfish::SetKeyText(std::string_view KeyText)
{
    if (KeyText.empty() || KeyText.size() > kMaxKeyLength)
        throw EKeyError(kKeyLengthMessage);
    Core().Block.fill(0);
    std::uint8_t key[256]{};
    std::memcpy(key, KeyText.data(), KeyText.size());
    Core().ScheduleKey(key, KeyText.size());
    KeyScheduled();
}

} // namespace Blowfish
