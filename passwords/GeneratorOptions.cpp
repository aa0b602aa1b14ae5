// GeneratorOptions.cpp: the chosen alphabet, the uniform draw with its rejections, and its entropy.
#include "passwords/GeneratorOptions.h"

#include "passwords/StrengthEstimate.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// A class as chosen, before the check that it kept any character.
struct TNamedClass
{
    const char* Name; // UTF-8, for messages
    std::string Chars;
};

// Below this share of draws that have every class, a request would spin on rejections for too long.
constexpr double kLeastAcceptance = 1e-4;

std::vector<TNamedClass> NamedClasses(const TGeneratorSettings& Settings, const TGeneratorOptions& Options)
{
    std::array<bool, 256> taken{}; // left out, or already in a class
    const auto takeAll = [&taken](std::string_view Chars) {
        for (const char c : Chars)
            taken[static_cast<unsigned char>(c)] = true;
    };
    if (Options.ExcludeSimilar)
        takeAll(kSimilarChars);
    takeAll(Options.Exclude);
    const auto collect = [&taken](std::string_view Chars) {
        std::string kept;
        for (const char c : Chars)
            if (!std::exchange(taken[static_cast<unsigned char>(c)], true))
                kept += c;
        return kept;
    };
    std::vector<TNamedClass> classes;
    if (Settings.Lower)
        classes.push_back({"малі літери", collect("abcdefghijklmnopqrstuvwxyz")});
    if (Settings.Upper)
        classes.push_back({"великі літери", collect("ABCDEFGHIJKLMNOPQRSTUVWXYZ")});
    if (Settings.Digits)
        classes.push_back({"цифри", collect("0123456789")});
    // As the plain generator: an empty special set cannot be drawn from, so it counts as not chosen.
    if (Settings.Special && !Settings.SpecialChars.empty())
        classes.push_back({"спецсимволи", collect(Settings.SpecialChars)});
    return classes;
}

std::size_t AlphabetSize(const std::vector<std::string>& Classes)
{
    std::size_t size = 0;
    for (const std::string& chars : Classes)
        size += chars.size();
    return size;
}

// The share of uniform draws of Length characters that have a character of every class: inclusion and
// exclusion over the sets of classes a draw misses, each term (1 - missed/size)^Length.
double EveryClassShare(const std::vector<std::string>& Classes, int Length)
{
    const double size = static_cast<double>(AlphabetSize(Classes));
    long double share = 0;
    for (unsigned missed = 0; missed < (1u << Classes.size()); ++missed) {
        std::size_t missedChars = 0;
        int sign = 1;
        for (std::size_t i = 0; i < Classes.size(); ++i)
            if (missed >> i & 1u) {
                missedChars += Classes[i].size();
                sign = -sign;
            }
        share += sign * std::pow(1.0L - static_cast<long double>(missedChars) / size, Length);
    }
    return static_cast<double>(share);
}

bool HasEveryClass(std::string_view Password, const std::vector<std::string>& Classes)
{
    for (const std::string& chars : Classes)
        if (Password.find_first_of(chars) == std::string_view::npos)
            return false;
    return true;
}

TSecretBytes DrawUniform(const std::string& Alphabet, int Length, const TDraw& Draw)
{
    TSecretBytes password;
    password.reserve(static_cast<std::size_t>(Length));
    for (int i = 0; i < Length; ++i)
        password += Alphabet[Draw(static_cast<std::uint32_t>(Alphabet.size()))];
    return password;
}

} // namespace

bool UsesUniformDraw(const TGeneratorOptions& Options)
{
    return Options.ExcludeSimilar || Options.EveryClass || !Options.Exclude.empty() || Options.Count > 1;
}

std::vector<std::string> ChosenClasses(const TGeneratorSettings& Settings, const TGeneratorOptions& Options)
{
    std::vector<std::string> classes;
    for (TNamedClass& named : NamedClasses(Settings, Options))
        if (!named.Chars.empty())
            classes.push_back(std::move(named.Chars));
    return classes;
}

std::optional<std::string> OptionsProblem(const TGeneratorSettings& Settings, const TGeneratorOptions& Options)
{
    if (Options.Count < 1)
        return "Кількість паролів має бути не менше 1";
    if (!UsesUniformDraw(Options))
        return std::nullopt; // the plain generator answers every setting itself
    const std::vector<TNamedClass> named = NamedClasses(Settings, Options);
    if (named.empty())
        return std::string(kNoClassChosen);
    if (Options.EveryClass) {
        for (const TNamedClass& c : named)
            if (c.Chars.empty())
                return std::string("Кожен клас хоча б раз: у класі «") + c.Name + "» не залишилося символів";
        if (Settings.Length < static_cast<int>(named.size()))
            return "Кожен клас хоча б раз: довжина " + std::to_string(Settings.Length) +
                   " менша за кількість класів (" + std::to_string(named.size()) + ")";
        if (EveryClassShare(ChosenClasses(Settings, Options), Settings.Length) < kLeastAcceptance)
            return "Кожен клас хоча б раз: такі паролі надто рідкісні серед усіх, збільште довжину або залиште "
                   "більше символів";
    }
    if (ChosenClasses(Settings, Options).empty())
        return "Не залишилося жодного символу для пароля";
    return std::nullopt;
}

std::vector<TSecretBytes> GeneratePasswords(const TGeneratorSettings& Settings, const TGeneratorOptions& Options,
                                            const TDraw& Draw)
{
    std::vector<TSecretBytes> passwords;
    if (!UsesUniformDraw(Options)) {
        std::string plain = GeneratePassword(Settings.Lower, Settings.Upper, Settings.Digits, Settings.Special,
                                             Settings.SpecialChars, static_cast<std::int8_t>(Settings.Length), Draw);
        passwords.emplace_back(plain);
        SecureWipe(plain.data(), plain.size());
        return passwords;
    }
    const std::vector<std::string> classes = ChosenClasses(Settings, Options);
    std::string alphabet;
    for (const std::string& chars : classes)
        alphabet += chars;
    passwords.reserve(static_cast<std::size_t>(Options.Count));
    for (int i = 0; i < Options.Count; ++i) {
        TSecretBytes password = DrawUniform(alphabet, Settings.Length, Draw);
        while (Options.EveryClass && !HasEveryClass(password, classes))
            password = DrawUniform(alphabet, Settings.Length, Draw);
        passwords.push_back(std::move(password));
    }
    return passwords;
}

double OptionsEntropy(const TGeneratorSettings& Settings, const TGeneratorOptions& Options)
{
    if (OptionsProblem(Settings, Options))
        return 0;
    if (!UsesUniformDraw(Options))
        return GeneratorEntropy(Settings.Lower, Settings.Upper, Settings.Digits, Settings.Special,
                                Settings.SpecialChars, Settings.Length);
    const std::vector<std::string> classes = ChosenClasses(Settings, Options);
    const double uniform = Settings.Length * std::log2(static_cast<double>(AlphabetSize(classes)));
    return Options.EveryClass ? uniform + std::log2(EveryClassShare(classes, Settings.Length)) : uniform;
}
