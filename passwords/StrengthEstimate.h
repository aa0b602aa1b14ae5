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
    double Bits = 0;          // log2 of the guesses the estimate expects an attacker to need
    double Seconds = 0;       // those guesses at kGuessesPerSecond
    double OnlineSeconds = 0; // those guesses at kOnlineGuessesPerSecond
    TStrengthLevel Level = TStrengthLevel::VeryWeak;
};

// The attack that breaks real leaks: a stolen store of fast hashes (MD5, SHA-1) guessed on GPUs. The
// levels are drawn for it.
inline constexpr double kGuessesPerSecond = 1e10;
// A login that slows guessing down: the time shown beside, as zxcvbn shows it.
inline constexpr double kOnlineGuessesPerSecond = 10;

// The estimate of Password; UserWords are pieces of it that the user's word list holds (see
// TUserWords), ranked before the common Ukrainian and Russian passwords and words the estimate knows.
// Cyrillic letter case is allowed for as zxcvbn allows for Latin case. A password with Cyrillic letters
// is also estimated as the keys it is typed with on the Latin layout ("йцукен" is "qwerty"), and the
// weaker of the two counts. Listed: a word list or a leaked-password list holds the whole password, so
// it is among an attacker's first guesses: "дуже слабкий" whatever its bits.
TStrengthEstimate EstimateStrength(std::string_view Password, const std::vector<TSecretBytes>& UserWords = {},
                                   bool Listed = false);

// The level of Bits: below 40 (under two minutes at kGuessesPerSecond), 50 (about a day), 65 (about a
// century) and 100; KeePassXC's bounds with its wide "Weak" band split at a day. See the README.
TStrengthLevel StrengthLevel(double Bits);

// "Оцінка: N біт, підбір: офлайн …, онлайн …, <level>".
std::string StrengthText(const TStrengthEstimate& Estimate);

// The entropy in bits of a password that GeneratePassword draws with these settings from a uniform
// source: every position draws a class evenly among those allowed, then a character of it (a special
// character written twice is drawn twice as often). Zero when nothing can be drawn.
double GeneratorEntropy(bool Lower, bool Upper, bool Digits, bool Special, std::string_view SpecialChars, int Length);
// "Ентропія генератора: N біт, <level>", the level of those bits as StrengthLevel draws it.
std::string GeneratorEntropyText(double Bits);
