// PemKeys.cpp: the key texts' numbers in the ASN.1 structures of RFC 5280, RFC 8017 and RFC 5208.
#include "rsa/PemKeys.h"

#include "hash/CryptoAPI.h"
#include "rsa/Base64.h"
#include "rsa/Der.h"
#include "rsa/KeyText.h"
#include "rsa/Pem.h"
#include "rsa/PrimeRecovery.h"
#include "rsa/RSA.h"

#include <cstdint>

namespace {

constexpr int kDigits = NumberDigits;
// 1.2.840.113549.1.1.1
constexpr std::string_view kRsaEncryption = "\x2A\x86\x48\x86\xF7\x0D\x01\x01\x01";
constexpr std::string_view kPublicKeyLabel = "PUBLIC KEY";
constexpr std::string_view kRsaPublicKeyLabel = "RSA PUBLIC KEY";
constexpr std::string_view kRsaPrivateKeyLabel = "RSA PRIVATE KEY";
constexpr std::string_view kPrivateKeyLabel = "PRIVATE KEY";
// RSAPrivateKey's version: 0 for two primes, 1 when otherPrimeInfos follow.
constexpr std::uint8_t kTwoPrimeVersion = 0;
constexpr std::uint8_t kMultiPrimeVersion = 1;

// HasPrivate is set only by ReadRsaPrivateKey. The destructor wipes all three numbers on every
// exit, thrown ones included.
struct TKeyNumbers
{
    TBigNumber N{}, E{}, D{};
    bool HasPrivate = false;
    ~TKeyNumbers()
    {
        // sizeof *number is the size of the whole digit array, so every digit is wiped.
        for (TBigNumber* number : {&N, &E, &D})
            SecureWipe(number->data(), sizeof *number);
    }
};

// Digits are 32 bits, so 4 bytes each, and the top digit adds its own bit length rounded up to
// bytes. For example, 16 digits whose top digit has 31 bits give 60 + 4 = 64 bytes.
int SignificantBytes(const TBigNumber& Number)
{
    const int digits = BigDigitCount(Number.data(), kDigits);
    return digits == 0 ? 0 : 4 * (digits - 1) + (DigitBits(Number[digits - 1]) + 7) / 8;
}

// A key text "first:second" whose parts have already passed TRSA's or KeyTextBits' checks.
void ReadKeyText(std::string_view Text, TBigNumber& First, TBigNumber& Second)
{
    const std::size_t colon = Text.find(':');
    // Each part is decoded and read into its number; the ':' splits the two parts.
    ReadKeyBytes(First, DecodeSecretBase64(Text.substr(0, colon)));
    ReadKeyBytes(Second, DecodeSecretBase64(Text.substr(colon + 1)));
}

void LoadPublicKey(TRSA& Rsa, std::string_view PublicKey)
{
    // A key of no known size still goes to TRSA, which says what is wrong with it.
    Rsa.SetKeyBits(PublicKeyBits(PublicKey).value_or(kb0512));
    Rsa.SetPublicKey(PublicKey);
}

TSecretBytes Element(Der::TTag Tag, const TSecretBytes& Content)
{
    TSecretBytes element;
    Der::AppendTlv(element, Tag, Content);
    return element;
}

// The OID is followed by NULL parameters. Both SubjectPublicKeyInfo and PrivateKeyInfo share this
// same sequence.
TSecretBytes AlgorithmIdentifier()
{
    TSecretBytes content;
    Der::AppendTlv(content, Der::ObjectId, kRsaEncryption);
    Der::AppendTlv(content, Der::Null, {});
    return Element(Der::Sequence, content);
}

// RSAPublicKey holds n and then e. It is wrapped in a BIT STRING whose first byte counts unused
// bits. The fingerprint hashes exactly these bytes.
TSecretBytes SubjectPublicKeyInfo(const TKeyNumbers& Key)
{
    TSecretBytes rsaPublicKey;
    Der::AppendInteger(rsaPublicKey, Key.N.data(), kDigits);
    Der::AppendInteger(rsaPublicKey, Key.E.data(), kDigits);
    TSecretBytes bits(1, '\0'); // no unused bits in the last byte
    bits += Element(Der::Sequence, rsaPublicKey);
    TSecretBytes content = AlgorithmIdentifier();
    Der::AppendTlv(content, Der::BitString, bits);
    return Element(Der::Sequence, content);
}

TSecretBytes RsaPrivateKey(const TKeyNumbers& Key, const TCrtKey& Crt)
{
    TSecretBytes content;
    Der::AppendInteger(content, kTwoPrimeVersion);
    // The order is the one RSAPrivateKey fixes: version, n, e, d, p, q, dP, dQ, qInv.
    for (const TBigNumber* number : {&Key.N, &Key.E, &Key.D, &Crt.P, &Crt.Q, &Crt.DP, &Crt.DQ, &Crt.QInverse})
        Der::AppendInteger(content, number->data(), kDigits);
    return Element(Der::Sequence, content);
}

TSecretBytes PrivateKeyInfo(const TSecretBytes& RsaPrivateKeyDer)
{
    TSecretBytes content;
    Der::AppendInteger(content, std::uint8_t{0});
    content += AlgorithmIdentifier();
    Der::AppendTlv(content, Der::OctetString, RsaPrivateKeyDer);
    return Element(Der::Sequence, content);
}

// The NULL parameters may be absent; an algorithm holding only the OID is accepted.
void ReadAlgorithm(Der::TReader& Reader)
{
    Der::TReader algorithm(Reader.Read(Der::Sequence));
    if (algorithm.Read(Der::ObjectId) != kRsaEncryption)
        throw EInvalidKey(kPemNotRsa);
    if (!algorithm.AtEnd())
        algorithm.Read(Der::Null);
}

void ReadRsaPublicKey(std::string_view Der, TKeyNumbers& Key)
{
    Der::TReader outer(Der);
    Der::TReader numbers(outer.Read(Der::Sequence));
    numbers.ReadInteger(Key.N);
    numbers.ReadInteger(Key.E);
}

void ReadSubjectPublicKeyInfo(std::string_view Der, TKeyNumbers& Key)
{
    Der::TReader outer(Der);
    Der::TReader info(outer.Read(Der::Sequence));
    ReadAlgorithm(info);
    const std::string_view bits = info.Read(Der::BitString);
    // The first byte of the BIT STRING is its count of unused bits, and only 0 is accepted.
    if (bits.empty() || bits[0] != '\0')
        throw EInvalidKey(Der::kNotValid);
    ReadRsaPublicKey(bits.substr(1), Key);
}

void ReadRsaPrivateKey(std::string_view Der, TKeyNumbers& Key)
{
    Der::TReader outer(Der);
    Der::TReader numbers(outer.Read(Der::Sequence));
    // Version 1 gets its own message about more than two primes; every other version besides 0 is
    // plain invalid DER.
    const std::uint8_t version = numbers.ReadSmallInteger();
    if (version == kMultiPrimeVersion)
        throw EInvalidKey(kPemMultiPrime);
    if (version != kTwoPrimeVersion)
        throw EInvalidKey(Der::kNotValid);
    numbers.ReadInteger(Key.N);
    numbers.ReadInteger(Key.E);
    numbers.ReadInteger(Key.D);
    // The primes and CRT parts must be there, but the key texts keep none of them: they are found
    // again from n, e and d when needed.
    TCrtKey crt;
    for (TBigNumber* number : {&crt.P, &crt.Q, &crt.DP, &crt.DQ, &crt.QInverse})
        numbers.ReadInteger(*number);
    Key.HasPrivate = true;
}

void ReadPrivateKeyInfo(std::string_view Der, TKeyNumbers& Key)
{
    Der::TReader outer(Der);
    Der::TReader info(outer.Read(Der::Sequence));
    info.ReadSmallInteger(); // 0, or 1 where a public key follows (RFC 5958)
    ReadAlgorithm(info);
    ReadRsaPrivateKey(info.Read(Der::OctetString), Key);
}

// Labels must match exactly; any other label is refused as not RSA.
void ReadPemKey(const TPemBlock& Block, TKeyNumbers& Key)
{
    if (Block.Label == kPublicKeyLabel)
        ReadSubjectPublicKeyInfo(Block.Der, Key);
    else if (Block.Label == kRsaPublicKeyLabel)
        ReadRsaPublicKey(Block.Der, Key);
    else if (Block.Label == kRsaPrivateKeyLabel)
        ReadRsaPrivateKey(Block.Der, Key);
    else if (Block.Label == kPrivateKeyLabel)
        ReadPrivateKeyInfo(Block.Der, Key);
    else
        throw EInvalidKey(kPemNotRsa);
}

// A modulus of 2047 bits still has 256 significant bytes and is taken as kb2048. E and D are only
// bounded by the modulus length, because the key texts give them no more room.
TKeyBits ImportedKeyBits(const TKeyNumbers& Key)
{
    const int modulusBytes = SignificantBytes(Key.N);
    if (modulusBytes != 64 && modulusBytes != 128 && modulusBytes != 256)
        throw EInvalidKey(kPemKeySize);
    if (SignificantBytes(Key.E) > modulusBytes || SignificantBytes(Key.D) > modulusBytes)
        throw EInvalidKey(kPemExponentTooLong);
    return modulusBytes == 64 ? kb0512 : modulusBytes == 128 ? kb1024 : kb2048;
}

} // namespace

