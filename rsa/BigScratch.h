#pragma once
// A scratch number for the multi-precision routines: a fixed array on the stack that wipes itself
// when it goes out of scope, so no return path leaves intermediate values behind.
#include "common/SecureWipe.h"
#include "rsa/BigNumber.h"

#include <array>

template <int Count, class TWord = TDigit>
class TScratch
{
public:
    TScratch() = default;
    // For a large array of which a call uses only the first Used words: only they are wiped.
    explicit TScratch(int Used) : m_used(Used) {}
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    ~TScratch() { SecureWipe(m_words.data(), static_cast<std::size_t>(m_used) * sizeof(TWord)); }

    operator TWord*() { return m_words.data(); }
    // As a whole array, for interfaces that take a TBigNumber.
    std::array<TWord, Count>& Number() { return m_words; }

private:
    std::array<TWord, Count> m_words;
    int m_used = Count;
};
