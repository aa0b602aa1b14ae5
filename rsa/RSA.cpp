// RSA.cpp: TRSA: key generation, the key texts, and textbook RSA over padded blocks.
#include "rsa/RSA.h"

#include "common/Random.h"
#include "rsa/Base64.h"
#include "rsa/BigScratch.h"
#include "rsa/KeyText.h"
#include "rsa/PrimeFactory.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kDigits = NumberDigits;
constexpr TDigit kFirstExponent = 50001;

constexpr const char* kFindingFirstPrime = "Finding first random prime";
constexpr const char* kFindingSecondPrime = "Finding second random prime";
constexpr const char* kCalculatingKeys = "Calculating keys";
constexpr const char* kIdle = "Idle";
constexpr const char* kKeySizeNotSet = "Key size not set";
constexpr const char* kPublicKeyNotLoaded = "Public key not loaded";
constexpr const char* kPrivateKeyNotLoaded = "Private key not loaded";
constexpr const char* kStringNotValid = "String not valid";
constexpr const char* kStringIncorrectLength = "String has incorrect length";
constexpr const char* kDecryptionFailed = "Decryption failed: wrong key or damaged text";
constexpr const char* kSignatureNotValid = "Signature not valid";
constexpr const char* kSignatureIncorrectLength = "Signature has incorrect length";

struct TKeySize
{
    int Digits;
    const char* Status;
};
constexpr TKeySize kKeySizes[] = {
    {16, "TRSA using 512 bit key"},
    {32, "TRSA using 1024 bit key"},
    {64, "TRSA using 2048 bit key"},
};

using TNumber = TScratch<kDigits>;

void SetDigit(TDigit* a, TDigit value)
{
    BigAssignZero(a, kDigits);
    a[0] = value;
}

bool IsOne(const TDigit* a)
{
    return BigDigitCount(a, kDigits) == 1 && a[0] == 1;
}

// Blocks are numbers written least significant byte first. Count <= 4 * kDigits.
void ReadBlock(TDigit* Number, const char* Bytes, std::size_t Count)
{
    BigAssignZero(Number, kDigits);
    for (std::size_t i = 0; i < Count; ++i)
        Number[i / 4] |= TDigit{static_cast<std::uint8_t>(Bytes[i])} << 8 * (i % 4);
}

void WriteBlock(char* Bytes, const TDigit* Number, std::size_t Count)
{
    for (std::size_t i = 0; i < Count; ++i)
        Bytes[i] = static_cast<char>(Number[i / 4] >> 8 * (i % 4));
}

// Start := the first Digits drawn numbers XOR the seed's words, with the top bit and bit 0 set so
// that the prime has exactly 32 * Digits bits and the search begins at an odd number.
void FindPrimeFromSeed(const TPrimeFactory& Factory, const TBigNumber& Seed, int Digits, TBigNumber& Prime)
{
    TNumber start;
    BigAssignZero(start, kDigits);
    for (int i = 0; i < Digits; ++i)
        start[i] = Random(4294967295u) ^ Seed[i];
    start[Digits - 1] |= 0x80000000u;
    start[0] |= 1;
    Factory.FindPrime(start.Number(), Prime);
}

// Number := the low Digits digits of the kDigits-digit product of a and b.
void LowProduct(TDigit* Number, const TDigit* a, const TDigit* b, int Digits)
{
    TScratch<2 * kDigits> product;
    BigMult(product, a, b, kDigits);
    BigAssignZero(Number, kDigits);
    BigAssign(Number, product, Digits);
}

// Target := Text, taking over Text's buffer. The old text is wiped first, since its buffer is freed
// or overwritten only in part.
void ReplaceKeyText(std::string& Target, std::string Text)
{
    SecureWipe(Target.data(), Target.capacity());
    Target = std::move(Text);
}

// Blocks of the key size less one byte must lie below the modulus, or they would not decrypt to
// themselves: its top byte is not zero. A generated modulus has its top two bits set. The modulus
// is odd too, as a product of two odd primes is; an even one is no such product.
bool ModulusFitsKeySize(const TBigNumber& N, int KeyDigits)
{
    return (N[0] & 1) != 0 && (N[KeyDigits - 1] >> 24) != 0;
}

