// PasswordGenerator.cpp: one class draw per position, then one character draw.
#include "passwords/PasswordGenerator.h"

#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/SystemRandom.h"

#include <algorithm>

std::uint32_t SharedGeneratorDraw(std::uint32_t n)
{
    return Random(n);
}

std::uint32_t SystemDraw(std::uint32_t n)
{
    return SystemRandomBelow(n);
}

namespace {

// The class numbers that Random(3) draws.
enum TClass : std::uint32_t { kDigitClass = 0, kLetterClass = 1, kSpecialClass = 2 };

char DrawLetter(bool Lower, bool Upper, const TDraw& Draw)
{
    const char upper = static_cast<char>('A' + Draw(26));
    const bool lowerCase = Upper ? (Lower && Draw(2) == 1) : true;
    return lowerCase ? static_cast<char>(upper - 'A' + 'a') : upper;
}

} // namespace

std::string GeneratePassword(bool Lower, bool Upper, bool Digits, bool Special, std::string_view SpecialChars,
                             std::int8_t Length, const TDraw& Draw)
{
    if (!Lower && !Upper && !Digits && !Special)
        return Utf8ToCp1251(kNoClassChosen);
    const bool allowed[] = {Digits, Lower || Upper, Special}; // indexed by TClass
    // Room for the whole password at once: a growing string would leave its shorter copies behind.
    std::string result;
    result.reserve(static_cast<std::size_t>(std::max<int>(Length, 0)));
    for (int position = 0; position < Length; ++position) {
        std::uint32_t drawn;
        do
            drawn = Draw(3);
        while (!allowed[drawn]);
        switch (drawn) {
        case kDigitClass: result += static_cast<char>('0' + Draw(10)); break;
        case kLetterClass: result += DrawLetter(Lower, Upper, Draw); break;
        case kSpecialClass: result += SpecialChars[Draw(static_cast<std::uint32_t>(SpecialChars.size()))]; break;
        }
    }
    return result;
}
