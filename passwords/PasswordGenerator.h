#pragma once
// The password generator behind the main window and `vexilock-cli password`. Texts are Windows-1251 bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A source of draws: returns a number in 0..n-1 for n >= 1.
using TDraw = std::function<std::uint32_t(std::uint32_t n)>;

// The shared generator's Random(n), continuing from the current RandSeed: reproducible.
std::uint32_t SharedGeneratorDraw(std::uint32_t n);
// The operating system's cryptographic source: what real passwords are drawn from.
std::uint32_t SystemDraw(std::uint32_t n);

// The special characters the main window starts with.
inline constexpr std::string_view kDefaultSpecialChars = ":-)(+!<|>/?\\&$[*]@%;'.,\"~_";
// UTF-8; the generator returns its Windows-1251 bytes when no class is chosen.
inline constexpr std::string_view kNoClassChosen = "Не вибрані символи";

// Draw order per position: class Random(3) (0 digits, 1 letters, 2 special) redrawn while not
// allowed, then the character, then for letters of both cases Random(2) (1 = lower case).
// The caller guarantees Special is false when SpecialChars is empty.
std::string GeneratePassword(bool Lower, bool Upper, bool Digits, bool Special, std::string_view SpecialChars,
                             std::int8_t Length, const TDraw& Draw);
