// OpenSslCommand.cpp: the openssl enc command lines for the ECB files of Rijndael and Blowfish.
#include "ciphers/OpenSslCommand.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace Ciphers {

namespace {

// openssl enc -bf-ecb makes every -K value 16 bytes long.
constexpr std::size_t kOpenSslBlowfishKeyLength = 16;

// Lower-case hex, as openssl prints keys with -P.
std::string Hex(std::span<const std::uint8_t> Bytes)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : Bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

bool IsPlainShellCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_-+=./,:@%").find(c) != std::string_view::npos;
}

std::string DecryptLine(std::string_view Cipher, std::string_view Key, std::string_view Input, std::string_view Output)
{
    return "openssl enc -d " + std::string(Cipher) + " -K " + std::string(Key) + " -in " + ShellWord(Input) + " -out " +
           ShellWord(Output);
}

} // namespace

std::string ShellWord(std::string_view Word)
{
    if (!Word.empty() && std::ranges::all_of(Word, IsPlainShellCharacter))
        return std::string(Word);
    std::string quoted = "'";
    for (const char c : Word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace Ciphers

namespace Rijndael {

Ciphers::TOpenSslCommand OpenSslCommand(std::string_view KeyText, TKeySize Size, std::string_view Input,
                                        std::string_view Output)
{
    const TFoldedKey key = FoldKeyText(KeyText, Size);
    const std::string cipher = "-aes-" + std::to_string(key.Length * 8) + "-ecb";
    return {.Line = Ciphers::DecryptLine(cipher, Ciphers::Hex({key.Bytes.data(), key.Length}), Input, Output)};
}

} // namespace Rijndael

namespace Blowfish {

Ciphers::TOpenSslCommand OpenSslCommand(std::string_view KeyText, std::string_view Input, std::string_view Output)
{
    CheckKeyLength(KeyText);
    TScheduledKey stream;
    ScheduledKeyBytes(reinterpret_cast<const std::uint8_t*>(KeyText.data()), KeyText.size(), stream);
    // A 16-byte key is read round and round too, so a stream that repeats every 16 bytes is its stream.
    constexpr std::size_t n = Ciphers::kOpenSslBlowfishKeyLength;
    const bool repeats = std::equal(stream.begin() + n, stream.end(), stream.begin());
    Ciphers::TOpenSslCommand command;
    if (repeats)
        command.Line = Ciphers::DecryptLine("-bf-ecb -provider legacy -provider default",
                                            Ciphers::Hex({stream.data(), n}), Input, Output);
    else
        command.Refusal = Ciphers::kBlowfishKeyNotForOpenSsl;
    SecureWipe(stream.data(), stream.size());
    return command;
}

} // namespace Blowfish
