#pragma once
// PEM armour (RFC 7468): DER in standard Base64 (RFC 4648, with padding) in lines of 64 characters
// between "-----BEGIN <label>-----" and "-----END <label>-----". Not the program's own Base64
// variant, which has another alphabet and no padding.
#include "common/SecureWipe.h"

#include <string>
#include <string_view>

inline constexpr const char* kPemNotFound = "The file holds no PEM block (no \"-----BEGIN ...-----\" line)";
inline constexpr const char* kPemNotValid = "The PEM block is damaged: its Base64 text or its END line is wrong";
// Legacy OpenSSL encryption ("Proc-Type: 4,ENCRYPTED") and PKCS #8 "ENCRYPTED PRIVATE KEY" alike.
inline constexpr const char* kPemEncrypted =
    "The PEM key is protected by a password; save it without one first (openssl pkey -in KEY -out PLAIN_KEY)";

struct TPemBlock
{
    std::string Label; // "PUBLIC KEY", "RSA PRIVATE KEY", ...
    TSecretBytes Der;
};

// The armoured text of Der under Label, every line ended by a line feed.
TSecretBytes PemText(std::string_view Label, std::string_view Der);
// The first PEM block of Text; text before it and after it is ignored, as OpenSSL ignores it.
TPemBlock ReadPem(std::string_view Text);
