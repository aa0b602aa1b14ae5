// The hash interface's own contract: codes and their order, contexts between calls, Passes,
// the list of types and the error texts. Digest values are the vector runner's job.
#include "hash/HashTypeList.h"
#include "tests/unit/HashPieces.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

namespace {

// The codes in the order EnumHashTypes writes them, which the capacity test shows as ascending
// from 0x101. The vector is cut to the returned count, so it never holds unwritten zeros.
std::vector<std::uint32_t> AllTypes()
{
    std::vector<std::uint32_t> types(kHashTypeCount);
    types.resize(static_cast<std::size_t>(EnumHashTypes(types.data(), static_cast<int>(types.size()))));
    return types;
}

// A null buffer of length zero is taken as the empty message, so HashBuf must give the same digest
// as HashStr of "".
TEST(CryptoAPI, EmptyStringGivesTheEmptyMessagesDigest)
{
    std::string digest;
    ASSERT_EQ(HashStr(HASH_MD5, "", digest), HASH_NOERROR);
    EXPECT_EQ(digest, "d41d8cd98f00b204e9800998ecf8427e"); // RFC 1321, A.5
    ASSERT_EQ(HashBuf(HASH_MD5, nullptr, 0, digest), HASH_NOERROR);
    EXPECT_EQ(digest, "d41d8cd98f00b204e9800998ecf8427e");
}

// Splitting "abc" into pieces, empty ones included, must give the digest of the whole. So partial
// blocks carry over between updates, and an empty update changes nothing.
TEST(CryptoAPI, EveryTypeGivesLowercaseDigestsOfItsLengthWhateverTheSplit)
{
    for (const std::uint32_t type : AllTypes()) {
        const THashTypeInfo& info = *FindHashTypeInfo(type);
        std::string whole;
        ASSERT_EQ(HashStr(type, "abc", whole), HASH_NOERROR) << info.Name;
        EXPECT_EQ(whole.size(), info.DigestChars) << info.Name;
        EXPECT_EQ(whole.find_first_not_of("0123456789abcdef"), std::string::npos) << info.Name << ": " << whole;
        EXPECT_EQ(DigestOf(type, {"a", "b", "c"}), whole) << info.Name;
        EXPECT_EQ(DigestOf(type, {"", "ab", "", "c", ""}), whole) << info.Name << " with empty pieces";
    }
}

TEST(CryptoAPI, UnknownTypesAreRefusedByEveryOperation)
{
    // The 21 codes run from 0x101 to 0x115, so 0x100 and 0x116 sit one step outside either end. 0
    // and 0xFFFFFFFF are the extremes. Each failing call must leave the digest string as it was.
    for (const std::uint32_t type : {0x0u, 0x100u, 0x116u, 0xFFFFFFFFu}) {
        THashContext context;
        EXPECT_EQ(HashInit(&context, type), HASH_UNKNOWNTYPE) << type;
        EXPECT_EQ(context.HashType, type) << "kept even when unknown";
        EXPECT_FALSE(context.State);
        std::string digest = "untouched";
        EXPECT_EQ(HashFinal(&context, digest), HASH_UNKNOWNTYPE);
        EXPECT_EQ(HashBuf(type, "abc", 3, digest), HASH_UNKNOWNTYPE);
        EXPECT_EQ(HashStr(type, "abc", digest), HASH_UNKNOWNTYPE);
        EXPECT_EQ(digest, "untouched");
        EXPECT_EQ(FindHashTypeInfo(type), nullptr);
    }
}

// Code 2 comes back before anything else is looked at. The file step does not report its
// nonexistent path as an open error.
TEST(CryptoAPI, AbsentContextGivesTwoFromEveryStep)
{
    std::string digest = "untouched";
    EXPECT_EQ(HashInit(nullptr, HASH_MD5), HASH_NILCONTEXT);
    EXPECT_EQ(HashUpdate(nullptr, "abc", 3), HASH_NILCONTEXT);
    EXPECT_EQ(HashFinal(nullptr, digest), HASH_NILCONTEXT);
    EXPECT_EQ(HashFileContext(nullptr, "/nonexistent", digest), HASH_NILCONTEXT);
    EXPECT_EQ(digest, "untouched");
}

// Final clears State, and so does a context that was never started. Update or Final then gives
// code 3 and writes no digest. Starting with Init again gives the same digest as before.
TEST(CryptoAPI, ContextWithoutStateIsInvalidAndCanBeStartedAgain)
{
    THashContext context;
    EXPECT_EQ(HashUpdate(&context, "a", 1), HASH_INVALIDCONTEXT) << "never started";
    ASSERT_EQ(HashInit(&context, HASH_SHA1), HASH_NOERROR);
    ASSERT_EQ(HashUpdate(&context, "abc", 3), HASH_NOERROR);
    std::string first, second = "untouched";
    ASSERT_EQ(HashFinal(&context, first), HASH_NOERROR);
    EXPECT_FALSE(context.State);
    EXPECT_EQ(HashUpdate(&context, "abc", 3), HASH_INVALIDCONTEXT) << "update after final";
    EXPECT_EQ(HashFinal(&context, second), HASH_INVALIDCONTEXT) << "final twice";
    EXPECT_EQ(second, "untouched");
    ASSERT_EQ(HashInit(&context, HASH_SHA1), HASH_NOERROR);
    ASSERT_EQ(HashUpdate(&context, "abc", 3), HASH_NOERROR);
    ASSERT_EQ(HashFinal(&context, second), HASH_NOERROR);
    EXPECT_EQ(second, first);
}

// A state block made for one algorithm must never be read as another's.
TEST(CryptoAPI, TypeChangedAfterInitIsRefused)
{
    THashContext context;
    std::string digest = "untouched";
    ASSERT_EQ(HashInit(&context, HASH_MD5), HASH_NOERROR);
    context.HashType = HASH_SHA512;
    EXPECT_EQ(HashUpdate(&context, "abc", 3), HASH_INVALIDCONTEXT);
    EXPECT_EQ(HashFinal(&context, digest), HASH_INVALIDCONTEXT);
    // Once the type is one no algorithm has, the answer becomes code 1 rather than 3. The type is
    // looked up before the state is matched against it.
    context.HashType = 0x116;
    EXPECT_EQ(HashUpdate(&context, "abc", 3), HASH_UNKNOWNTYPE);
    EXPECT_EQ(digest, "untouched");
}

// Passes starts at 42 so it shows whether Init wrote it. Only types whose info says TakesPasses
// get 3. The second check ties that flag to exactly the HAVAL and Tiger code ranges.
TEST(CryptoAPI, InitSetsPassesForHavalAndTigerOnly)
{
    for (const std::uint32_t type : AllTypes()) {
        THashContext context;
        context.Passes = 42;
        ASSERT_EQ(HashInit(&context, type), HASH_NOERROR);
        const THashTypeInfo& info = *FindHashTypeInfo(type);
        EXPECT_EQ(context.Passes, info.TakesPasses() ? 3 : 42) << info.Name;
        const bool havalOrTiger =
            (type >= HASH_HAVAL128 && type <= HASH_HAVAL256) || (type >= HASH_TIGER128 && type <= HASH_TIGER192);
        EXPECT_EQ(info.TakesPasses(), havalOrTiger) << info.Name;
    }
}

// Passes is signed: HAVAL counts anything below 3 as 3 and Tiger anything below 1 as 1, so a
// negative count never becomes HAVAL's largest or an endless Tiger loop.
TEST(CryptoAPI, NegativePassesCountAsTheFewest)
{
    const TPieces message = {"The quick brown fox jumps over the lazy dog"};
    for (const std::uint32_t type : {HASH_HAVAL128, HASH_HAVAL256}) {
        const std::string three = DigestOf(type, message, 3);
        EXPECT_NE(three, DigestOf(type, message, 5));
        for (const std::int32_t passes : {-1, INT_MIN, 0, 2})
            EXPECT_EQ(DigestOf(type, message, passes), three) << passes;
        // INT_MAX gives the 5-pass digest, so HAVAL holds any count above 5 to 5.
        EXPECT_EQ(DigestOf(type, message, INT_MAX), DigestOf(type, message, 5));
    }
    const std::string one = DigestOf(HASH_TIGER192, message, 1);
    EXPECT_NE(one, DigestOf(HASH_TIGER192, message, 3));
    for (const std::int32_t passes : {-1, INT_MIN, 0})
        EXPECT_EQ(DigestOf(HASH_TIGER192, message, passes), one) << passes;
}

// The list starts zeroed, so a write past the returned count would show. A null list with capacity
// 0, or a negative capacity, writes nothing. Capacity 3 stops after 0x103. Capacity 84 writes all
// 21 codes and returns 21.
TEST(CryptoAPI, EnumHashTypesFillsUpToCapacity)
{
    std::uint32_t list[84] = {};
    EXPECT_EQ(EnumHashTypes(nullptr, 0), 0);
    EXPECT_EQ(EnumHashTypes(list, -1), 0);
    ASSERT_EQ(EnumHashTypes(list, 3), 3);
    EXPECT_EQ(list[0], 0x101u);
    EXPECT_EQ(list[1], 0x102u);
    EXPECT_EQ(list[2], 0x103u);
    EXPECT_EQ(list[3], 0u) << "nothing written past the count";
    ASSERT_EQ(EnumHashTypes(list, 84), 21);
    for (std::uint32_t i = 0; i < 21; ++i)
        EXPECT_EQ(list[i], 0x101u + i);
    EXPECT_EQ(list[21], 0u);
}

// Sorted, the window list must equal AllTypes: every type appears, none appears twice and none is
// extra.
TEST(CryptoAPI, WindowListNamesEveryTypeOnce)
{
    std::vector<std::uint32_t> listed;
    for (const THashListEntry& entry : kHashTypeList)
        listed.push_back(entry.HashType);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, AllTypes());
}

