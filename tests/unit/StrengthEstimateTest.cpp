// The strength estimate: the user's words found in a list, Cyrillic typed on the Latin layout, the
// texts, and the generator's exact entropy.
#include "passwords/StrengthEstimate.h"

#include "common/Cp1251.h"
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

TEST_F(UserWordsTest, OnlyALineThatIsTheWholePasswordByteForByteListsIt)
{
    struct TCase
    {
        const char* Name;
        std::string Password, List;
        bool Listed;
    } const cases[] = {
        {"WholeLine", "Dragon7", "abc\nDragon7\n", true},
        {"AfterTheSameLineInAnotherCase", "Dragon7", "dragon7\nDragon7\n", true},
        {"OtherCase", "Dragon7", "DRAGON7\n", false},
        {"Piece", "Dragon7", "dragon\n", false},
        {"Cyrillic", kCapitalParol, kParol + "\n" + kCapitalParol + "\n", true},
    };
    for (const TCase& c : cases) {
        TUserWords words(c.Password);
        TWordList::LoadFromFile(Write("list.txt", c.List)).OfferLines(words);
        EXPECT_EQ(words.Listed(), c.Listed) << c.Name;
    }
    TUserWords leaked("Dragon7");
    leaked.TakeWholePassword();
    EXPECT_TRUE(leaked.Listed());
}

TEST(StrengthEstimate, UserWordsAndKeyboardLayoutsWeakenTheEstimate)
{
    const double alone = EstimateStrength("Zorvex2024xyz").Bits;
    EXPECT_LT(EstimateStrength("Zorvex2024xyz", Secret({"Zorvex"})).Bits, alone - 5);
    EXPECT_EQ(EstimateStrength("Zorvex2024xyz", Secret({"Zorvex2024xyz"})).Level, TStrengthLevel::VeryWeak);
    // "цукенг" is typed with the keys of "wertyu", a keyboard row zxcvbn knows.
    EXPECT_DOUBLE_EQ(EstimateStrength("\xf6\xf3\xea\xe5\xed\xe3").Bits, EstimateStrength("wertyu").Bits);
    // A user word counts on the Latin layout too, and in another Cyrillic letter case.
    EXPECT_EQ(EstimateStrength(kCapitalParol + "x9Q", Secret({kCapitalParol + "x9Q"})).Level, TStrengthLevel::VeryWeak);
    EXPECT_LT(EstimateStrength("\xe7\xee\xf0\xe2\xe5\xea\xf1"
                               "2024!",
                               Secret({"\xc7\xce\xd0\xc2\xc5\xca\xd1"}))
                  .Bits,
              EstimateStrength("\xe7\xee\xf0\xe2\xe5\xea\xf1"
                               "2024!")
                      .Bits -
                  10); // "зорвекс", "ЗОРВЕКС"
    EXPECT_EQ(EstimateStrength("").Bits, 0);
}

// Common passwords, Ukrainian and Russian ones among them, in any letter case and with the usual
// digits after them, fall in under a second offline.
TEST(StrengthEstimate, CommonPasswordsAreVeryWeakOrWeak)
{
    const char* const cases[] = {
        "пароль",   "Пароль123", "йцукен123", "кохання",  "україна2024", "ПАРОЛЬ",   "пАрОлЬ",      "любовь",
        "сонечко1", "password",  "Password1", "p@ssw0rd", "qwerty123",   "iloveyou", "Ukraine2024",
    };
    for (const char* utf8 : cases) {
        const TStrengthEstimate estimate = EstimateStrength(Utf8ToCp1251(utf8));
        EXPECT_LE(estimate.Level, TStrengthLevel::Weak) << utf8 << ": " << StrengthText(estimate);
        EXPECT_LT(estimate.Seconds, 1) << utf8 << ": " << StrengthText(estimate);
    }
}

// A password a list holds is among the first guesses, whatever zxcvbn makes of it.
TEST(StrengthEstimate, AListedPasswordIsVeryWeakWhateverItsBits)
{
    const std::string password = "q7#Vx!2mLz@9Rw$kT4";
    const TStrengthEstimate free = EstimateStrength(password);
    const TStrengthEstimate listed = EstimateStrength(password, {}, true);
    EXPECT_EQ(free.Level, TStrengthLevel::VeryStrong);
    EXPECT_EQ(listed.Level, TStrengthLevel::VeryWeak);
    EXPECT_EQ(listed.Bits, free.Bits);
}

