/*
 * Runs the library's HashInit, HashUpdate and HashFinal under gtest expectations, so a failing
 * step is reported without stopping the test, and finds a type from its constant's name by walking
 * EnumHashTypes with FindHashTypeInfo.
 */
#include "tests/unit/HashPieces.h"

#include <gtest/gtest.h>

std::string DigestOf(std::uint32_t HashType, const TPieces& Pieces, std::optional<std::int32_t> Passes)
{
    THashContext context;
    EXPECT_EQ(HashInit(&context, HashType), HASH_NOERROR) << std::hex << HashType;
    // Set only after HashInit, which would otherwise put back its own default of 3.
    if (Passes)
        context.Passes = *Passes;
    for (const std::string_view piece : Pieces)
        EXPECT_EQ(HashUpdate(&context, piece.data(), static_cast<std::uint32_t>(piece.size())), HASH_NOERROR);
    std::string digest;
    EXPECT_EQ(HashFinal(&context, digest), HASH_NOERROR);
    return digest;
}

// Returns the first listed type whose name matches, so a name shared by two types gives the
// earlier one.
std::uint32_t HashTypeNamed(std::string_view Name)
{
    std::uint32_t types[kHashTypeCount];
    const int count = EnumHashTypes(types, static_cast<int>(kHashTypeCount));
    for (int i = 0; i < count; ++i)
        if (FindHashTypeInfo(types[i])->Name == Name)
            return types[i];
    return 0;
}
