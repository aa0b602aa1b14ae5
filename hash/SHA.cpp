// SHA.cpp: SHA-1, SHA-256, SHA-384 and SHA-512 (FIPS 180-2): initial values, the padding each
// uses and the digest text. The compressions are in SHACompress.cpp.
#include "hash/SHA.h"

#include "hash/CryptoUtils.h"
#include "hash/SHACompress.h"

namespace {

// The compression of whole blocks into State's chaining words.
template <class TState, class TCompress>
auto Into(TState& State, TCompress Compress)
{
    return [&State, Compress](const std::uint8_t* First, std::uint64_t Blocks) { Compress(State.H, First, Blocks); };
}

// Digest := the first Words words of H, each most significant digit first.
template <class TWord>
void WriteDigest(const std::array<TWord, 8>& H, std::size_t Words, std::string& Digest)
{
    Digest.clear();
    for (std::size_t i = 0; i < Words; ++i)
        AppendHex(Digest, 2 * sizeof(TWord), H[i]);
}

auto SelectCompress(std::uint16_t Selector)
{
    return Selector == 256 ? SHA256Compress : SHA1Compress;
}

} // namespace

void SHA1Init(TSHAState& State)
{
    State.H = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    StartMessage(State);
}

// The first 32 bits of the fractional parts of the square roots of the first eight primes.
void SHA256Init(TSHAState& State)
{
    State.H = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    StartMessage(State);
}

// The first 64 bits of the same for the ninth to sixteenth primes.
void SHA384Init(TSHA512State& State)
{
    State.H = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17, 0x152fecd8f70e5939,
               0x67332667ffc00b31, 0x8eb44a8768581511, 0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
    StartMessage(State);
}

// The first 64 bits of the same for the first eight primes.
void SHA512Init(TSHA512State& State)
{
    State.H = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b, 0xa54ff53a5f1d36f1,
               0x510e527fade682d1, 0x9b05688c2b3e6c1f, 0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
    StartMessage(State);
}

void SHAUpdate(TSHAState& State, const std::uint8_t* Buffer, std::uint16_t Selector, std::uint64_t Count)
{
    AbsorbMessage(State, Buffer, Count, Into(State, SelectCompress(Selector)));
}

void SHAFinal(TSHAState& State, std::uint16_t Selector, std::string& Digest)
{
    FinishMessage<kBigEndianPadding>(State, Into(State, SelectCompress(Selector)));
    WriteDigest(State.H, Selector == 256 ? 8 : 5, Digest);
}

void SHA512Update(TSHA512State& State, const std::uint8_t* Buffer, std::uint64_t Count)
{
    AbsorbMessage(State, Buffer, Count, Into(State, SHA512Compress));
}

void SHA512Final(TSHA512State& State, std::uint16_t Selector, std::string& Digest)
{
    FinishMessage<kWideBigEndianPadding>(State, Into(State, SHA512Compress));
    WriteDigest(State.H, Selector == 384 ? 6 : 8, Digest);
}
