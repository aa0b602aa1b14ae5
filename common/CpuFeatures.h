#pragma once
// What the processor offers beyond baseline x86-64, asked at run time by the code that has a faster
// path for it; the portable path stays for every other processor. The environment variable
// VEXILOCK_CPU=portable, or ForcePortable(true), makes every answer "no", so that the suite runs
// each algorithm both ways and a fuzzer can compare them.
#include <string>

enum class TCpuFeature {
    Ssse3,
    Sse41,
    Avx2,       // with the operating system saving the YMM registers
    AesNi,      // AES round instructions
    Pclmul,     // carry-less multiplication
    ShaNi,      // SHA-1 and SHA-256 instructions
    Vaes,       // AES rounds on YMM registers (with Avx2)
    Vpclmulqdq, // carry-less multiplication on YMM registers (with Avx2)
    Bmi2,       // the bit-manipulation sets BMI1 and BMI2 (and-not, rotations without flags)
};

// True when the processor has Feature and the portable paths are not forced.
[[nodiscard]] bool CpuHas(TCpuFeature Feature);

// Makes every CpuHas answer false while Portable is true (tests, fuzzing); false restores detection.
void ForcePortable(bool Portable);
[[nodiscard]] bool PortableForced();

// The features the processor has, by their usual names ("aes pclmul sha avx2 ..."), for reports.
[[nodiscard]] std::string CpuFeatureNames();
