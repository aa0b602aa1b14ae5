// BigNumber.cpp: the digit routines, assignment, comparison, addition, subtraction, shifts and the
// schoolbook product.
#include "rsa/BigNumber.h"

#include "rsa/BigScratch.h"

#include <bit>
#include <cstring>

namespace {

std::size_t Bytes(int n)
{
    return static_cast<std::size_t>(n) * sizeof(TDigit);
}

// product := b * b from zero, with each cross product b[i] * b[j] (i < j) formed once and doubled.
void Square(TDigit* product, const TDigit* b, int bd)
{
    // Row i reaches digit i + bd - 1, so digit i + bd is still zero and takes the row's carry.
    for (int i = 0; i + 1 < bd; ++i)
        product[i + bd] = AddDigitMult(product + 2 * i + 1, product + 2 * i + 1, b[i], b + i + 1, bd - i - 1);
    if (bd > 0)
        product[2 * bd - 1] = BigShiftLeft(product, product, 1, 2 * bd - 1);
    std::uint64_t carry = 0;
    for (int i = 0; i < bd; ++i) {
        TDigit square[2];
        DigitMult(square, b[i], b[i]);
        for (int half = 0; half < 2; ++half) {
            carry += std::uint64_t{product[2 * i + half]} + square[half];
            product[2 * i + half] = static_cast<TDigit>(carry);
            carry >>= 32;
        }
    }
}

} // namespace

void BigAssign(TDigit* a, const TDigit* b, int n)
{
    if (n > 0)
        std::memmove(a, b, Bytes(n));
}

void BigAssignZero(TDigit* a, int n)
{
    if (n > 0)
        std::memset(a, 0, Bytes(n));
}

TDigit BigAdd(TDigit* a, const TDigit* b, const TDigit* c, int n)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        carry += std::uint64_t{b[i]} + c[i];
        a[i] = static_cast<TDigit>(carry);
        carry >>= 32;
    }
    return static_cast<TDigit>(carry);
}

TDigit BigSub(TDigit* a, const TDigit* b, const TDigit* c, int n)
{
    TDigit borrow = 0;
    for (int i = 0; i < n; ++i) {
        // The difference lies above -2^33, so bit 63 of its wrapped value is the borrow.
        const std::uint64_t difference = std::uint64_t{b[i]} - c[i] - borrow;
        a[i] = static_cast<TDigit>(difference);
        borrow = static_cast<TDigit>(difference >> 63);
    }
    return borrow;
}

void BigMult(TDigit* a, const TDigit* b, const TDigit* c, int n)
{
    TScratch<2 * MaxDigits> product(2 * n);
    BigAssignZero(product, 2 * n);
    const int bd = BigDigitCount(b, n);
    if (b == c) {
        Square(product, b, bd);
    } else {
        const int cd = BigDigitCount(c, n);
        // Row i reaches digit i + cd - 1, so digit i + cd is still zero and takes the row's carry.
        for (int i = 0; i < bd; ++i)
            product[i + cd] = AddDigitMult(product + i, product + i, b[i], c, cd);
    }
    BigAssign(a, product, 2 * n);
}

TDigit BigShiftLeft(TDigit* a, const TDigit* b, int shift, int n)
{
    if (shift < 0 || shift > 31)
        return 0;
    TDigit carry = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t wide = std::uint64_t{b[i]} << shift;
        a[i] = static_cast<TDigit>(wide) | carry;
        carry = static_cast<TDigit>(wide >> 32);
    }
    return carry;
}

TDigit BigShiftRight(TDigit* a, const TDigit* b, int shift, int n)
{
    if (shift < 0 || shift > 31)
        return 0;
    TDigit carry = 0;
    for (int i = n - 1; i >= 0; --i) {
        // The digit moves to the high half first, so the bits shifted out land in the low half.
        const std::uint64_t wide = (std::uint64_t{b[i]} << 32) >> shift;
        a[i] = static_cast<TDigit>(wide >> 32) | carry;
        carry = static_cast<TDigit>(wide);
    }
    return carry;
}

int BigCmp(const TDigit* a, const TDigit* b, int n)
{
    for (int i = n - 1; i >= 0; --i)
        if (a[i] != b[i])
            return a[i] > b[i] ? 1 : -1;
    return 0;
}

bool BigIsZero(const TDigit* a, int n)
{
    return BigDigitCount(a, n) == 0;
}

int BigDigitCount(const TDigit* a, int n)
{
    while (n > 0 && a[n - 1] == 0)
        --n;
    return n < 0 ? 0 : n;
}

int DigitBits(TDigit a)
{
    return static_cast<int>(std::bit_width(a));
}

void DigitMult(TDigit* a, TDigit b, TDigit c)
{
    const std::uint64_t product = std::uint64_t{b} * c;
    a[0] = static_cast<TDigit>(product);
    a[1] = static_cast<TDigit>(product >> 32);
}

TDigit DigitDiv(const TDigit* b, TDigit c)
{
    return static_cast<TDigit>(((std::uint64_t{b[1]} << 32) | b[0]) / c);
}

TDigit AddDigitMult(TDigit* a, const TDigit* b, TDigit c, const TDigit* d, int n)
{
    if (c == 0)
        return 0;
    // c * d[i] + b[i] + carry never exceeds 2^64 - 1.
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        carry += std::uint64_t{c} * d[i] + b[i];
        a[i] = static_cast<TDigit>(carry);
        carry >>= 32;
    }
    return static_cast<TDigit>(carry);
}

TDigit SubDigitMult(TDigit* a, const TDigit* b, TDigit c, const TDigit* d, int n)
{
    if (c == 0)
        return 0;
    TDigit borrow = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t product = std::uint64_t{c} * d[i] + borrow;
        const TDigit low = static_cast<TDigit>(product);
        const TDigit digit = b[i];
        a[i] = digit - low;
        // The high half is at most 2^32 - 1 exactly when the low half is 0, so this cannot overflow.
        borrow = static_cast<TDigit>(product >> 32) + (digit < low ? 1 : 0);
    }
    return borrow;
}
