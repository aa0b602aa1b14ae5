// `vexilock-cli password` and the top-level grammar.
#include "tests/cli/CliTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(Cli, HelpAndVersionSucceed)
{
    const auto top = RunCliWith({"--help"});
    EXPECT_EQ(top.Status, 0);
    EXPECT_NE(top.Out.find("password"), std::string::npos);
    const auto sub = RunCliWith({"password", "--help"});
    EXPECT_EQ(sub.Status, 0);
    EXPECT_NE(sub.Out.find("--length"), std::string::npos);
    const auto v = RunCliWith({"--version"});
    EXPECT_EQ(v.Status, 0);
    EXPECT_EQ(v.Out.rfind("vexilock-cli ", 0), 0u) << v.Out;
}

TEST(Cli, UsageErrorsExitWithTwo)
{
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frobnicate"},
        {"password", "--length", "4"},
        {"password", "--length", "51"},
        {"password", "--length", "x"},
        {"password", "--seed", "4294967296"},
        {"password", "--seed", "-1"},
        {"password", "--special", "中"},
        {"password", "extra"},
    };
    for (const auto& args : bad) {
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, 2) << (args.empty() ? "(none)" : args.back());
        EXPECT_FALSE(r.Err.empty());
        EXPECT_TRUE(r.Out.empty());
    }
}

// A number out of range is named with the range's bounds as they are typed: whole numbers.
TEST(Cli, RangeMessagesNameWholeNumbers)
{
    const struct
    {
        std::vector<std::string> Args;
        const char* Err;
    } cases[] = {
        {{"password", "--seed", "4294967296"}, "--seed: Value 4294967296 not in range 0 to 4294967295\n"},
        {{"password", "--seed", "-1"}, "--seed: Value -1 not in range 0 to 4294967295\n"},
        {{"password", "--seed", "1.5"}, "--seed: Value 1.5 not in range 0 to 4294967295\n"},
        {{"password", "--length", "51"}, "--length: Value 51 not in range 5 to 50\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Args.back();
        EXPECT_EQ(r.Err.substr(0, r.Err.find('\n') + 1), c.Err); // then the pointer to --help
    }
}

struct TSeeded
{
    std::vector<std::string> Args;
    std::string Out;
};

const TSeeded kSeeded[] = {
    {{"password", "--seed", "0"}, "0!61Lb2\n"},
    {{"password", "--seed", "42", "--length", "5", "--no-upper", "--no-digits", "--no-special"}, "zmava\n"},
    {{"password", "--seed", "5", "--length", "6", "--no-lower", "--no-upper", "--special", "ab"}, "196ab4\n"},
    {{"password", "--seed", "3", "--no-lower", "--no-upper", "--no-digits", "--special", "№"}, "№№№№№№№\n"},
    {{"password", "--seed", "4294967295", "--length", "5", "--no-lower", "--no-upper", "--no-special"}, "58476\n"},
};

TEST(CliPassword, SeedReproducesTheGeneratorExactly)
{
    for (const auto& c : kSeeded) {
        const auto r = RunCliWith(c.Args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
    }
}

TEST(CliPassword, NoClassPrintsTheMessageAndFails)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"password", "--no-lower", "--no-upper", "--no-digits", "--no-special"},
          {"password", "--no-lower", "--no-upper", "--no-digits", "--special", ""}}) {
        const auto r = RunCliWith(args);
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Out, "Не вибрані символи\n");
    }
}

// The estimate of the password drawn, and the exact entropy of the draw: each position draws one of
// the allowed classes evenly, then a character of it.
TEST(CliPassword, StrengthAddsTheEstimateAndTheDrawsEntropy)
{
    const struct
    {
        std::vector<std::string> Args;
        std::string Entropy;
    } cases[] = {
        {{"password", "--strength"},
         "Ентропія генератора: 43 біт, слабкий"}, // 7 × (log2 3 + (log2 10 + log2 52 + log2 26) / 3)
        {{"password", "--strength", "--length", "20", "--no-special"}, "Ентропія генератора: 110 біт, дуже надійний"},
        {{"password", "--strength", "--no-lower", "--no-upper", "--no-digits", "--special", "aab"},
         "Ентропія генератора: 6 біт, дуже слабкий"}, // 7 × 0.918: a is drawn twice as often as b
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        const std::vector<std::string> lines = LinesOf(r.Out);
        ASSERT_EQ(lines.size(), 3u) << r.Out;
        EXPECT_EQ(lines[1].rfind("Оцінка: ", 0), 0u) << r.Out;
        EXPECT_EQ(lines[2], c.Entropy);
    }
    // A seeded draw is as uncertain as its seed only; no class chosen has nothing to estimate.
    EXPECT_EQ(RunCliWith({"password", "--seed", "0", "--strength"}).Out,
              "0!61Lb2\nОцінка: 36 біт, підбір: офлайн ≈ 9 с, онлайн > 100 р., дуже слабкий\n");
    const auto none = RunCliWith({"password", "--strength", "--no-lower", "--no-upper", "--no-digits", "--no-special"});
    EXPECT_EQ(none.Out, "Не вибрані символи\n");
    EXPECT_EQ(none.Status, 1);
}

bool HasAny(const std::string& Text, const char* Chars)
{
    return Text.find_first_of(Chars) != std::string::npos;
}

