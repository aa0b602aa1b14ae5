#pragma once
// The process-wide linear congruential generator shared by the password generator and the
// RSA arithmetic. Not a cryptographic generator: its sequence is fixed by the seed.
#include <cstdint>

extern std::uint32_t RandSeed;

// Advances RandSeed, then returns the upper half of RandSeed * n: a number in 0..n-1 (0 for n = 0).
std::uint32_t Random(std::uint32_t n);

// RandSeed := milliseconds since midnight of the current UTC day.
void Randomize();

// Where Randomize reads the time of day (milliseconds since midnight UTC). Tests install a fixed
// clock so that whatever reseeds through Randomize draws a known sequence; nullptr restores the
// system clock.
using TTimeOfDayClock = std::uint32_t (*)();
void SetTimeOfDayClock(TTimeOfDayClock Clock);
