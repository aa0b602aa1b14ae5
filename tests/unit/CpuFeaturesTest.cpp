// The switch that forces the portable paths: from the environment at start, and by call.
#include "common/CpuFeatures.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr TCpuFeature kAll[] = {TCpuFeature::Ssse3, TCpuFeature::Sse41,      TCpuFeature::Avx2,
                                TCpuFeature::AesNi, TCpuFeature::Pclmul,     TCpuFeature::ShaNi,
                                TCpuFeature::Vaes,  TCpuFeature::Vpclmulqdq, TCpuFeature::Bmi2};

TEST(CpuFeatures, ThePortableSwitchAnswersNoToEveryFeature)
{
    const char* environment = std::getenv("VEXILOCK_CPU");
    const bool fromEnvironment = environment && std::strcmp(environment, "portable") == 0;
    EXPECT_EQ(PortableForced(), fromEnvironment);

    ForcePortable(true);
    for (const TCpuFeature feature : kAll)
        EXPECT_FALSE(CpuHas(feature));
    ForcePortable(false);
    // What the processor has is named, and asked for, alike.
    const std::string names = " " + CpuFeatureNames() + " ";
    EXPECT_EQ(CpuHas(TCpuFeature::AesNi), names.find(" aes ") != std::string::npos);
    EXPECT_EQ(CpuHas(TCpuFeature::ShaNi), names.find(" sha ") != std::string::npos);
    EXPECT_EQ(CpuHas(TCpuFeature::Bmi2), names.find(" bmi2 ") != std::string::npos);
    ForcePortable(fromEnvironment);
}

} // namespace
