#pragma once
// The shape both AES instruction files share: Lanes registers of blocks in flight, each round applied
// to all of them before the next, so the instructions' latency overlaps. A register type TRegister
// describes itself with static functions (Load, Store, Xor, Key, Round, LastRound, InverseRound,
// InverseLastRound) and kBlocks, the blocks one register holds. Each file instantiates this with a
// register type of its own unnamed namespace, so every instantiation stays inside its file, compiled
// for that file's instruction set.
#include <cstddef>
#include <cstdint>

template <class TRegister, bool Forward, std::size_t Lanes>
inline void CipherLanes(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks)
{
    using T = typename TRegister::T;
    constexpr std::size_t kStride = 16 * TRegister::kBlocks;
    // Deciphering runs through the inverse cipher's sets from the last to the first.
    const auto key = [&](unsigned Step) { return TRegister::Key(Keys + 16 * (Forward ? Step : Rounds - Step)); };
    T s[Lanes];
    const T first = key(0);
#pragma GCC unroll 16
    for (std::size_t b = 0; b < Lanes; ++b)
        s[b] = TRegister::Xor(TRegister::Load(Blocks + b * kStride), first);
    for (unsigned step = 1; step < Rounds; ++step) {
        const T k = key(step);
#pragma GCC unroll 16
        for (std::size_t b = 0; b < Lanes; ++b)
            s[b] = Forward ? TRegister::Round(s[b], k) : TRegister::InverseRound(s[b], k);
    }
    const T last = key(Rounds);
#pragma GCC unroll 16
    for (std::size_t b = 0; b < Lanes; ++b)
        TRegister::Store(Blocks + b * kStride,
                         Forward ? TRegister::LastRound(s[b], last) : TRegister::InverseLastRound(s[b], last));
}
