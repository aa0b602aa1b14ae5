// DecryptFile of Blowfish and Rijndael on any file, under a key, chaining mode and IV drawn from the
// input. Input: a settings byte (bit 0 the cipher, bits 1-2 the mode, bits 3-4 the Rijndael key size,
// bit 5 whether an IV is loaded), a key length byte, the key, the IV when loaded, then the file.
// Only the component's own key and file errors may come out, each for its reason; a decryption is
// never longer than its input, and one that succeeds encrypts back to the very input.
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"
#include "fuzz/FuzzSupport.h"

#include <array>
#include <cstring>
#include <typeinfo>

namespace {

struct TSettings
{
    unsigned Mode;
    unsigned KeySize;
    bool LoadIV;
    std::string_view Key;
    std::string_view IV;
};

const TScratchDir& Scratch()
{
    static const TScratchDir dir;
    return dir;
}

template <class TComponent>
void Configure(TComponent& Component, const TSettings& Settings)
{
    using TMode = decltype(Component.CipherMode());
    Component.SetCipherMode(static_cast<TMode>(Settings.Mode));
    if constexpr (requires { Component.SetKeySize(Rijndael::Small128); })
        Component.SetKeySize(static_cast<Rijndael::TKeySize>(Settings.KeySize % 3));
    if (Settings.LoadIV) {
        std::array<std::uint8_t, TComponent::kBlockSize> iv{};
        std::memcpy(iv.data(), Settings.IV.data(), Settings.IV.size());
        Component.SetIV(iv);
    }
}

bool Is(const Exception& Error, const char* Message)
{
    return std::strcmp(Error.what(), Message) == 0;
}

template <class TComponent, class TCipher>
void FuzzDecrypt(const TSettings& Settings, std::string_view File, std::size_t MaxKeyLength,
                 const char* KeyLengthMessage)
{
    using TKeyError = typename TCipher::TKeyError;
    using TFileError = typename TCipher::TFileError;
    constexpr std::size_t block = TCipher::kBlockSize;
    const Ciphers::TCipherMessages& messages = TCipher::kMessages;

    TComponent cipher;
    Configure(cipher, Settings);
    const bool keyValid = !Settings.Key.empty() && Settings.Key.size() <= MaxKeyLength;
    try {
        cipher.SetKeyText(Settings.Key);
        Check(keyValid, "a key of a wrong length accepted");
    } catch (const TKeyError& e) {
        Check(!keyValid && Is(e, KeyLengthMessage), "a valid key refused, or the wrong message");
    }

    const std::string input = Scratch().Write("input", File);
    const std::string output = Scratch().Path("output");
    std::filesystem::remove(output);
    const bool wholeBlocks = !File.empty() && File.size() % block == 0;
    try {
        cipher.DecryptFile(input, output);
    } catch (const TKeyError& e) {
        const bool ivMissing = Settings.Mode != 0 && !Settings.LoadIV;
        Check(keyValid ? ivMissing && Is(e, messages.IVNotSet) : Is(e, messages.KeyNotSet),
              "a key error without its reason");
        Check(!std::filesystem::exists(output), "a key error after the output was created");
        return;
    } catch (const TFileError& e) {
        Check(keyValid, "a file error before the key check");
        if (Is(e, messages.NotWholeBlocks))
            Check(!wholeBlocks, "whole blocks refused as not whole");
        else
            Check(wholeBlocks && Is(e, messages.WrongKeyOrDamaged), "a file error without its reason");
        Check(!std::filesystem::exists(output), "a failed decryption left an output");
        return;
    }
    Check(keyValid && wholeBlocks, "a decryption without a key or of partial blocks succeeded");
    const std::string plain = TScratchDir::Read(output);
    Check(plain.size() < File.size() && plain.size() + block >= File.size(), "plain length outside the last block");

    TComponent again;
    Configure(again, Settings);
    again.SetKeyText(Settings.Key);
    const std::string reencrypted = Scratch().Path("reencrypted");
    again.EncryptFile(output, reencrypted);
    Check(TScratchDir::Read(reencrypted) == File, "a successful decryption does not encrypt back to its input");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TInputReader input(AsText(Data, Size));
    const std::uint8_t bits = input.Byte();
    const bool rijndael = bits & 1;
    TSettings settings{};
    settings.Mode = (bits >> 1) & 3;
    settings.KeySize = (bits >> 3) & 3;
    settings.LoadIV = bits & 0x20;
    settings.Key = input.Bytes(input.Byte());
    if (settings.LoadIV)
        settings.IV =
            input.Bytes(rijndael ? Rijndael::TRijndaelCipher::kBlockSize : Blowfish::TBlowfishCipher::kBlockSize);
    if (rijndael)
        FuzzDecrypt<Rijndael::TRijndael, Rijndael::TRijndaelCipher>(settings, input.Rest(), Rijndael::kMaxKeyLength,
                                                                    Rijndael::kKeyLengthMessage);
    else
        FuzzDecrypt<Blowfish::TBlowfish, Blowfish::TBlowfishCipher>(settings, input.Rest(), Blowfish::kMaxKeyLength,
                                                                    Blowfish::kKeyLengthMessage);
    return 0;
}
