// AgeBase64.cpp: over libsodium's codec, with the alphabet checked here: its decoder takes some bytes
// above 0x7f as letters, and its unpadded form also takes "=", both of which the format forbids.
#include "agefile/AgeBase64.h"

#include "agefile/Sodium.h"

#include <algorithm>

namespace Age {

namespace {

// Both variants use the standard alphabet with "+" and "/"; they differ only in whether "="
// padding is written and expected.
int Variant(TBase64Padding Padding)
{
    return Padding == TBase64Padding::Padded ? sodium_base64_VARIANT_ORIGINAL
                                             : sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
}

// Runs over the whole text before any decoding, so an empty text passes here. It accepts "=" only
// for the padded form.
bool InAlphabet(std::string_view Text, TBase64Padding Padding)
{
    return std::all_of(Text.begin(), Text.end(), [&](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
               (c == '=' && Padding == TBase64Padding::Padded);
    });
}

} // namespace

std::string Base64Encode(std::span<const std::uint8_t> Bytes, TBase64Padding Padding)
{
    std::string text;
    Base64Append(Bytes, Padding, text);
    return text;
}

void Base64Append(std::span<const std::uint8_t> Bytes, TBase64Padding Padding, std::string& Text)
{
    const std::size_t old = Text.size();
    // For 32 bytes unpadded this is 43 characters plus the zero, so 44.
    const std::size_t room = sodium_base64_encoded_len(Bytes.size(), Variant(Padding)); // with a terminating zero
    Text.resize(old + room);
    sodium_bin2base64(Text.data() + old, room, Bytes.data(), Bytes.size(), Variant(Padding));
    // Drops the terminating zero that sodium_bin2base64 wrote, leaving only the encoded characters
    // after the old contents.
    Text.pop_back();
}

bool Base64DecodeTo(std::string_view Text, TBase64Padding Padding, std::vector<std::uint8_t>& Out)
{
    if (!InAlphabet(Text, Padding))
        return false;
    const std::size_t old = Out.size();
    // Every 4 characters give at most 3 bytes, and the extra 3 cover a trailing partial group. For
    // example, 43 characters reserve 32 + 3 = 35 bytes and decode to 32.
    Out.resize(old + Text.size() * 3 / 4 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // A decode that stops before the end of Text counts as a failure, as does a nonzero return.
    const bool ok = sodium_base642bin(Out.data() + old, Out.size() - old, Text.data(), Text.size(), nullptr, &length,
                                      &end, Variant(Padding)) == 0 &&
                    end == Text.data() + Text.size();
    // On failure Out shrinks back to its old size, so nothing is appended. On success it is
    // trimmed to the bytes actually decoded.
    Out.resize(ok ? old + length : old);
    return ok;
}

std::optional<std::vector<std::uint8_t>> Base64DecodeExactly(std::string_view Text, std::size_t Size)
{
    std::vector<std::uint8_t> bytes;
    // Always the unpadded form. For a 32-byte MAC, only 43 characters decoding to exactly 32 bytes
    // pass.
    if (!Base64DecodeTo(Text, TBase64Padding::None, bytes) || bytes.size() != Size)
        return std::nullopt;
    return bytes;
}

} // namespace Age
