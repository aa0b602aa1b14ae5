// The strength estimate: the user's words found in a list, Cyrillic typed on the Latin layout, the
// texts, and the generator's exact entropy.
#include "passwords/StrengthEstimate.h"

#include "common/FileDescriptors.h"
#include "passwords/LineScanner.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/WordList.h"
#include "tests/unit/TempDirTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using TWords = std::vector<std::string>;

// Words as the estimate takes them: wiped when they go.
std::vector<TSecretBytes> Secret(const TWords& Words)
{
    std::vector<TSecretBytes> secret;
    for (const std::string& word : Words)
        secret.emplace_back(std::string_view(word));
    return secret;
}

TWords Plain(const std::vector<TSecretBytes>& Words)
{
    return TWords(Words.begin(), Words.end());
}

// "Пароль" and "пароль" in Windows-1251.
const std::string kCapitalParol = "\xcf\xe0\xf0\xee\xeb\xfc";
const std::string kParol = "\xef\xe0\xf0\xee\xeb\xfc";

class UserWordsTest : public TempDirTest
{
protected:
    // The words a list in memory gives, and the same list streamed in blocks of every size from 1 to 9.
    TWords Offered(const std::string& Password, const std::string& List)
    {
        const std::string name = Write("list.txt", List);
        TUserWords inMemory(Password);
        TWordList::LoadFromFile(name).OfferLines(inMemory);
        for (std::size_t block = 1; block <= 9; ++block) {
            TUserWords streamed(Password);
            const TInputFile file = OpenInputFile(name);
            ScanWordList(file.Handle.Fd(), name, Password, {}, block, &streamed);
            EXPECT_EQ(Plain(streamed.Words()), Plain(inMemory.Words())) << "block " << block;
        }
        return Plain(inMemory.Words());
    }
};

