#pragma once
// Digests through the library's own interface, for tests: pieces fed through HashInit, HashUpdate
// and HashFinal, and types found by their constants' names, as vector files write them.
#include "hash/CryptoAPI.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using TPieces = std::vector<std::string_view>;

// Passes, when given, is set in the context after HashInit. A failing step fails the test and
// gives an empty digest.
std::string DigestOf(std::uint32_t HashType, const TPieces& Pieces, std::optional<std::int32_t> Passes = {});
// The type whose constant is named Name ("HASH_MD5"); 0 when none is.
std::uint32_t HashTypeNamed(std::string_view Name);

inline const std::uint8_t* Bytes(std::string_view Piece)
{
    return reinterpret_cast<const std::uint8_t*>(Piece.data());
}
