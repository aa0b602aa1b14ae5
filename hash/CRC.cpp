// CRC.cpp: CRC-32 of the polynomial 0x04C11DB7, MSB-first and reflected: long runs folded by
// carry-less multiplication where the processor has it (CRCFold.cpp), the rest eight bytes a step.
#include "hash/CRC.h"

#include "hash/CRCFold.h"
#include "hash/CryptoUtils.h"

#include <array>

namespace {

// Slices[k][b] is the register change of byte b followed by k zero bytes, so eight bytes fold
// into the register with eight independent look-ups (slicing-by-8). Slices[0] is the usual
// one-byte table; the others follow from it.
using TSlices = std::array<std::array<std::uint32_t, 256>, 8>;

consteval TSlices MakeMsbSlices()
{
    TSlices t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000) ? (r << 1) ^ 0x04C11DB7 : r << 1;
        t[0][i] = r;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
    return t;
}

// The same polynomial bit-reversed, 0xEDB88320.
consteval TSlices MakeReflectedSlices()
{
    TSlices t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xEDB88320 : r >> 1;
        t[0][i] = r;
    }
    for (std::size_t k = 1; k < 8; ++k)
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr TSlices kMsb = MakeMsbSlices();
constexpr TSlices kReflected = MakeReflectedSlices();

// The tables take what the carry-less folding leaves: short inputs, the folded remainder and the
// last bytes of a run.
std::uint32_t MsbFirstBytes(std::uint32_t r, const std::uint8_t* p, std::size_t Length)
{
    for (; Length >= 8; Length -= 8, p += 8) {
        r = kMsb[7][(r >> 24) ^ p[0]] ^ kMsb[6][((r >> 16) & 0xFF) ^ p[1]] ^ kMsb[5][((r >> 8) & 0xFF) ^ p[2]] ^
            kMsb[4][(r & 0xFF) ^ p[3]] ^ kMsb[3][p[4]] ^ kMsb[2][p[5]] ^ kMsb[1][p[6]] ^ kMsb[0][p[7]];
    }
    for (; Length > 0; --Length, ++p)
        r = kMsb[0][(r >> 24) ^ *p] ^ (r << 8);
    return r;
}

std::uint32_t ReflectedBytes(std::uint32_t r, const std::uint8_t* p, std::size_t Length)
{
    for (; Length >= 8; Length -= 8, p += 8) {
        r = kReflected[7][(r & 0xFF) ^ p[0]] ^ kReflected[6][((r >> 8) & 0xFF) ^ p[1]] ^
            kReflected[5][((r >> 16) & 0xFF) ^ p[2]] ^ kReflected[4][(r >> 24) ^ p[3]] ^ kReflected[3][p[4]] ^
            kReflected[2][p[5]] ^ kReflected[1][p[6]] ^ kReflected[0][p[7]];
    }
    for (; Length > 0; --Length, ++p)
        r = kReflected[0][(r ^ *p) & 0xFF] ^ (r >> 8);
    return r;
}

using TFold = std::size_t (*)(std::uint32_t, const std::uint8_t*, std::size_t, std::uint8_t (&)[16]);
using TBytes = std::uint32_t (*)(std::uint32_t, const std::uint8_t*, std::size_t);

template <TFold Fold, TBytes Bytes>
std::uint32_t Update(std::uint32_t Register, const std::uint8_t* Buffer, std::size_t Length)
{
    std::uint8_t rest[16];
    if (const std::size_t folded = Fold(Register, Buffer, Length, rest)) {
        Register = Bytes(0, rest, sizeof rest);
        Buffer += folded;
        Length -= folded;
    }
    return Bytes(Register, Buffer, Length);
}

} // namespace

void CRC32Init(std::uint32_t& State)
{
    State = 0xFFFFFFFF;
}

void CRC32Update(std::uint32_t& State, const std::uint8_t* Buffer, std::uint32_t Length)
{
    State = Update<CRC32FoldMsbFirst, MsbFirstBytes>(State, Buffer, Length);
}

void CRC32bUpdate(std::uint32_t& State, const std::uint8_t* Buffer, std::uint32_t Length)
{
    State = Update<CRC32FoldReflected, ReflectedBytes>(State, Buffer, Length);
}

// Inverting gives the finished CRC; reversing its bytes first makes the hex text read least
// significant byte first, the order the self-test vectors fix for both types.
void CRC32Final(std::uint32_t& State, std::string& Digest)
{
    State = ~Swap32(State);
    Digest = IntToHexStr(8, State);
}
