#pragma once
// HashTests: every hash type against fixed vectors, run before the hashing window opens.
#include <cstdint>
#include <string_view>

// True when HashStr succeeds and its digest equals Expected byte for byte (case matters).
[[nodiscard]] bool TestHashString(std::uint32_t HashType, std::string_view Text, std::string_view Expected);
// 0 when every vector of the type passes, 6 at the first that fails, 1 for an unknown id.
[[nodiscard]] int TestHashType(std::uint32_t HashType);
// 0 when every type passes, otherwise the first non-zero code, in identifier order.
[[nodiscard]] int TestAllHashes();