std::string PublicKeyPem(std::string_view PublicKey)
{
    TRSA rsa;
    // Loading into TRSA first rejects a malformed text with TRSA's own message before ReadKeyText,
    // which assumes a valid one. The public text holds e first, then n.
    LoadPublicKey(rsa, PublicKey);
    TKeyNumbers key;
    ReadKeyText(PublicKey, key.E, key.N);
    const TSecretBytes pem = PemText(kPublicKeyLabel, SubjectPublicKeyInfo(key));
    return std::string(pem.data(), pem.size());
}

TSecretBytes PrivateKeyPem(std::string_view PublicKey, std::string_view PrivateKey, TPrivateKeyForm Form)
{
    TRSA rsa;
    LoadPublicKey(rsa, PublicKey);
    rsa.SetPrivateKey(PrivateKey);
    TKeyNumbers key;
    TBigNumber privateN{};
    ReadKeyText(PublicKey, key.E, key.N);
    // The private text holds n and then d. Its n must equal the public n, and RecoverCrtKey must
    // find the primes from n, e and d, or the two texts are not one pair.
    ReadKeyText(PrivateKey, privateN, key.D);
    TCrtKey crt;
    if (BigCmp(privateN.data(), key.N.data(), kDigits) != 0 || !RecoverCrtKey(key.N, key.E, key.D, crt))
        throw EInvalidKey(kKeysNotOnePair);
    const TSecretBytes pkcs1 = RsaPrivateKey(key, crt);
    // PKCS #8 wraps the same PKCS #1 DER in an OCTET STRING.
    if (Form == TPrivateKeyForm::Pkcs1)
        return PemText(kRsaPrivateKeyLabel, pkcs1);
    return PemText(kPrivateKeyLabel, PrivateKeyInfo(pkcs1));
}

