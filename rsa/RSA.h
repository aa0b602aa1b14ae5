#pragma once
// TRSA: textbook RSA key pairs of 512, 1024 or 2048 bits, their key texts, and the encryption of
// texts in padded blocks, all written in the Base64 variant. Every failure sets the status text,
// fires OnStatusUpdate and then raises.
#include "common/Exception.h"
#include "common/Progress.h"
#include "common/SecureWipe.h"
#include "rsa/BigNumber.h"

#include <functional>
#include <string>
#include <string_view>

enum TKeyBits { kb0512, kb1024, kb2048 };
enum TSymKeyLength { sk64, sk128, sk192, sk256 };

class ENoKeyLoaded : public Exception
{
public:
    using Exception::Exception;
};

class EInvalidKey : public Exception
{
public:
    using Exception::Exception;
};

// What a key text that cannot be a key of the chosen size is told (EInvalidKey).
inline constexpr const char* kPublicKeyIncorrectLength = "Public key has incorrect length";
inline constexpr const char* kPrivateKeyIncorrectLength = "Private key has incorrect length";
// What a key that decodes but would not protect or would not round-trip is told (EInvalidKey).
inline constexpr const char* kPublicExponentUnsafe = "Public key not safe: the exponent must be odd and at least 3";
inline constexpr const char* kPublicModulusUnsafe =
    "Public key not safe: the modulus must be odd and as long as the key size";
// A prime modulus gives away phi(N) = N - 1, from which anyone finds the private exponent.
inline constexpr const char* kPublicModulusPrime = "Public key not safe: the modulus must not be a prime";
inline constexpr const char* kPrivateModulusUnsafe =
    "Private key not safe: the modulus must be odd and as long as the key size";
inline constexpr const char* kPrivateExponentUnsafe =
    "Private key not safe: the exponent must be above 0 and below the modulus";

class TRSA
{
public:
    using TNotifyEvent = std::function<void(TRSA& Sender)>;

    TRSA();
    ~TRSA(); // wipes the key numbers and the private key text
    TRSA(const TRSA&) = delete;
    TRSA& operator=(const TRSA&) = delete;

    TKeyBits KeyBits() const;
    void SetKeyBits(TKeyBits Value);
    int KeyDigits() const; // K: 16, 32 or 64; 0 until KeyBits is first set

    // The setters parse and load a key text (EInvalidKey or EConvertError on failure).
    const std::string& PublicKey() const;
    void SetPublicKey(std::string_view Text);
    const std::string& PrivateKey() const;
    void SetPrivateKey(std::string_view Text);
    bool PublicKeyLoaded() const;
    bool PrivateKeyLoaded() const;

    const std::string& Signature() const;
    void SetSignature(const std::string& Text);

    const std::string& Status() const;
    void SetStatus(const std::string& Value); // accepted and ignored

    TSymKeyLength SymKeyLength() const;
    void SetSymKeyLength(TSymKeyLength Value);

    TNotifyEvent OnStatusUpdate; // fired after each status change, before any raise
    // Called during GenerateKeys (with the candidates tested), EncryptText and DecryptText (with
    // the bytes done) on its interval, a time budget rather than per step.
    TProgressCallback OnProgress;

    // Each seed supplies at least K / 2 words; both are mixed into the prime search's start values.
    void GenerateKeys(const TBigNumber& Seed1, const TBigNumber& Seed2);
    void EncryptText(const std::string& Plain, std::string& Cipher);
    void DecryptText(const std::string& Cipher, std::string& Plain);
    void DoStatusUpdate();

private:
    // The texts one key setter reports with.
    struct TKeyMessages
    {
        const char* NotValid;
        const char* IncorrectLength;
        const char* LoadedOk;
    };
    // Why the two numbers of a decoded key must not be used, or null when they may.
    using TKeyCheck = const char* (*)(const TBigNumber& First, const TBigNumber& Second, int KeyDigits);

    void ChangeStatus(const char* Text);
    // Sets the status text (StatusText, or else Message), fires OnStatusUpdate, then raises.
    template <class TError>
    [[noreturn]] void Fail(const char* Message, const char* StatusText = nullptr);
    TSecretBytes DecodeOrFail(std::string_view Text, const char* Message);
    void LoadKey(std::string_view Text, TBigNumber& First, TBigNumber& Second, bool& Loaded, std::string& KeyText,
                 const TKeyMessages& Messages, TKeyCheck Unsafe);

    TKeyBits m_keyBits = kb0512;
    TSymKeyLength m_symKeyLength = sk64;
    int m_keyDigits = 0;
    std::string m_publicKey;
    std::string m_privateKey;
    std::string m_status;
    std::string m_signature;
    TBigNumber m_e{};
    TBigNumber m_n{};
    TBigNumber m_d{};
    TBigNumber m_signatureValue{};
    bool m_publicKeyLoaded = false;
    bool m_privateKeyLoaded = false;
    bool m_signatureLoaded = false;
};
