// Every hash type through the processor's own paths (SHA instructions, carry-less multiplication,
// AVX2) and through the portable code, on the same random messages, whole and in random pieces, so
// that a piece boundary meets every offset within the vector steps. The test sets the switch for each
// side itself, so it is registered once, not again with VEXILOCK_CPU=portable. On a processor without
// the extensions both sides run the portable code and the tests still hold. Fixed seeds.
#include "common/CpuFeatures.h"
#include "tests/unit/DifferentialSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Leaves the switch as the environment set it, whatever a test did with it.
class TRestorePortable
{
public:
    TRestorePortable() : m_before(PortableForced()) {}
    TRestorePortable(const TRestorePortable&) = delete;
    TRestorePortable& operator=(const TRestorePortable&) = delete;
    ~TRestorePortable() { ForcePortable(m_before); }

private:
    bool m_before;
};

// The digest through the portable code alone, or through the processor's paths where it has them.
std::string DigestThrough(bool Portable, std::uint32_t HashType, const TPieces& Pieces)
{
    ForcePortable(Portable);
    return DigestOf(HashType, Pieces);
}

std::vector<std::uint32_t> AllHashTypes()
{
    std::vector<std::uint32_t> types(kHashTypeCount);
    types.resize(static_cast<std::size_t>(EnumHashTypes(types.data(), static_cast<int>(types.size()))));
    return types;
}

class HashPaths : public ::testing::TestWithParam<std::uint32_t>
{
protected:
    void ExpectBothPathsAgree(std::mt19937& rng, const std::string& message, std::size_t maxPiece)
    {
        const std::string expected = DigestThrough(true, GetParam(), {message});
        EXPECT_EQ(DigestThrough(false, GetParam(), {message}), expected) << "length " << message.size();
        EXPECT_EQ(DigestThrough(false, GetParam(), RandomPieces(rng, message, maxPiece)), expected)
            << "length " << message.size() << " in pieces";
    }
};

// The lengths where the vector paths start, turn from one register width to the other, and leave
// bytes to the tables or the portable steps, and random ones up to 8 KiB.
TEST_P(HashPaths, ShortAndRandomLengthsWholeAndInPieces)
{
    const TRestorePortable restore;
    std::mt19937 rng(GetParam());
    std::vector<std::size_t> sizes = {0,   1,   15,  16,  17,  31,  32,   33,   63,   64,   65,   127,
                                      128, 129, 255, 256, 257, 383, 1023, 1024, 1025, 4095, 4096, 4097};
    for (int i = 0; i < 150; ++i)
        sizes.push_back(rng() % 8193);
    for (const std::size_t size : sizes)
        ExpectBothPathsAgree(rng, RandomBytes(rng, size), 700);
}

// Runs past the Adler-32 reduction interval of 64 KiB, in random bytes and in the bytes that make
// every sum largest.
TEST_P(HashPaths, LongRunsAndLargestBytes)
{
    const TRestorePortable restore;
    std::mt19937 rng(GetParam() + 1);
    for (const std::size_t size : {65535, 65536, 65537, 200'003}) {
        ExpectBothPathsAgree(rng, RandomBytes(rng, size), 100'000);
        ExpectBothPathsAgree(rng, std::string(size, '\xFF'), 100'000);
    }
}

INSTANTIATE_TEST_SUITE_P(All, HashPaths, ::testing::ValuesIn(AllHashTypes()),
                         [](const auto& info) { return std::string(FindHashTypeInfo(info.param)->Name); });

} // namespace
