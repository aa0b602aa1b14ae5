// Adler.cpp: Adler-32 (RFC 1950).
#include "hash/Adler.h"

#include "hash/AdlerAvx2.h"
#include "hash/CryptoUtils.h"

namespace {

constexpr std::uint32_t kBase = 65521;
// The most bytes whose sums, from 16-bit starting values, fit in 32 bits: reducing once per run
// of this many bytes gives the same sums as reducing after every byte.
constexpr std::uint32_t kRunLength = 5552;

} // namespace

void Adler32Init(std::uint32_t& State)
{
    State = 1;
}

void Adler32Update(std::uint32_t& State, const std::uint8_t* Buffer, std::uint32_t Length)
{
    std::uint32_t s1 = State & 0xFFFF;
    std::uint32_t s2 = State >> 16;
    const std::size_t summed = Adler32SumsAvx2(s1, s2, Buffer, Length);
    Buffer += summed;
    Length -= static_cast<std::uint32_t>(summed);
    while (Length > 0) {
        const std::uint32_t run = Length < kRunLength ? Length : kRunLength;
        for (const std::uint8_t* end = Buffer + run; Buffer != end; ++Buffer) {
            s1 += *Buffer;
            s2 += s1;
        }
        s1 %= kBase;
        s2 %= kBase;
        Length -= run;
    }
    State = s2 << 16 | s1;
}

void Adler32Final(std::uint32_t& State, std::string& Digest)
{
    Digest = IntToHexStr(8, State);
}
