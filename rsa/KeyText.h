#pragma once
// The key texts: two numbers in the key byte form (digit 0 first, each digit most significant
// byte first), each in the Base64 variant, joined by one colon. A public key text is "E:N", a
// private key text "N:D".
#include "common/SecureWipe.h"
#include "rsa/BigNumber.h"
#include "rsa/RSA.h"

#include <optional>
#include <string>
#include <string_view>

// No valid key text is longer: two numbers of at most 256 bytes (2048 bits), each written in
// ceil(8 * 256 / 6) characters of the Base64 variant, and the colon between them.
inline constexpr std::size_t kLongestKeyText = 2 * ((8 * 256 + 5) / 6) + 1;

// Digits 0 to Digits - 1 of Number in the key byte form.
TSecretBytes KeyBytes(const TDigit* Number, int Digits);
// Number := the whole groups of four bytes; bytes after the last whole group are ignored and
// digits not given are zero. Bytes.size() <= 4 * NumberDigits.
void ReadKeyBytes(TBigNumber& Number, std::string_view Bytes);

// E and N each with their significant digits.
std::string PublicKeyText(const TBigNumber& E, const TBigNumber& N);
// D with all KeyDigits digits, zero digits at the top included, so that it always loads back.
std::string PrivateKeyText(const TBigNumber& N, const TBigNumber& D, int KeyDigits);

// The key size of the modulus a key text holds (after the colon of a public key text, before it
// of a private one); empty when that part is missing, undecodable or not 64, 128 or 256 bytes.
std::optional<TKeyBits> PublicKeyBits(std::string_view Text);
std::optional<TKeyBits> PrivateKeyBits(std::string_view Text);
// The key size whose lengths a public or private key text has, as TRSA's key setters check them:
// both parts decode, the second holds exactly the size's bytes and the first at most as many. At
// any other size the setters fail with their length message. Empty when no size fits.
std::optional<TKeyBits> KeyTextBits(std::string_view Text);
