// PasswordCommand.cpp: `vexilock-cli password`.
#include "cli/Cli.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "passwords/GeneratorOptions.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/StrengthEstimate.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

namespace {

struct TPasswordOptions
{
    int Length = 7;
    bool NoLower = false, NoUpper = false, NoDigits = false, NoSpecial = false;
    std::string Special{kDefaultSpecialChars};
    std::optional<std::uint32_t> Seed;
    bool Strength = false;
    bool ExcludeSimilar = false, EveryClass = false;
    std::string Exclude;
    int Count = 1;
    std::optional<std::string> StrengthOf;
};

// With any of the generator's options: the passwords one a line, each drawn uniformly from the alphabet.
int RunPasswordOptions(const TPasswordOptions& Options, const TGeneratorOptions& Generator, const std::string& Special,
                       const TDraw& Draw, const TCliContext& Io)
{
    const TGeneratorSettings settings{!Options.NoLower,   !Options.NoUpper, !Options.NoDigits,
                                      !Options.NoSpecial, Special,          Options.Length};
    if (const auto problem = OptionsProblem(settings, Generator))
        throw TUsageError(*problem);
    for (const TSecretBytes& password : GeneratePasswords(settings, Generator, Draw)) {
        Io.Out << Cp1251ToUtf8(password) << '\n';
        if (Options.Strength)
            Io.Out << StrengthText(EstimateStrength(password)) << '\n';
    }
    if (Options.Strength && !Options.Seed)
        Io.Out << GeneratorEntropyText(OptionsEntropy(settings, Generator)) << '\n';
    return kExitOk;
}

// --strength-of -: the estimate of one line of standard input, with nothing drawn.
int RunStrengthOf(const std::string& Source, const TCliContext& Io)
{
    if (Source != "-")
        throw TUsageError("--strength-of takes - (the password is read from standard input, never an argument)");
    const TSecretBytes password = SecretArgumentToCp1251(PasswordLine(Io.InFd), "standard input");
    Io.Out << StrengthText(EstimateStrength(password)) << '\n';
    return kExitOk;
}

int RunPassword(const TPasswordOptions& Options, const TCliContext& Io)
{
    if (Options.StrengthOf)
        return RunStrengthOf(*Options.StrengthOf, Io);
    const std::string special = ArgumentToCp1251(Options.Special, "--special");
    if (Options.Seed)
        RandSeed = *Options.Seed;
    const TDraw draw = Options.Seed ? TDraw(SharedGeneratorDraw) : TDraw(SystemDraw);
    const TGeneratorOptions generatorOptions{Options.ExcludeSimilar, Options.EveryClass,
                                             ArgumentToCp1251(Options.Exclude, "--exclude"), Options.Count};
    if (UsesUniformDraw(generatorOptions))
        return RunPasswordOptions(Options, generatorOptions, special, draw, Io);
    // As the window does: an empty special set cannot be drawn from, so it counts as not chosen.
    const bool useSpecial = !Options.NoSpecial && !special.empty();
    const bool anyClass = !Options.NoLower || !Options.NoUpper || !Options.NoDigits || useSpecial;
    const std::string password = GeneratePassword(!Options.NoLower, !Options.NoUpper, !Options.NoDigits, useSpecial,
                                                  special, static_cast<std::int8_t>(Options.Length), draw);
    Io.Out << Cp1251ToUtf8(password) << '\n';
    if (!anyClass)
        return kExitFailed;
    if (Options.Strength) {
        Io.Out << StrengthText(EstimateStrength(password)) << '\n';
        // A seeded draw is only as uncertain as its seed: the formula would promise too much.
        if (!Options.Seed)
            Io.Out << GeneratorEntropyText(GeneratorEntropy(!Options.NoLower, !Options.NoUpper, !Options.NoDigits,
                                                            useSpecial, special, Options.Length))
                   << '\n';
    }
    return kExitOk;
}

} // namespace

void AddPasswordCommand(CLI::App& App, const TCliContext& Io, int& Status)
{
    auto options = std::make_shared<TPasswordOptions>();
    CLI::App* cmd = App.add_subcommand("password", "Generate a password and print it.");
    cmd->add_option("--length", options->Length, "Number of characters")
        ->check(CLI::Range(5, 50))
        ->capture_default_str();
    cmd->add_flag("--no-lower", options->NoLower, "No lower-case letters a-z");
    cmd->add_flag("--no-upper", options->NoUpper, "No upper-case letters A-Z");
    cmd->add_flag("--no-digits", options->NoDigits, "No digits 0-9");
    cmd->add_flag("--no-special", options->NoSpecial, "No special characters");
    cmd->add_option("--special", options->Special, "The special characters to draw from")->capture_default_str();
    cmd->add_option("--seed", options->Seed,
                    "Draw from the reproducible shared generator seeded with N (for tests, never for real passwords)")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{4294967295}));
    cmd->add_flag("--strength", options->Strength,
                  "Also print the strength estimate and, without --seed, the exact entropy of the draw");
    cmd->add_flag("--exclude-similar", options->ExcludeSimilar,
                  "Leave out look-alike characters: 0 O o 1 l I | 5 S 2 Z 8 B");
    cmd->add_flag("--every-class", options->EveryClass, "Every chosen class at least once");
    cmd->add_option("--exclude", options->Exclude, "Characters never to draw");
    cmd->add_option("--count", options->Count, "Number of passwords, one a line")->check(CLI::Range(1, 1000));
    cmd->add_option("--strength-of", options->StrengthOf,
                    "Print the strength estimate of one line read from standard input (give -) instead of drawing");
    cmd->callback([options, &Io, &Status] { Status = RunPassword(*options, Io); });
}
