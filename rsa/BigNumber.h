#pragma once
// Multi-precision unsigned integers: arrays of 32-bit digits, least significant digit first, in
// the machine's little-endian byte order, with no sign and no length field. Every routine takes
// its lengths in digits; outputs come first. Nothing here allocates on the heap, and every routine
// wipes its scratch numbers before it returns.
#include <array>
#include <cstddef>
#include <cstdint>

using TDigit = std::uint32_t;

constexpr int NumberDigits = 132;
// Scratch numbers are sized for operands of up to MaxDigits digits (products and dividends of up
// to twice that, plus one digit). Longer operands are outside the contract.
constexpr int MaxDigits = 257;

using TBigNumber = std::array<TDigit, NumberDigits>;

void BigAssign(TDigit* a, const TDigit* b, int n);
void BigAssignZero(TDigit* a, int n);

// a := b + c modulo 2^(32n); returns the carry (0 or 1). a may be b or c.
TDigit BigAdd(TDigit* a, const TDigit* b, const TDigit* c, int n);
// a := b - c modulo 2^(32n); returns the borrow (0 or 1). a may be b or c.
TDigit BigSub(TDigit* a, const TDigit* b, const TDigit* c, int n);
// a := b * c, written to 2n digits of a. a may be b or c (then that array needs 2n digits).
void BigMult(TDigit* a, const TDigit* b, const TDigit* c, int n);

// a := b shifted by 0 to 31 bits within n digits; a may be b. Returns the bits shifted out: the
// left shift as the low bits of a digit, the right shift as its high bits. Any other shift count
// writes nothing and returns 0.
TDigit BigShiftLeft(TDigit* a, const TDigit* b, int shift, int n);
TDigit BigShiftRight(TDigit* a, const TDigit* b, int shift, int n);

// q := c div d (cn digits), r := c mod d (dn digits). q may be c. A zero d writes neither.
void BigDivMod(TDigit* q, TDigit* r, const TDigit* c, int cn, const TDigit* d, int dn);
// a := b mod c (cn digits). A zero c leaves a untouched.
void BigMod(TDigit* a, const TDigit* b, int bn, const TDigit* c, int cn);
// a := b * c mod d. a may be b or c. A zero d leaves a untouched.
void BigModMult(TDigit* a, const TDigit* b, const TDigit* c, const TDigit* d, int n);
// a := b^c mod d; c has cn digits, a, b and d have dn digits. a may be b. A zero exponent gives 1
// whatever d is; so does a zero d, which reduces nothing.
void BigModExp(TDigit* a, const TDigit* b, const TDigit* c, int cn, const TDigit* d, int dn);
// a := the inverse of b modulo c. Meaningful only when b and c are coprime.
void BigModInv(TDigit* a, const TDigit* b, const TDigit* c, int n);
// a := the greatest common divisor of b and c (0 when both are 0).
void BigGcd(TDigit* a, const TDigit* b, const TDigit* c, int n);

// 1 if a > b, -1 if a < b, 0 if equal.
int BigCmp(const TDigit* a, const TDigit* b, int n);
bool BigIsZero(const TDigit* a, int n);
// Index of the highest non-zero digit plus one; 0 for zero.
int BigDigitCount(const TDigit* a, int n);

// Number of significant bits of a, 0 to 32.
int DigitBits(TDigit a);
// a[0], a[1] := the low and high digit of b * c.
void DigitMult(TDigit* a, TDigit b, TDigit c);
// floor((b[1] * 2^32 + b[0]) / c). Requires b[1] < c, so the quotient fits in a digit.
TDigit DigitDiv(const TDigit* b, TDigit c);
// a := b + c * d over n digits; returns the carry digit. a may be b. For c = 0 it writes nothing.
TDigit AddDigitMult(TDigit* a, const TDigit* b, TDigit c, const TDigit* d, int n);
// a := b - c * d over n digits; returns the borrow digit. a may be b. For c = 0 it writes nothing.
TDigit SubDigitMult(TDigit* a, const TDigit* b, TDigit c, const TDigit* d, int n);
