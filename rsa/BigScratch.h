#pragma once
// A scratch number for the multi-precision routines: a fixed array on the stack that wipes itself
// when it goes out of scope, so no return path leaves intermediate values behind.
#include "rsa/BigNumber.h"

#include <array>

template <int Digits>
class TScratch
{
public:
    TScratch() = default;
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    ~TScratch() { WipeBytes(m_digits.data(), 0, sizeof m_digits); }

    operator TDigit*() { return m_digits.data(); }
    // As a whole array, for interfaces that take a TBigNumber.
    std::array<TDigit, Digits>& Number() { return m_digits; }

private:
    std::array<TDigit, Digits> m_digits;
};
