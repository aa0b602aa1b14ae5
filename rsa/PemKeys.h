#pragma once
// The program's key texts as the PEM files other tools read, and back: the public key as
// SubjectPublicKeyInfo ("PUBLIC KEY", RFC 5280), the private key as PKCS #1 RSAPrivateKey
// ("RSA PRIVATE KEY", RFC 8017) or PKCS #8 ("PRIVATE KEY", RFC 5208), and the public key's
// fingerprint. The key texts are those TRSA loads; failures raise EInvalidKey.
#include "common/SecureWipe.h"
#include "rsa/RSA.h"

#include <optional>
#include <string>
#include <string_view>

enum class TPrivateKeyForm { Pkcs1, Pkcs8 };

inline constexpr const char* kKeysNotOnePair = "The public and private keys are not of one pair";
inline constexpr const char* kPemNotRsa = "The PEM file holds no RSA key";
inline constexpr const char* kPemKeySize =
    "The PEM key's modulus is not 512, 1024 or 2048 bits long: the program's key texts hold no other size";
inline constexpr const char* kPemExponentTooLong =
    "The PEM key's exponent is longer than its modulus: the program's key texts cannot hold it";
inline constexpr const char* kPemMultiPrime =
    "The PEM key is made of more than two primes: the program's keys have two";
inline constexpr const char* kPemKeyBroken = "The PEM key's numbers do not form a key pair";
inline constexpr const char* kPemPublicOnly = "The PEM file holds a public key only: there is no private key to write";

// Both texts are loaded by TRSA first, which raises its own messages for a text that is no key.
std::string PublicKeyPem(std::string_view PublicKey);
// Needs both texts: the private key text holds no public exponent, and the primes are found from both.
TSecretBytes PrivateKeyPem(std::string_view PublicKey, std::string_view PrivateKey, TPrivateKeyForm Form);

// SHA-256 of the SubjectPublicKeyInfo DER in lowercase hexadecimal, as sha256sum prints it for
// `openssl pkey -pubin -outform DER`; empty when the text is no public key of 512, 1024 or 2048 bits.
std::optional<std::string> PublicKeyFingerprint(std::string_view PublicKey);

struct TImportedKeys
{
    TKeyBits Bits;
    std::string PublicKey;
    TSecretBytes PrivateKey; // empty when the PEM holds a public key only
};
// Any of "PUBLIC KEY", "RSA PUBLIC KEY", "RSA PRIVATE KEY" and "PRIVATE KEY". Refuses what the key
// texts cannot hold; the texts it gives load into TRSA (which it checks).
TImportedKeys ImportPem(std::string_view Pem);