std::optional<std::string> PublicKeyFingerprint(std::string_view PublicKey)
{
    // KeyTextBits is checked before anything else, because ReadKeyText assumes a valid text.
    if (!KeyTextBits(PublicKey))
        return std::nullopt;
    TKeyNumbers key;
    ReadKeyText(PublicKey, key.E, key.N);
    std::string digest;
    // A hashing failure gives nullopt, the same as a text that is no key.
    if (HashStr(HASH_SHA256, SubjectPublicKeyInfo(key), digest) != HASH_NOERROR)
        return std::nullopt;
    return digest;
}

TImportedKeys ImportPem(std::string_view Pem)
{
    TKeyNumbers key;
    ReadPemKey(ReadPem(Pem), key);
    const TKeyBits bits = ImportedKeyBits(key);
    TCrtKey crt;
    // RecoverCrtKey serves only as a check that n, e and d form a pair; the primes it finds are
    // not written anywhere.
    if (key.HasPrivate && !RecoverCrtKey(key.N, key.E, key.D, crt))
        throw EInvalidKey(kPemKeyBroken);
    TRSA rsa;
    rsa.SetKeyBits(bits);
    TImportedKeys texts{.Bits = bits, .PublicKey = PublicKeyText(key.E, key.N), .PrivateKey = {}};
    // Loading both texts back into TRSA checks that they are ones it accepts; the private key is
    // loaded after the public one.
    rsa.SetPublicKey(texts.PublicKey);
    if (key.HasPrivate) {
        std::string privateText = PrivateKeyText(key.N, key.D, rsa.KeyDigits());
        texts.PrivateKey.assign(privateText.data(), privateText.size());
        // The temporary std::string is wiped across its whole capacity once its contents are
        // copied into TSecretBytes.
        SecureWipe(privateText.data(), privateText.capacity());
        rsa.SetPrivateKey(texts.PrivateKey);
    }
    return texts;
}
