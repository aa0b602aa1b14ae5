#pragma once
// Test support for TRSA: a fixed time of day for Randomize and fixed seeds, so key generation is
// reproducible (tests/data/rsa_keygen_reference.py uses the same ones), and an independent reading
// of key texts and cipher texts into GMP numbers.
#include "common/Random.h"
#include "rsa/Base64.h"
#include "rsa/RSA.h"
#include "tests/unit/GmpNumbers.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr std::uint32_t kNoon = 43200000;

// Randomize reads TimeOfDay while this lives.
class TFixedTimeOfDay
{
public:
    explicit TFixedTimeOfDay(std::uint32_t TimeOfDay)
    {
        s_timeOfDay = TimeOfDay;
        SetTimeOfDayClock([] { return s_timeOfDay; });
    }
    TFixedTimeOfDay(const TFixedTimeOfDay&) = delete;
    TFixedTimeOfDay& operator=(const TFixedTimeOfDay&) = delete;
    ~TFixedTimeOfDay() { SetTimeOfDayClock(nullptr); }

private:
    static inline std::uint32_t s_timeOfDay = 0;
};

// Word i is First + i * Step.
inline TBigNumber SteppedSeed(std::uint32_t First, std::uint32_t Step)
{
    TBigNumber seed{};
    for (std::size_t i = 0; i < seed.size(); ++i)
        seed[i] = First + static_cast<std::uint32_t>(i) * Step;
    return seed;
}

inline void GenerateFixed(TRSA& Rsa, TKeyBits Bits, std::uint32_t TimeOfDay)
{
    const TFixedTimeOfDay clock(TimeOfDay);
    Rsa.SetKeyBits(Bits);
    Rsa.GenerateKeys(SteppedSeed(0, 0x9E3779B9u), SteppedSeed(0x7F4A7C15u, 0x7F4A7C15u));
}

struct TKeyTexts
{
    std::string Public, Private;
};

// One generated pair per size and time of day for the whole test program.
inline const TKeyTexts& FixedKeys(TKeyBits Bits, std::uint32_t TimeOfDay = kNoon)
{
    static std::map<std::pair<int, std::uint32_t>, TKeyTexts> cache;
    const auto [entry, fresh] = cache.try_emplace({Bits, TimeOfDay});
    if (fresh) {
        TRSA rsa;
        GenerateFixed(rsa, Bits, TimeOfDay);
        entry->second = {rsa.PublicKey(), rsa.PrivateKey()};
    }
    return entry->second;
}

inline std::pair<std::string, std::string> SplitAtColon(const std::string& Text)
{
    const std::size_t colon = Text.find(':');
    return {Text.substr(0, colon), Text.substr(colon + 1)};
}

// A key text part: groups of four bytes, the first group digit 0, each most significant byte first.
inline mpz_class KeyPartNumber(const std::string& Piece)
{
    const std::string bytes = DecodeBase64(Piece);
    mpz_class number = 0;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        unsigned long digit = 0;
        for (std::size_t j = 0; j < 4; ++j)
            digit = digit << 8 | static_cast<unsigned char>(bytes[i + j]);
        number += mpz_class(digit) << static_cast<mp_bitcnt_t>(8 * i);
    }
    return number;
}

// Bytes as a number, first byte least significant.
inline mpz_class LittleEndianNumber(std::string_view Bytes)
{
    mpz_class number = 0;
    if (!Bytes.empty())
        mpz_import(number.get_mpz_t(), Bytes.size(), -1, 1, 0, 0, Bytes.data());
    return number;
}