struct TErrorText
{
    const char* Name;
    int Code;
    const char* Text;
};
// Only codes 0 to 6 have their own text. 7, -1 and INT_MIN lie outside that range and all get
// "Unknown error".
constexpr TErrorText kErrorTexts[] = {
    {"NoError", 0, "No error"},
    {"UnknownType", 1, "Unknown hash type"},
    {"NilContext", 2, "Hash context is null"},
    {"InvalidContext", 3, "Invalid hash context"},
    {"FileRead", 4, "Could not read file"},
    {"FileOpen", 5, "Could not open file"},
    {"TestFailed", 6, "Hash test failed"},
    {"Seven", 7, "Unknown error"},
    {"MinusOne", -1, "Unknown error"},
    {"IntMin", INT_MIN, "Unknown error"},
};

// When a case fails, the parameter is printed as its code alone.
void PrintTo(const TErrorText& Case, std::ostream* Out)
{
    *Out << Case.Code;
}

class HashErrorToStrTest : public ::testing::TestWithParam<TErrorText>
{};

TEST_P(HashErrorToStrTest, GivesFixedText)
{
    // The text starts as "stale", so a call that left its output alone would fail even for the
    // expected text.
    std::string text = "stale";
    HashErrorToStr(GetParam().Code, text);
    EXPECT_EQ(text, GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(All, HashErrorToStrTest, ::testing::ValuesIn(kErrorTexts),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
