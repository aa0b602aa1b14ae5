#pragma once
// The built-in passphrase lists, UTF-8 words in code-point order. The sources and how they were made
// are in passwords/wordlists/README.md; the build embeds those files' text in the program.
#include <cstddef>
#include <span>
#include <string_view>

// 6^5 words: one for each throw of five dice.
inline constexpr std::size_t kBuiltInListSize = 7776;

// The words are split from the embedded text at first use: a table of 7,776 pointers built into the
// program would be relocated at every start, and every command would pay for it.
// The EFF large wordlist.
[[nodiscard]] std::span<const std::string_view, kBuiltInListSize> EnglishWords();
// Common short Ukrainian words from the wukrainian word list.
[[nodiscard]] std::span<const std::string_view, kBuiltInListSize> UkrainianWords();