// The probable-prime test of key generation. Its Miller-Rabin bases come from the shared generator,
// whose seed is put back: loading a key changes no sequence drawn after it.
bool IsPrimeModulus(const TBigNumber& N)
{
    const std::uint32_t seed = RandSeed;
    const bool prime = TPrimeFactory().IsProbablePrime(N);
    RandSeed = seed;
    return prime;
}

const char* UnsafePublicKey(const TBigNumber& E, const TBigNumber& N, int KeyDigits)
{
    // An exponent of 1 leaves the text as it was, 0 turns every block into 1, and an even one has no inverse.
    TBigNumber three{};
    three[0] = 3;
    if ((E[0] & 1) == 0 || BigCmp(E.data(), three.data(), kDigits) < 0)
        return kPublicExponentUnsafe;
    if (!ModulusFitsKeySize(N, KeyDigits))
        return kPublicModulusUnsafe;
    return IsPrimeModulus(N) ? kPublicModulusPrime : nullptr;
}

const char* UnsafePrivateKey(const TBigNumber& N, const TBigNumber& D, int KeyDigits)
{
    if (!ModulusFitsKeySize(N, KeyDigits))
        return kPrivateModulusUnsafe;
    if (BigIsZero(D.data(), kDigits) || BigCmp(D.data(), N.data(), kDigits) >= 0)
        return kPrivateExponentUnsafe;
    return nullptr;
}

} // namespace

TRSA::TRSA() = default;

TRSA::~TRSA()
{
    for (TBigNumber* number : {&m_e, &m_n, &m_d, &m_signatureValue})
        SecureWipe(number->data(), sizeof *number);
    SecureWipe(m_privateKey.data(), m_privateKey.capacity());
}

TKeyBits TRSA::KeyBits() const
{
    return m_keyBits;
}
int TRSA::KeyDigits() const
{
    return m_keyDigits;
}
const std::string& TRSA::PublicKey() const
{
    return m_publicKey;
}
const std::string& TRSA::PrivateKey() const
{
    return m_privateKey;
}
bool TRSA::PublicKeyLoaded() const
{
    return m_publicKeyLoaded;
}
bool TRSA::PrivateKeyLoaded() const
{
    return m_privateKeyLoaded;
}
const std::string& TRSA::Signature() const
{
    return m_signature;
}
const std::string& TRSA::Status() const
{
    return m_status;
}
void TRSA::SetStatus(const std::string&) {}
TSymKeyLength TRSA::SymKeyLength() const
{
    return m_symKeyLength;
}
void TRSA::SetSymKeyLength(TSymKeyLength Value)
{
    m_symKeyLength = Value;
}

void TRSA::DoStatusUpdate()
{
    if (OnStatusUpdate)
        OnStatusUpdate(*this);
}

void TRSA::ChangeStatus(const char* Text)
{
    m_status = Text;
    DoStatusUpdate();
}

template <class TError>
void TRSA::Fail(const char* Message, const char* StatusText)
{
    ChangeStatus(StatusText ? StatusText : Message);
    throw TError(Message);
}

TSecretBytes TRSA::DecodeOrFail(std::string_view Text, const char* Message)
{
    try {
        return DecodeSecretBase64(Text);
    } catch (const EConvertError&) {
        Fail<EConvertError>(Message);
    }
}

void TRSA::SetKeyBits(TKeyBits Value)
{
    // A value outside the enumeration changes nothing but still fires the event.
    if (Value >= kb0512 && Value <= kb2048) {
        m_keyBits = Value;
        m_keyDigits = kKeySizes[Value].Digits;
        m_status = kKeySizes[Value].Status;
    }
    DoStatusUpdate();
}

void TRSA::SetPublicKey(std::string_view Text)
{
    LoadKey(Text, m_e, m_n, m_publicKeyLoaded, m_publicKey,
            {.NotValid = "Public key not valid",
             .IncorrectLength = kPublicKeyIncorrectLength,
             .LoadedOk = "Public key loaded OK"},
            UnsafePublicKey);
}