TEST(StrengthEstimate, LevelsAndTexts)
{
    struct TCase
    {
        std::string Password;
        TStrengthLevel Level;
        const char* Text;
    } const cases[] = {
        {"password", TStrengthLevel::VeryWeak, "Оцінка: 0 біт, підбір: офлайн < 1 с, онлайн < 1 с, дуже слабкий"},
        {"correcthorsebatterystaple", TStrengthLevel::Weak,
         "Оцінка: 47 біт, підбір: офлайн ≈ 5 год, онлайн > 100 р., слабкий"},
    };
    for (const TCase& c : cases) {
        const TStrengthEstimate estimate = EstimateStrength(c.Password);
        EXPECT_EQ(estimate.Level, c.Level) << c.Password;
        EXPECT_EQ(StrengthText(estimate), c.Text) << c.Password;
        EXPECT_DOUBLE_EQ(estimate.Seconds, std::exp2(estimate.Bits) / kGuessesPerSecond);
        EXPECT_DOUBLE_EQ(estimate.OnlineSeconds, std::exp2(estimate.Bits) / kOnlineGuessesPerSecond);
    }
}

// The bounds: 40 bits (two minutes offline), 50 (a day), 65 (a century), 100.
TEST(StrengthEstimate, EveryLevelAndDurationReadsAsText)
{
    struct TCase
    {
        double Bits;
        TStrengthLevel Level;
        const char* Text;
    } const cases[] = {
        {20, TStrengthLevel::VeryWeak, "Оцінка: 20 біт, підбір: офлайн < 1 с, онлайн ≈ 1 дн., дуже слабкий"},
        {30, TStrengthLevel::VeryWeak, "Оцінка: 30 біт, підбір: офлайн < 1 с, онлайн ≈ 3 р., дуже слабкий"},
        {39.9, TStrengthLevel::VeryWeak, "Оцінка: 40 біт, підбір: офлайн ≈ 1 хв, онлайн > 100 р., дуже слабкий"},
        {40, TStrengthLevel::Weak, "Оцінка: 40 біт, підбір: офлайн ≈ 1 хв, онлайн > 100 р., слабкий"},
        {45, TStrengthLevel::Weak, "Оцінка: 45 біт, підбір: офлайн ≈ 58 хв, онлайн > 100 р., слабкий"},
        {49.9, TStrengthLevel::Weak, "Оцінка: 50 біт, підбір: офлайн ≈ 1 дн., онлайн > 100 р., слабкий"},
        {50, TStrengthLevel::Fair, "Оцінка: 50 біт, підбір: офлайн ≈ 1 дн., онлайн > 100 р., середній"},
        {55, TStrengthLevel::Fair, "Оцінка: 55 біт, підбір: офлайн ≈ 1 міс., онлайн > 100 р., середній"},
        {64.9, TStrengthLevel::Fair, "Оцінка: 65 біт, підбір: офлайн > 100 р., онлайн > 100 р., середній"},
        {65, TStrengthLevel::Strong, "Оцінка: 65 біт, підбір: офлайн > 100 р., онлайн > 100 р., надійний"},
        {99.9, TStrengthLevel::Strong, "Оцінка: 100 біт, підбір: офлайн > 100 р., онлайн > 100 р., надійний"},
        {100, TStrengthLevel::VeryStrong, "Оцінка: 100 біт, підбір: офлайн > 100 р., онлайн > 100 р., дуже надійний"},
    };
    for (const TCase& c : cases) {
        TStrengthEstimate estimate;
        estimate.Bits = c.Bits;
        estimate.Seconds = std::exp2(c.Bits) / kGuessesPerSecond;
        estimate.OnlineSeconds = std::exp2(c.Bits) / kOnlineGuessesPerSecond;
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
    // The default draw (seven characters of every class) is rated as a password is.
    EXPECT_EQ(GeneratorEntropyText(GeneratorEntropy(true, true, true, true, kDefaultSpecialChars, 7)),
              "Ентропія генератора: 43 біт, слабкий");
    EXPECT_EQ(GeneratorEntropyText(39.99), "Ентропія генератора: 39 біт, дуже слабкий");
    EXPECT_EQ(GeneratorEntropyText(100), "Ентропія генератора: 100 біт, дуже надійний");
}

} // namespace
