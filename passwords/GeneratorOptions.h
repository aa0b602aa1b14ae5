#pragma once
// Opt-in options of the password generator: no look-alikes, every chosen class at least once, given
// characters left out, several passwords. While any of them is on, every position is drawn uniformly
// from the chosen alphabet (the plain generator's class-first draw favours the characters of small
// classes); with none on, the plain generator's draw is used unchanged. Texts are Windows-1251 bytes;
// messages are UTF-8.
#include "common/SecureWipe.h"
#include "passwords/PasswordGenerator.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Characters that are easy to mistake for one another when read or typed: KeePassXC's set.
inline constexpr std::string_view kSimilarChars = "0Oo1lI|5S2Z8B";

// The main window's settings: the classes, the special characters and the length.
struct TGeneratorSettings
{
    bool Lower = true, Upper = true, Digits = true, Special = true;
    std::string SpecialChars{kDefaultSpecialChars};
    int Length = 7;
};

struct TGeneratorOptions
{
    bool ExcludeSimilar = false;
    bool EveryClass = false;
    std::string Exclude; // characters never drawn
    int Count = 1;       // passwords per request
};

// True when the draw is uniform over the alphabet: any option is on (more than one password counts).
[[nodiscard]] bool UsesUniformDraw(const TGeneratorOptions& Options);

// The chosen classes (lower, upper, digits, special; in that order, the empty ones left out) after
// the options removed characters; each holds distinct characters, and no character is in two.
[[nodiscard]] std::vector<std::string> ChosenClasses(const TGeneratorSettings& Settings,
                                                     const TGeneratorOptions& Options);

// Why the request cannot be drawn (UTF-8), or none when it can.
[[nodiscard]] std::optional<std::string> OptionsProblem(const TGeneratorSettings& Settings,
                                                        const TGeneratorOptions& Options);

// Options.Count passwords (without options, the plain generator's one); the request must have no
// OptionsProblem. With EveryClass, a password that misses a class is drawn again whole, so every
// password that has all classes is equally likely.
[[nodiscard]] std::vector<TSecretBytes> GeneratePasswords(const TGeneratorSettings& Settings,
                                                          const TGeneratorOptions& Options, const TDraw& Draw);

// The exact entropy in bits of one password of GeneratePasswords: the plain generator's figure
// without options; Length * log2(alphabet) for a uniform draw; with EveryClass, log2 of the number of
// passwords that have every class. Zero when the request cannot be drawn.
[[nodiscard]] double OptionsEntropy(const TGeneratorSettings& Settings, const TGeneratorOptions& Options);
