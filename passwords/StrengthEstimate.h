#pragma once
// How long a password would hold out against guessing: the zxcvbn estimate (dictionaries, keyboard
// patterns, dates, repeats and sequences, the user's own words), and for a password the generator
// drew, the exact entropy of that draw. Passwords are Windows-1251 bytes; texts are UTF-8.
#include "passwords/UserWords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The five levels, weakest first.
enum class TStrengthLevel { VeryWeak, Weak, Fair, Strong, VeryStrong };

struct TStrengthEstimate
{
    double Bits = 0;    // log2 of the guesses the estimate expects an attacker to need
    double Seconds = 0; // those guesses at kGuessesPerSecond
    TStrengthLevel Level = TStrengthLevel::VeryWeak;
};

// An offline attack on a slowly hashed store of passwords: the rate the five levels are drawn for.
inline constexpr double kGuessesPerSecond = 1e4;

// The estimate of Password; UserWords are pieces of it that the user's word list holds (see
// TUserWords). A password with Cyrillic letters is also estimated as the keys it is typed with on
// the Latin layout ("йцукен" is "qwerty"), and the weaker of the two counts.
TStrengthEstimate EstimateStrength(std::string_view Password, const std::vector<TSecretBytes>& UserWords = {});

// The level of an estimate of Bits: zxcvbn's five scores, drawn at 10^3, 10^6, 10^8 and 10^10 guesses.
TStrengthLevel StrengthLevel(double Bits);

// "Оцінка: N біт, підбір ≈ …, <level>".
std::string StrengthText(const TStrengthEstimate& Estimate);

// The entropy in bits of a password that GeneratePassword draws with these settings from a uniform
// source: every position draws a class evenly among those allowed, then a character of it (a special
// character written twice is drawn twice as often). Zero when nothing can be drawn.
double GeneratorEntropy(bool Lower, bool Upper, bool Digits, bool Special, std::string_view SpecialChars, int Length);
// "Ентропія генератора: N біт".
std::string GeneratorEntropyText(double Bits);