void TRSA::SetPrivateKey(std::string_view Text)
{
    LoadKey(Text, m_n, m_d, m_privateKeyLoaded, m_privateKey,
            {.NotValid = "Private key not valid",
             .IncorrectLength = kPrivateKeyIncorrectLength,
             .LoadedOk = "Private key loaded OK"},
            UnsafePrivateKey);
}

// Both key texts are "first:second": at most 4K bytes before the colon, exactly 4K after it. Both
// numbers are kept only once the whole text has passed and they are safe to use, so a failed load
// leaves them cleared.
void TRSA::LoadKey(std::string_view Text, TBigNumber& First, TBigNumber& Second, bool& Loaded, std::string& KeyText,
                   const TKeyMessages& Messages, TKeyCheck Unsafe)
{
    BigAssignZero(First.data(), kDigits);
    BigAssignZero(Second.data(), kDigits);
    Loaded = false;
    const std::size_t colon = Text.find(':');
    if (colon == std::string_view::npos)
        Fail<EInvalidKey>(Messages.NotValid);
    const std::size_t keyBytes = 4 * static_cast<std::size_t>(m_keyDigits);
    const TSecretBytes first = DecodeOrFail(Text.substr(0, colon), Messages.NotValid);
    if (first.size() > keyBytes)
        Fail<EInvalidKey>(Messages.IncorrectLength);
    const TSecretBytes second = DecodeOrFail(Text.substr(colon + 1), Messages.NotValid);
    // Before any key size is chosen no length fits, not even an empty modulus.
    if (keyBytes == 0 || second.size() != keyBytes)
        Fail<EInvalidKey>(Messages.IncorrectLength);
    ReadKeyBytes(First, first);
    ReadKeyBytes(Second, second);
    if (const char* unsafe = Unsafe(First, Second, m_keyDigits)) {
        BigAssignZero(First.data(), kDigits);
        BigAssignZero(Second.data(), kDigits);
        Fail<EInvalidKey>(unsafe);
    }
    Loaded = true;
    ReplaceKeyText(KeyText, std::string(Text));
    ChangeStatus(Messages.LoadedOk);
}

void TRSA::SetSignature(const std::string& Text)
{
    const TSecretBytes bytes = DecodeOrFail(Text, kSignatureNotValid);
    if (bytes.size() != 4 * static_cast<std::size_t>(m_keyDigits))
        Fail<EConvertError>(kSignatureIncorrectLength);
    ReadBlock(m_signatureValue.data(), bytes.data(), bytes.size());
    m_signature = Text;
    m_signatureLoaded = true;
}

void TRSA::GenerateKeys(const TBigNumber& Seed1, const TBigNumber& Seed2)
{
    // Without a key size there is no prime length to search for.
    if (m_keyDigits == 0)
        Fail<EInvalidKey>(kKeySizeNotSet);
    const int primeDigits = m_keyDigits / 2;
    TNumber p, q;
    ChangeStatus(kFindingFirstPrime);
    Randomize();
    {
        const TPrimeFactory factory(OnProgress);
        FindPrimeFromSeed(factory, Seed1, primeDigits, p.Number());
        ChangeStatus(kFindingSecondPrime);
        FindPrimeFromSeed(factory, Seed2, primeDigits, q.Number());
    }
    ChangeStatus(kCalculatingKeys);
    if (BigCmp(p, q, kDigits) < 0)
        std::swap(p.Number(), q.Number());

    TNumber n, e, d, one, two, p1, q1, phi, divisor;
    LowProduct(n, p, q, m_keyDigits);
    SetDigit(one, 1);
    SetDigit(two, 2);
    BigSub(p1, p, one, kDigits);
    BigSub(q1, q, one, kDigits);
    SetDigit(e, kFirstExponent);
    const auto coprimeToBoth = [&] {
        BigGcd(divisor, e, p1, kDigits);
        if (!IsOne(divisor))
            return false;
        BigGcd(divisor, e, q1, kDigits);
        return IsOne(divisor);
    };
    while (!coprimeToBoth())
        BigAdd(e, e, two, kDigits);
    LowProduct(phi, p1, q1, m_keyDigits);
    BigModInv(d, e, phi, kDigits);
    ChangeStatus(kIdle);

    m_e = e.Number();
    m_n = n.Number();
    m_d = d.Number();
    m_publicKeyLoaded = true;
    m_privateKeyLoaded = true;
    m_publicKey = PublicKeyText(m_e, m_n);
    ReplaceKeyText(m_privateKey, PrivateKeyText(m_n, m_d, m_keyDigits));
}