// The generator's options: N passwords one a line, with none of the left-out characters, every class
// present; seeded, the same each time.
TEST(CliPassword, OptionsShapeEveryPassword)
{
    const std::vector<std::string> args = {"password",      "--seed",    "9",   "--length", "8",  "--exclude-similar",
                                           "--every-class", "--exclude", "xyz", "--count",  "200"};
    const auto r = RunCliWith(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(RunCliWith(args).Out, r.Out);
    const std::vector<std::string> lines = LinesOf(r.Out);
    ASSERT_EQ(lines.size(), 200u);
    for (const std::string& p : lines) {
        ASSERT_EQ(p.size(), 8u) << p;
        EXPECT_FALSE(HasAny(p, "0Oo1lI|5S2Z8Bxyz")) << p;
        EXPECT_TRUE(HasAny(p, "abcdefghijkmnpqrstuvw") && HasAny(p, "ACDEFGHJKLMNPQRTUVWXY") && HasAny(p, "34679") &&
                    HasAny(p, ":-)(+!<>/?\\&$[*]@%;'.,\"~_"))
            << p;
    }
}

// The entropy line follows the draw in use: uniform over the 75 characters left, or over the passwords
// that have every class.
TEST(CliPassword, OptionsEntropyFollowsTheDraw)
{
    const struct
    {
        std::vector<std::string> Args;
        std::size_t Lines;
        std::string Entropy;
    } cases[] = {
        {{"password", "--strength", "--exclude-similar"},
         3,
         "Ентропія генератора: 43 біт, слабкий"}, // 7 × log2 75 = 43.6
        {{"password", "--strength", "--exclude-similar", "--every-class", "--length", "8", "--count", "2"},
         5,
         "Ентропія генератора: 48 біт, слабкий"}, // log2 of 75^8 less those missing a class (48.27)
        {{"password", "--strength", "--length", "12", "--exclude", "abc"},
         3,
         "Ентропія генератора: 76 біт, надійний"}, // 12 × log2 85
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        const std::vector<std::string> lines = LinesOf(r.Out);
        ASSERT_EQ(lines.size(), c.Lines) << r.Out;
        EXPECT_EQ(lines[1].rfind("Оцінка: ", 0), 0u) << r.Out;
        EXPECT_EQ(lines.back(), c.Entropy);
    }
}

TEST(CliPassword, ImpossibleOptionsAreUsageErrors)
{
    const struct
    {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"password", "--every-class", "--exclude", "0123456789"},
         "vexilock-cli: Кожен клас хоча б раз: у класі «цифри» не залишилося символів\n"},
        {{"password", "--no-upper", "--no-digits", "--no-special", "--exclude", "abcdefghijklmnopqrstuvwxyz"},
         "vexilock-cli: Не залишилося жодного символу для пароля\n"},
        {{"password", "--no-lower", "--no-upper", "--no-digits", "--no-special", "--count", "2"},
         "vexilock-cli: Не вибрані символи\n"},
        {{"password", "--count", "0"}, "--count: Value 0 not in range 1 to 1000\n"},
        {{"password", "--count", "1001"}, "--count: Value 1001 not in range 1 to 1000\n"},
        {{"password", "--exclude", "中"}, ""},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Args.back();
        EXPECT_TRUE(r.Out.empty()) << r.Out;
        if (!c.Err.empty()) {
            EXPECT_EQ(r.Err.substr(0, r.Err.find('\n') + 1), c.Err);
        }
    }
}

// --strength-of - rates the first line of standard input (UTF-8, as Windows-1251) and draws nothing.
TEST(CliPassword, StrengthOfRatesOneLineOfStandardInput)
{
    const struct
    {
        const char* Name;
        std::string Input;
        int Status;
        std::string Out;
    } cases[] = {
        {"common Ukrainian", "пароль\n", 0, "Оцінка: 0 біт, підбір: офлайн < 1 с, онлайн < 1 с, дуже слабкий\n"},
        {"only the first line, CR LF", "password\r\nq7#Vx!2mLz@9Rw$kT4\n", 0,
         "Оцінка: 0 біт, підбір: офлайн < 1 с, онлайн < 1 с, дуже слабкий\n"},
        {"no line break", "q7#Vx!2mLz@9Rw$kT4", 0,
         "Оцінка: 111 біт, підбір: офлайн > 100 р., онлайн > 100 р., дуже надійний\n"},
        {"empty input", "", 2, ""},
        {"outside Windows-1251", "日本\n", 2, ""},
    };
    for (const auto& c : cases) {
        const auto r = RunCliWith({"password", "--strength-of", "-"}, c.Input);
        EXPECT_EQ(r.Status, c.Status) << c.Name << ": " << r.Err;
        EXPECT_EQ(r.Out, c.Out) << c.Name;
    }
    const auto argument = RunCliWith({"password", "--strength-of", "secret"});
    EXPECT_EQ(argument.Status, 2);
    EXPECT_NE(argument.Err.find("--strength-of takes -"), std::string::npos) << argument.Err;
}

TEST(CliPassword, UnseededDrawsGiveDifferentPasswordsOfTheAskedLength)
{
    const auto a = RunCliWith({"password", "--length", "50"});
    const auto b = RunCliWith({"password", "--length", "50"});
    EXPECT_EQ(a.Status, 0);
    EXPECT_EQ(a.Out.size(), 51u);
    EXPECT_NE(a.Out, b.Out); // two equal 50-character draws would take 2^200 tries
}

} // namespace
