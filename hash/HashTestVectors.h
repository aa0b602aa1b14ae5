#pragma once
// The self-tests' vectors, and the runner over any such table: tests hand it a changed copy to
// see a failing vector turn into 6. Not part of the library's interface.
#include <cstdint>
#include <span>
#include <string_view>

struct THashTestVector
{
    std::uint32_t TestedType; // the type whose test this vector belongs to
    std::uint32_t HashedAs;   // the type it is computed with (the Tiger types all use HASH_TIGER192)
    std::int32_t Passes;      // 0: through HashStr, as the window hashes; otherwise set in the context
    std::string_view Message;
    std::string_view Expected;
};

extern const std::span<const THashTestVector> kHashTestVectors;

// TestHashType over Vectors instead of kHashTestVectors.
[[nodiscard]] int TestHashTypeWith(std::uint32_t HashType, std::span<const THashTestVector> Vectors);