void TRSA::EncryptText(const std::string& Plain, std::string& Cipher)
{
    if (!m_publicKeyLoaded)
        Fail<ENoKeyLoaded>(kPublicKeyNotLoaded);
    const std::size_t cipherBlock = 4 * static_cast<std::size_t>(m_keyDigits);
    const std::size_t plainBlock = cipherBlock - 1;
    // P bytes of value P, 1 <= P <= B, so even a text of whole blocks ends in padding.
    const std::size_t padding = plainBlock - Plain.size() % plainBlock;
    const std::size_t blocks = (Plain.size() + padding) / plainBlock;

    std::string cipherBytes(blocks * cipherBlock, '\0');
    std::array<char, 4 * kDigits> block;
    TNumber m, c;
    TProgressClock progressClock(OnProgress, Plain.size());
    for (std::size_t k = 0; k < blocks; ++k) {
        progressClock.Tick(k * plainBlock);
        const std::size_t offset = k * plainBlock;
        const std::size_t fromText = std::min(plainBlock, Plain.size() - offset);
        std::copy_n(Plain.data() + offset, fromText, block.data());
        std::fill_n(block.data() + fromText, plainBlock - fromText, static_cast<char>(padding));
        ReadBlock(m, block.data(), plainBlock);
        BigModExp(c, m, m_e.data(), kDigits, m_n.data(), kDigits);
        WriteBlock(cipherBytes.data() + k * cipherBlock, c, cipherBlock);
    }
    SecureWipe(block.data(), block.size());
    Cipher = EncodeBase64(cipherBytes);
}

void TRSA::DecryptText(const std::string& Cipher, std::string& Plain)
{
    if (!m_privateKeyLoaded)
        Fail<ENoKeyLoaded>(kPrivateKeyNotLoaded);
    const TSecretBytes bytes = DecodeOrFail(Cipher, kStringNotValid);
    const std::size_t cipherBlock = 4 * static_cast<std::size_t>(m_keyDigits);
    const std::size_t plainBlock = cipherBlock - 1;
    // A partial block cannot be decrypted, so a text with one is as broken as a short one.
    if (bytes.empty() || bytes.size() % cipherBlock != 0)
        Fail<EConvertError>(kStringIncorrectLength, kStringNotValid);

    const std::size_t blocks = bytes.size() / cipherBlock;
    std::string result(blocks * plainBlock, '\0');
    TNumber c, m;
    TProgressClock progressClock(OnProgress, bytes.size());
    for (std::size_t k = 0; k < blocks; ++k) {
        progressClock.Tick(k * cipherBlock);
        ReadBlock(c, bytes.data() + k * cipherBlock, cipherBlock);
        BigModExp(m, c, m_d.data(), kDigits, m_n.data(), kDigits);
        WriteBlock(result.data() + k * plainBlock, m, plainBlock);
    }
    // Padding that is not P bytes of value P, 1 <= P <= B, means the key does not fit the text
    // (or the text was damaged); its meaningless bytes are not handed out as the plain text.
    const std::size_t padding = static_cast<std::uint8_t>(result.back());
    const bool padded = padding >= 1 && padding <= plainBlock &&
                        std::all_of(result.end() - static_cast<std::ptrdiff_t>(padding), result.end(),
                                    [&](char byte) { return static_cast<std::uint8_t>(byte) == padding; });
    if (!padded)
        Fail<EConvertError>(kDecryptionFailed);
    result.resize(result.size() - padding);
    Plain = std::move(result);
}
