#pragma once
// The hash algorithms under test, by the type names their vector sections use. Each row feeds
// the given pieces to one state block and returns the digest text of its final step.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TPieces = std::vector<std::string_view>;

struct THashAlgorithm
{
    std::string_view Name; // "HASH_MD5"
    std::size_t DigestChars;
    std::string (*Digest)(const TPieces& Pieces);
    // HAVAL and Tiger: the digest with a given number of passes (Digest uses 3, as a fresh context does).
    std::string (*DigestWithPasses)(const TPieces& Pieces, int Passes) = nullptr;
};

// Every algorithm built so far; a vector section naming another type fails the run.
const std::vector<THashAlgorithm>& HashAlgorithms();
const THashAlgorithm* FindHashAlgorithm(std::string_view Name);

inline const std::uint8_t* Bytes(std::string_view Piece)
{
    return reinterpret_cast<const std::uint8_t*>(Piece.data());
}