TEST_F(UserWordsTest, LinesInsideThePasswordAreItsOwnPiecesInListOrder)
{
    struct TCase
    {
        const char* Name;
        std::string Password, List;
        TWords Words;
    } const cases[] = {
        {"WholeAndPieces", "MyDragon7", "zzz\r\ndragon\nmydragon7\rmy\n", {"Dragon", "MyDragon7"}},
        {"EverySpellingOfAPiece", "DragonDRAGON", "dragon\n", {"Dragon", "DRAGON"}},
        {"EachLineOnce", "abcabc", "abc\nABC\nabc\n", {"abc"}},
        {"CapitalFirstByteOfALine", "xdragon", "DRAGON\r\n", {"dragon"}},
        {"TwoLettersAreTooShort", "ab12", "ab\n12\nb12\n", {"b12"}},
        {"NothingLongerThanThePassword", "abc", "abcd\nabc", {"abc"}},
        {"CyrillicCaseFolds", kCapitalParol + "1", kParol + "\n", {kCapitalParol}},
        {"LastLineWithoutBreak", "qwerty", "x\nwert", {"wert"}},
        {"EmptyList", "qwerty", "", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Offered(c.Password, c.List), c.Words) << c.Name;
}

TEST_F(UserWordsTest, AWholePasswordFromALeakedListRanksFirst)
{
    TUserWords words("Dragon7");
    words.TakeLine("dragon");
    words.TakeWholePassword();
    words.TakeWholePassword();
    EXPECT_EQ(Plain(words.Words()), (TWords{"Dragon7", "Dragon"}));
}

TEST(StrengthEstimate, UserWordsAndKeyboardLayoutsWeakenTheEstimate)
{
    const double alone = EstimateStrength("Zorvex2024xyz").Bits;
    EXPECT_LT(EstimateStrength("Zorvex2024xyz", Secret({"Zorvex"})).Bits, alone - 5);
    EXPECT_EQ(EstimateStrength("Zorvex2024xyz", Secret({"Zorvex2024xyz"})).Level, TStrengthLevel::VeryWeak);
    // "йцукен" and "пароль" are typed with the keys of "qwerty" and "gfhjkm".
    EXPECT_DOUBLE_EQ(EstimateStrength("\xe9\xf6\xf3\xea\xe5\xed").Bits, EstimateStrength("qwerty").Bits);
    EXPECT_DOUBLE_EQ(EstimateStrength(kParol).Bits, EstimateStrength("gfhjkm").Bits);
    // A user word counts on the Latin layout too.
    EXPECT_EQ(EstimateStrength(kCapitalParol, Secret({kCapitalParol})).Level, TStrengthLevel::VeryWeak);
    EXPECT_EQ(EstimateStrength("").Bits, 0);
}

TEST(StrengthEstimate, LevelsAndTexts)
{
    struct TCase
    {
        std::string Password;
        TStrengthLevel Level;
        const char* Text;
    } const cases[] = {
        {"password", TStrengthLevel::VeryWeak, "Оцінка: 0 біт, підбір < 1 с, дуже слабкий"},
        {"correcthorsebatterystaple", TStrengthLevel::VeryStrong, "Оцінка: 47 біт, підбір > 100 р., дуже надійний"},
    };
    for (const TCase& c : cases) {
        const TStrengthEstimate estimate = EstimateStrength(c.Password);
        EXPECT_EQ(estimate.Level, c.Level) << c.Password;
        EXPECT_EQ(StrengthText(estimate), c.Text) << c.Password;
        EXPECT_DOUBLE_EQ(estimate.Seconds, std::exp2(estimate.Bits) / kGuessesPerSecond);
    }
}

TEST(StrengthEstimate, EveryLevelAndDurationReadsAsText)
{
    struct TCase
    {
        double Bits;
        TStrengthLevel Level;
        const char* Text;
    } const cases[] = {
        {9.9, TStrengthLevel::VeryWeak, "Оцінка: 10 біт, підбір < 1 с, дуже слабкий"},
        {13, TStrengthLevel::Weak, "Оцінка: 13 біт, підбір < 1 с, слабкий"},
        {20, TStrengthLevel::Fair, "Оцінка: 20 біт, підбір ≈ 1 хв, середній"}, // 104.9 s
        {25, TStrengthLevel::Fair, "Оцінка: 25 біт, підбір ≈ 55 хв, середній"},
        {26.6, TStrengthLevel::Strong, "Оцінка: 27 біт, підбір ≈ 2 год, надійний"},
        {28, TStrengthLevel::Strong, "Оцінка: 28 біт, підбір ≈ 7 год, надійний"},
        {30, TStrengthLevel::Strong, "Оцінка: 30 біт, підбір ≈ 1 дн., надійний"}, // 29.8 hours
        {33.2, TStrengthLevel::Strong, "Оцінка: 33 біт, підбір ≈ 11 дн., надійний"},
        {33.3, TStrengthLevel::VeryStrong, "Оцінка: 33 біт, підбір ≈ 12 дн., дуже надійний"},
        {34.5, TStrengthLevel::VeryStrong, "Оцінка: 35 біт, підбір ≈ 28 дн., дуже надійний"},
        {36, TStrengthLevel::VeryStrong, "Оцінка: 36 біт, підбір ≈ 2 міс., дуже надійний"},
        {40, TStrengthLevel::VeryStrong, "Оцінка: 40 біт, підбір ≈ 3 р., дуже надійний"},
        {60, TStrengthLevel::VeryStrong, "Оцінка: 60 біт, підбір > 100 р., дуже надійний"},
    };
    for (const TCase& c : cases) {
        TStrengthEstimate estimate;
        estimate.Bits = c.Bits;
        estimate.Seconds = std::exp2(c.Bits) / kGuessesPerSecond;
        estimate.Level = StrengthLevel(c.Bits);
        EXPECT_EQ(estimate.Level, c.Level) << c.Bits;
        EXPECT_EQ(StrengthText(estimate), c.Text) << c.Bits;
    }
}

TEST(GeneratorEntropy, ClassFirstThenCharacter)
{
    const double log2of3 = std::log2(3.0);
    struct TCase
    {
        const char* Name;
        bool Lower, Upper, Digits, Special;
        std::string SpecialChars;
        int Length;
        double Bits;
    } const cases[] = {
        {"Digits", false, false, true, false, "", 10, 10 * std::log2(10.0)},
        {"LowerCase", true, false, false, false, "", 8, 8 * std::log2(26.0)},
        {"BothCasesAreOneClass", true, true, false, false, "", 8, 8 * std::log2(52.0)},
        {"AllClasses", true, true, true, true, std::string(kDefaultSpecialChars), 7,
         7 * (log2of3 + (std::log2(10.0) + std::log2(52.0) + std::log2(26.0)) / 3)},
        // "aab": a twice as often as b.
        {"RepeatedSpecials", false, false, false, true, "aab", 3,
         3 * -(2.0 / 3 * std::log2(2.0 / 3) + 1.0 / 3 * std::log2(1.0 / 3))},
        {"EmptySpecialsAreNoClass", false, false, true, true, "", 5, 5 * std::log2(10.0)},
        {"NothingChosen", false, false, false, false, "abc", 9, 0},
    };
    for (const TCase& c : cases)
        EXPECT_NEAR(GeneratorEntropy(c.Lower, c.Upper, c.Digits, c.Special, c.SpecialChars, c.Length), c.Bits, 1e-9)
            << c.Name;
    EXPECT_EQ(GeneratorEntropyText(43.99), "Ентропія генератора: 43 біт");
    EXPECT_EQ(GeneratorEntropyText(44), "Ентропія генератора: 44 біт");
}

} // namespace
