#pragma once
// Standard Base64 as the format uses it: without padding in the header, with padding in the armor;
// canonical either way (libsodium refuses stray bits in the last character; padding is checked here).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Age {

enum class TBase64Padding { None, Padded };

std::string Base64Encode(std::span<const std::uint8_t> Bytes, TBase64Padding Padding);
// The same appended to Text, which keeps its room from one call to the next.
void Base64Append(std::span<const std::uint8_t> Bytes, TBase64Padding Padding, std::string& Text);
// Appends the decoded bytes of Text to Out; false when Text is no canonical encoding in that form
// (nothing is appended then).
bool Base64DecodeTo(std::string_view Text, TBase64Padding Padding, std::vector<std::uint8_t>& Out);
// The decoded bytes of Text when it encodes exactly Size bytes.
std::optional<std::vector<std::uint8_t>> Base64DecodeExactly(std::string_view Text, std::size_t Size);

} // namespace Age
