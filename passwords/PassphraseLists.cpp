// PassphraseLists.cpp: the embedded lists' texts split into words once.
#include "passwords/PassphraseLists.h"

#include <array>

// One word a line; written by EmbedWordLists.cmake, which checks there are kBuiltInListSize of them.
extern const char kEnglishWordsText[];
extern const char kUkrainianWordsText[];

namespace {

using TWords = std::array<std::string_view, kBuiltInListSize>;

TWords Split(std::string_view Text)
{
    TWords words;
    for (std::string_view& word : words) {
        const std::size_t end = Text.find('\n');
        word = Text.substr(0, end);
        Text.remove_prefix(end + 1);
    }
    return words;
}

} // namespace

std::span<const std::string_view, kBuiltInListSize> EnglishWords()
{
    static const TWords words = Split(kEnglishWordsText);
    return words;
}

std::span<const std::string_view, kBuiltInListSize> UkrainianWords()
{
    static const TWords words = Split(kUkrainianWordsText);
    return words;
}
