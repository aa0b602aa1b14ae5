#pragma once
// The built-in passphrase lists, UTF-8 words in code-point order. The sources and how they were made
// are in passwords/wordlists/README.md; the build writes these arrays from those files.
#include <array>
#include <cstddef>
#include <string_view>

// 6^5 words: one for each throw of five dice.
inline constexpr std::size_t kBuiltInListSize = 7776;

// The EFF large wordlist.
extern const std::array<std::string_view, kBuiltInListSize> kEnglishWords;
// Common short Ukrainian words from the wukrainian word list.
extern const std::array<std::string_view, kBuiltInListSize> kUkrainianWords;
