#pragma once
// Runs a routine with its output in a guarded buffer: a fresh one, or one that starts as a copy of
// an input and is passed in that input's place, so aliasing is exercised the way callers use it.
#include "tests/unit/GmpNumbers.h"

#include <algorithm>
#include <gtest/gtest.h>

enum class TAlias { None, First, Second };

constexpr TAlias kAliases[] = {TAlias::None, TAlias::First, TAlias::Second};
constexpr TDigit kGuard = 0x5A5A5A5Au;
constexpr int kGuardDigits = 3;

// Calls op(a, first, second) and returns the outDigits digits of a. Digits past them must stay
// untouched.
template <class Op>
TDigits RunInto(TAlias alias, const TDigits& b, const TDigits& c, int outDigits, Op op)
{
    TDigits a(static_cast<std::size_t>(outDigits + kGuardDigits), kGuard);
    if (alias != TAlias::None) {
        const TDigits& source = alias == TAlias::First ? b : c;
        std::copy(source.begin(), source.end(), a.begin());
    }
    op(a.data(), alias == TAlias::First ? a.data() : b.data(), alias == TAlias::Second ? a.data() : c.data());
    for (int i = outDigits; i < outDigits + kGuardDigits; ++i)
        EXPECT_EQ(a[i], kGuard) << "digit " << i << " written past the output";
    a.resize(static_cast<std::size_t>(outDigits));
    return a;
}
