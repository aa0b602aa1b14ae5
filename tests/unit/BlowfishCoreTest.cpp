// The Blowfish core against the published test vectors (tests/data/blowfish.vec), and the key
// schedule's independence from what was scheduled before.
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

} // namespace
