// The Blowfish core against the published test vectors (tests/data/blowfish.vec), the key
// schedule's independence from what was scheduled before, and runs of blocks against single blocks.
#include "ciphers/Blowfish.h"
#include "tests/unit/CipherTestSupport.h"

#include <cstring>

namespace {

using Blowfish::TBlowCore;

void Schedule(TBlowCore& Core, const std::string& Key)
{
    Core.ScheduleKey(reinterpret_cast<const std::uint8_t*>(Key.data()), Key.size());
}

std::string Apply(TBlowCore& Core, const std::string& In, bool Encipher)
{
    std::memcpy(Core.Block.data(), In.data(), 8);
    Encipher ? Core.EncipherBlock() : Core.DecipherBlock();
    return {reinterpret_cast<const char*>(Core.Block.data()), 8};
}

TEST(BlowfishCore, PublishedVectorsBothWays)
{
    const auto vectors = ReadCipherVectors(VX_CIPHER_VECTORS);
    ASSERT_GE(vectors.size(), 58u);
    TBlowCore core;
    for (const TCipherVector& v : vectors) {
        if (v.Section != "Blowfish")
            continue;
        Schedule(core, v.Key);
        EXPECT_EQ(Apply(core, v.In, true), v.Out) << "blowfish.vec:" << v.Line;
        EXPECT_EQ(Apply(core, v.Out, false), v.In) << "blowfish.vec:" << v.Line;
    }
}

// Every schedule starts from the constants: the tables a key gives do not depend on the key before.
TEST(BlowfishCore, ScheduleForgetsThePreviousKey)
{
    TBlowCore fresh, reused;
    Schedule(reused, "an earlier key of many bytes, 56 of them, to fill all");
    Schedule(reused, "key");
    Schedule(fresh, "key");
    const std::string block = "8 bytes!";
    EXPECT_EQ(Apply(reused, block, true), Apply(fresh, block, true));
}

// Runs of every length past a few sets of lanes, so each way of grouping blocks is met.
TEST(BlowfishCore, EveryRunLengthGivesTheBlocksOneByOne)
{
    std::mt19937 rng(8);
    TBlowCore core;
    Schedule(core, RandomBytes(rng, 13));
    for (std::size_t count = 0; count <= 20; ++count) {
        std::string bytes = RandomBytes(rng, 8 * count), oneByOne;
        for (std::size_t i = 0; i < count; ++i)
            oneByOne += Apply(core, bytes.substr(8 * i, 8), true);
        auto* blocks = reinterpret_cast<std::uint8_t*>(bytes.data());
        core.EncipherBlocks(blocks, count);
        EXPECT_EQ(bytes, oneByOne) << count << " blocks";
        core.DecipherBlocks(blocks, count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(Apply(core, oneByOne.substr(8 * i, 8), false), bytes.substr(8 * i, 8)) << count << " blocks";
    }
}

} // namespace
