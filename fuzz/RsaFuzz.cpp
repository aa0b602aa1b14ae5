// TRSA's text inputs against a fixed 512-bit key pair: the public and private key setters, the
// signature setter and DecryptText. The first input byte chooses the setter, the rest is its text.
// Each raises only its documented types and messages, after setting the matching status; what it
// accepts it keeps, and every text DecryptText accepts encrypts and decrypts back to the same plain text.
#include "common/Random.h"
#include "fuzz/FuzzSupport.h"
#include "rsa/Base64.h"
#include "rsa/RSA.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <typeinfo>

namespace {

struct TKeyPair
{
    std::string Public, Private;
};

// Generated once per process from a fixed time of day and fixed seeds, so every run fuzzes one key.
const TKeyPair& FixedKeys()
{
    static const TKeyPair keys = [] {
        SetTimeOfDayClock([] { return std::uint32_t{43200000}; });
        TBigNumber seed1{}, seed2{};
        for (std::size_t i = 0; i < seed1.size(); ++i) {
            seed1[i] = static_cast<std::uint32_t>(i) * 0x9E3779B9u;
            seed2[i] = static_cast<std::uint32_t>(i + 1) * 0x7F4A7C15u;
        }
        TRSA rsa;
        rsa.SetKeyBits(kb0512);
        rsa.GenerateKeys(seed1, seed2);
        SetTimeOfDayClock(nullptr);
        return TKeyPair{rsa.PublicKey(), rsa.PrivateKey()};
    }();
    return keys;
}

struct TLoaded
{
    TLoaded()
    {
        Rsa.SetKeyBits(kb0512);
        Rsa.SetPublicKey(FixedKeys().Public);
        Rsa.SetPrivateKey(FixedKeys().Private);
    }
    TRSA Rsa;
};

struct TExpectedFailure
{
    const std::type_info& Type;
    const char* Message;
    const char* Status;
};

// Runs Action; when it raises, the exception must be one of Allowed with its status already set and
// announced. Returns whether Action completed.
bool Completes(TRSA& Rsa, const std::function<void()>& Action, std::initializer_list<TExpectedFailure> Allowed)
{
    std::string announced;
    Rsa.OnStatusUpdate = [&](TRSA& Sender) { announced = Sender.Status(); };
    try {
        Action();
        Rsa.OnStatusUpdate = nullptr;
        return true;
    } catch (const Exception& e) {
        Rsa.OnStatusUpdate = nullptr;
        for (const TExpectedFailure& expected : Allowed) {
            if (typeid(e) == expected.Type && std::strcmp(e.what(), expected.Message) == 0) {
                Check(Rsa.Status() == expected.Status, "status text does not match the failure");
                Check(announced == expected.Status, "failure not announced through OnStatusUpdate");
                return false;
            }
        }
        std::fprintf(stderr, "unexpected %s: %s\n", typeid(e).name(), e.what());
        Check(false, "an exception type or message outside the documented ones");
    }
    return false;
}

// After a key of the right shape, both directions must still run to an answer or a documented refusal.
void UseKeys(TRSA& Rsa)
{
    std::string cipher, plain;
    if (Rsa.PublicKeyLoaded())
        Completes(Rsa, [&] { Rsa.EncryptText("fuzz", cipher); }, {});
    if (Rsa.PrivateKeyLoaded() && !cipher.empty())
        Completes(Rsa, [&] { Rsa.DecryptText(cipher, plain); },
                  {{typeid(EConvertError), "Decryption failed: wrong key or damaged text",
                    "Decryption failed: wrong key or damaged text"}});
}

void FuzzKeySetter(const std::string& Text, bool Public)
{
    TLoaded loaded;
    TRSA& rsa = loaded.Rsa;
    const char* notValid = Public ? "Public key not valid" : "Private key not valid";
    const char* incorrectLength = Public ? kPublicKeyIncorrectLength : kPrivateKeyIncorrectLength;
    const char* unsafeExponent = Public ? kPublicExponentUnsafe : kPrivateExponentUnsafe;
    const char* unsafeModulus = Public ? kPublicModulusUnsafe : kPrivateModulusUnsafe;
    const char* primeModulus = Public ? kPublicModulusPrime : unsafeModulus; // only a public key is tested for it
    const bool accepted = Completes(rsa, [&] { Public ? rsa.SetPublicKey(Text) : rsa.SetPrivateKey(Text); },
                                    {{typeid(EInvalidKey), notValid, notValid},
                                     {typeid(EConvertError), notValid, notValid},
                                     {typeid(EInvalidKey), incorrectLength, incorrectLength},
                                     {typeid(EInvalidKey), unsafeExponent, unsafeExponent},
                                     {typeid(EInvalidKey), unsafeModulus, unsafeModulus},
                                     {typeid(EInvalidKey), primeModulus, primeModulus}});
    Check(accepted == (Public ? rsa.PublicKeyLoaded() : rsa.PrivateKeyLoaded()),
          "loaded flag disagrees with the outcome");
    if (accepted) {
        Check((Public ? rsa.PublicKey() : rsa.PrivateKey()) == Text, "accepted key text not kept");
        const std::size_t colon = Text.find(':');
        Check(colon != std::string::npos, "key text without a colon accepted");
        Check(DecodeBase64(std::string_view(Text).substr(0, colon)).size() <= 64,
              "first part longer than 4K bytes accepted");
        Check(DecodeBase64(std::string_view(Text).substr(colon + 1)).size() == 64,
              "second part not of 4K bytes accepted");
    }
    UseKeys(rsa);
}

void FuzzSignature(const std::string& Text)
{
    TLoaded loaded;
    TRSA& rsa = loaded.Rsa;
    const bool accepted =
        Completes(rsa, [&] { rsa.SetSignature(Text); },
                  {{typeid(EConvertError), "Signature not valid", "Signature not valid"},
                   {typeid(EConvertError), "Signature has incorrect length", "Signature has incorrect length"}});
    if (accepted) {
        Check(rsa.Signature() == Text, "accepted signature text not kept");
        Check(DecodeBase64(Text).size() == 64, "signature not of 4K bytes accepted");
    }
}

void FuzzDecrypt(const std::string& Text)
{
    TLoaded loaded;
    TRSA& rsa = loaded.Rsa;
    std::string plain;
    const bool accepted = Completes(rsa, [&] { rsa.DecryptText(Text, plain); },
                                    {{typeid(EConvertError), "String not valid", "String not valid"},
                                     {typeid(EConvertError), "String has incorrect length", "String not valid"},
                                     {typeid(EConvertError), "Decryption failed: wrong key or damaged text",
                                      "Decryption failed: wrong key or damaged text"}});
    if (!accepted)
        return;
    const std::size_t blocks = DecodeBase64(Text).size() / 64;
    Check(plain.size() < blocks * 63 && plain.size() + 63 >= blocks * 63, "plain text length outside the last block");
    std::string cipher, again;
    rsa.EncryptText(plain, cipher);
    rsa.DecryptText(cipher, again);
    Check(again == plain, "decrypted text does not survive encryption and decryption");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FixedKeys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TInputReader input(AsText(Data, Size));
    const std::uint8_t selector = input.Byte();
    const std::string text(input.Rest());
    switch (selector % 4) {
    case 0: FuzzKeySetter(text, true); break;
    case 1: FuzzKeySetter(text, false); break;
    case 2: FuzzSignature(text); break;
    case 3: FuzzDecrypt(text); break;
    }
    return 0;
}
