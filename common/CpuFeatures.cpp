// CpuFeatures.cpp: CPUID read once, the forcing switch read at every question.
#include "common/CpuFeatures.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

constexpr std::size_t kFeatureCount = 9;
using TFeatureSet = std::array<bool, kFeatureCount>;

#if defined(__x86_64__) || defined(__i386__)
// YMM registers are usable only when the operating system saves them on a switch (XCR0 bits 1 and 2).
bool OsSavesYmm()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE))
        return false;
    std::uint32_t low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 0x6) == 0x6;
}

TFeatureSet Detect()
{
    TFeatureSet has{};
    unsigned a, b, c, d;
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        has[static_cast<int>(TCpuFeature::Ssse3)] = c & bit_SSSE3;
        has[static_cast<int>(TCpuFeature::Sse41)] = c & bit_SSE4_1;
        has[static_cast<int>(TCpuFeature::AesNi)] = c & bit_AES;
        has[static_cast<int>(TCpuFeature::Pclmul)] = c & bit_PCLMUL;
    }
    const bool ymm = OsSavesYmm();
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
        has[static_cast<int>(TCpuFeature::Bmi2)] = (b & bit_BMI) && (b & bit_BMI2);
        has[static_cast<int>(TCpuFeature::Avx2)] = ymm && (b & bit_AVX2);
        has[static_cast<int>(TCpuFeature::ShaNi)] = b & bit_SHA;
        has[static_cast<int>(TCpuFeature::Vaes)] = ymm && (b & bit_AVX2) && (c & bit_VAES);
        has[static_cast<int>(TCpuFeature::Vpclmulqdq)] = ymm && (b & bit_AVX2) && (c & bit_VPCLMULQDQ);
    }
    return has;
}
#else
TFeatureSet Detect()
{
    return {};
}
#endif

const TFeatureSet& Detected()
{
    static const TFeatureSet detected = Detect();
    return detected;
}

bool PortableFromEnvironment()
{
    const char* value = std::getenv("VEXILOCK_CPU");
    return value && std::strcmp(value, "portable") == 0;
}

std::atomic<bool>& Forced()
{
    static std::atomic<bool> forced{PortableFromEnvironment()};
    return forced;
}

constexpr std::pair<TCpuFeature, const char*> kNames[] = {
    {TCpuFeature::Ssse3, "ssse3"}, {TCpuFeature::Sse41, "sse4.1"},          {TCpuFeature::Avx2, "avx2"},
    {TCpuFeature::AesNi, "aes"},   {TCpuFeature::Pclmul, "pclmul"},         {TCpuFeature::ShaNi, "sha"},
    {TCpuFeature::Vaes, "vaes"},   {TCpuFeature::Vpclmulqdq, "vpclmulqdq"}, {TCpuFeature::Bmi2, "bmi2"},
};

} // namespace

bool CpuHas(TCpuFeature Feature)
{
    return !Forced().load(std::memory_order_relaxed) && Detected()[static_cast<int>(Feature)];
}

void ForcePortable(bool Portable)
{
    Forced().store(Portable);
}

bool PortableForced()
{
    return Forced().load();
}

std::string CpuFeatureNames()
{
    std::string names;
    for (const auto& [feature, name] : kNames)
        if (Detected()[static_cast<int>(feature)])
            names += (names.empty() ? "" : " ") + std::string(name);
    return names;
}
