// HashTests.cpp: the self-test vectors of every hash type and the runner over them.
#include "hash/HashTests.h"

#include "hash/CryptoAPI.h"
#include "hash/HashTestVectors.h"

#include <string>

namespace {

// Messages shared by several types' vectors. Each vector names one of these, so a text used by
// MD2, MD4, MD5 and RIPEMD appears once.
constexpr std::string_view M0 = "";
constexpr std::string_view M1 = "a";
constexpr std::string_view M2 = "abc";
constexpr std::string_view M3 = "message digest";
constexpr std::string_view M4 = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view M5 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view M6 = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
constexpr std::string_view M7 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
constexpr std::string_view M8 =
    "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopqabcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
constexpr std::string_view M9 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
// Tiger's own messages, used only through VX_TIGER_VECTORS, so every Tiger type is checked against
// the same four texts.
constexpr std::string_view kTigerM3 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ=abcdefghijklmnopqrstuvwxyz+0123456789";
constexpr std::string_view kTigerM4 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-"
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";

// The three Tiger types share one set, computed as TIGER192: their truncation is not tested here.
#define VX_TIGER_VECTORS(Tested)                                                                                       \
    {Tested, HASH_TIGER192, 0, M0, "24f0130c63ac933216166e76b1bb925ff373de2d49584e7a"},                                \
        {Tested, HASH_TIGER192, 0, M2, "f258c1e88414ab2a527ab541ffc5b8bf935f7b951c132951"},                            \
        {Tested, HASH_TIGER192, 0, kTigerM3, "467db80863ebce488df1cd1261655de957896565975f9197"},                      \
    {                                                                                                                  \
        Tested, HASH_TIGER192, 0, kTigerM4, "00b83eb4e53440c576ac6aaee0a7485825fd15e70a59ffe4"                         \
    }

// In the order they run; a type's vectors stop at its first failure.
// clang-format off
constexpr THashTestVector kVectors[] = {
    {HASH_MD2, HASH_MD2, 0, M0, "8350e5a3e24c153df2275c9f80692773"},
    {HASH_MD2, HASH_MD2, 0, M1, "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
    {HASH_MD2, HASH_MD2, 0, M2, "da853b0d3f88d99b30283a69e6ded6bb"},
    {HASH_MD2, HASH_MD2, 0, M3, "ab4f496bfb2a530b219ff33031fe06b0"},
    {HASH_MD2, HASH_MD2, 0, M4, "4e8ddff3650292ab5a4108c3aa47940b"},
    {HASH_MD2, HASH_MD2, 0, M5, "da33def2a42df13975352846c30338cd"},
    {HASH_MD2, HASH_MD2, 0, M6, "d5976f79d83d3a0dc9806c3c66f3efd8"},
    {HASH_MD4, HASH_MD4, 0, M0, "31d6cfe0d16ae931b73c59d7e0c089c0"},
    {HASH_MD4, HASH_MD4, 0, M1, "bde52cb31de33e46245e05fbdbd6fb24"},
    {HASH_MD4, HASH_MD4, 0, M2, "a448017aaf21d8525fc10ae87aa6729d"},
    {HASH_MD4, HASH_MD4, 0, M3, "d9130a8164549fe818874806e1c7014b"},
    {HASH_MD4, HASH_MD4, 0, M4, "d79e1c308aa5bbcdeea8ed63df412da9"},
    {HASH_MD4, HASH_MD4, 0, M5, "043f8582f241db351ce627e153e7f0e4"},
    {HASH_MD5, HASH_MD5, 0, M0, "d41d8cd98f00b204e9800998ecf8427e"},
    {HASH_MD5, HASH_MD5, 0, M1, "0cc175b9c0f1b6a831c399e269772661"},
    {HASH_MD5, HASH_MD5, 0, M2, "900150983cd24fb0d6963f7d28e17f72"},
    {HASH_MD5, HASH_MD5, 0, M3, "f96b697d7cb7938d525a2f31aaf161d0"},
    {HASH_MD5, HASH_MD5, 0, M4, "c3fcd3d76192e4007dfb496cca67e13b"},
    {HASH_MD5, HASH_MD5, 0, M5, "d174ab98d277d9f5a5611c2c9f419d9f"},
    {HASH_MD5, HASH_MD5, 0, M6, "57edf4a22be3c955ac49da2e2107b67a"},
    {HASH_CRC32, HASH_CRC32, 0, "checksum", "7fbeb02e"},
    {HASH_CRC32B, HASH_CRC32B, 0, "checksum", "9adf6fde"},
    {HASH_ADLER32, HASH_ADLER32, 0, "resume", "09150292"},
    {HASH_GOST, HASH_GOST, 0, "This is message, length=32 bytes",
     "b1c466d37519b82e8319819ff32595e047a28cb6f83eff1c6916a815a637fffa"},
    {HASH_GOST, HASH_GOST, 0, "Suppose the original message has length = 50 bytes",
     "471aba57a60a770d3a76130635c1fbea4ef14de51f78b4ae57dd893b62f55208"},
    {HASH_HAVAL128, HASH_HAVAL128, 0, M0, "1bdc556b29ad02ec09af8c66477f2a87"},
    {HASH_HAVAL160, HASH_HAVAL160, 0, M1, "5e1610fced1d3adb0bb18e92ac2b11f0bd99d8ed"},
    {HASH_HAVAL192, HASH_HAVAL192, 4, "HAVAL", "74aa31182ff09bcce453a7f71b5a7c5e80872fa90cd93ae4"},
    {HASH_HAVAL224, HASH_HAVAL224, 4, "0123456789", "144cb2de11f05df7c356282a3b485796da653f6b702868c7dcf4ae76"},
    {HASH_HAVAL256, HASH_HAVAL256, 5, M4, "1a1dc8099bdaa7f35b4da4e805f1a28fee909d8dee920198185cbcaed8a10a8d"},
    {HASH_HAVAL256, HASH_HAVAL256, 5, M5, "c5647fc6c1877fff96742f27e9266b6874894f41a08f5913033d9d532aeddb39"},
    {HASH_SHA1, HASH_SHA1, 0, M2, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {HASH_SHA1, HASH_SHA1, 0, M7, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {HASH_SHA256, HASH_SHA256, 0, M2, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {HASH_SHA256, HASH_SHA256, 0, M7, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {HASH_SHA384, HASH_SHA384, 0, M9,
     "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    {HASH_SHA512, HASH_SHA512, 0, M2,
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {HASH_SHA512, HASH_SHA512, 0, M9,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    VX_TIGER_VECTORS(HASH_TIGER128),
    VX_TIGER_VECTORS(HASH_TIGER160),
    VX_TIGER_VECTORS(HASH_TIGER192),
    {HASH_RIPEMD128, HASH_RIPEMD128, 0, M0, "cdf26213a150dc3ecb610f18f6b38b46"},
    {HASH_RIPEMD128, HASH_RIPEMD128, 0, M2, "c14a12199c66e4ba84636b0f69144c77"},
    {HASH_RIPEMD128, HASH_RIPEMD128, 0, M3, "9e327b3d6e523062afc1132d7df9d1b8"},
    {HASH_RIPEMD128, HASH_RIPEMD128, 0, M8, "e91806709fd9928ad92be015aeebc562"},
    {HASH_RIPEMD128, HASH_RIPEMD128, 0, M6, "3f45ef194732c2dbb2c4a2c769795fa3"},
    {HASH_RIPEMD160, HASH_RIPEMD160, 0, M0, "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
    {HASH_RIPEMD160, HASH_RIPEMD160, 0, M2, "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    {HASH_RIPEMD160, HASH_RIPEMD160, 0, M3, "5d0689ef49d2fae572b881b123a85ffa21595f36"},
    {HASH_RIPEMD160, HASH_RIPEMD160, 0, M8, "69a155bddf855b0973a0791d5b7a3326fb83e163"},
    {HASH_RIPEMD160, HASH_RIPEMD160, 0, M6, "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
};
// clang-format on
#undef VX_TIGER_VECTORS
// Counts the rows so that adding or dropping a vector without updating this number fails to
// compile. Each Tiger macro adds 4 rows, 12 in all, and the other types add 48.
static_assert(std::size(kVectors) == 60);

// HAVAL with more passes than HashStr's 3: the count is set in the context before any byte.
bool TestHashWithPasses(const THashTestVector& Vector)
{
    // A fresh context for each vector, so no state carries over from an earlier vector.
    THashContext context;
    // An init failure, such as an unknown HashedAs, counts as a failed vector rather than a
    // separate error code.
    if (HashInit(&context, Vector.HashedAs) != HASH_NOERROR)
        return false;
    // Set after HashInit and before HashUpdate. In this table it is 4 or 5, only on HAVAL rows.
    context.Passes = Vector.Passes;
    std::string digest;
    // The && chain stops at the first step that fails, so HashFinal runs only after a successful
    // update. The digest must match Expected exactly, lowercase included.
    return HashUpdate(&context, Vector.Message.data(), static_cast<std::uint32_t>(Vector.Message.size())) ==
               HASH_NOERROR &&
           HashFinal(&context, digest) == HASH_NOERROR && digest == Vector.Expected;
}

} // namespace

// A view over the whole static array, so the span stays valid for the whole run.
const std::span<const THashTestVector> kHashTestVectors = kVectors;

bool TestHashString(std::uint32_t HashType, std::string_view Text, std::string_view Expected)
{
    std::string digest;
    // When HashStr fails, the digest is not compared and the vector fails.
    return HashStr(HashType, Text, digest) == HASH_NOERROR && digest == Expected;
}

int TestHashTypeWith(std::uint32_t HashType, std::span<const THashTestVector> Vectors)
{
    // The type must be known before any vector runs. An unknown id returns HASH_UNKNOWNTYPE even
    // if the table has rows for it.
    if (!FindHashTypeInfo(HashType))
        return HASH_UNKNOWNTYPE;
    // Scans the whole table and keeps only this type's rows. A known type with no rows in Vectors
    // returns HASH_NOERROR.
    for (const THashTestVector& v : Vectors) {
        if (v.TestedType != HashType)
            continue;
        // Passes 0 goes through HashStr with HashedAs rather than HashType, so TIGER128's rows are
        // hashed as TIGER192. Other values take the context path with that pass count.
        const bool passed = v.Passes == 0 ? TestHashString(v.HashedAs, v.Message, v.Expected) : TestHashWithPasses(v);
        // Returns at the first failing row, so later rows of the type do not run.
        if (!passed)
            return HASH_TESTFAILED;
    }
    return HASH_NOERROR;
}

int TestHashType(std::uint32_t HashType)
{
    // Always the built-in table. Tests that need an altered table call TestHashTypeWith directly.
    return TestHashTypeWith(HashType, kHashTestVectors);
}

int TestAllHashes()
{
    // Sized for every type, so EnumHashTypes can fill all kHashTypeCount slots.
    std::uint32_t types[kHashTypeCount];
    const int count = EnumHashTypes(types, static_cast<int>(kHashTypeCount));
    // Runs the ids in the order EnumHashTypes returns them and stops at the first non-zero code. A
    // count of 0 or less runs nothing and returns HASH_NOERROR.
    for (int i = 0; i < count; ++i)
        if (const int code = TestHashType(types[i]); code != HASH_NOERROR)
            return code;
    return HASH_NOERROR;
}
