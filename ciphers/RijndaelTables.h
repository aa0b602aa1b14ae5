#pragma once
// The Rijndael (AES, FIPS-197) tables, held in RijndaelTables.cpp. A state column is one word
// with row 0 in the least significant byte; table k serves the byte that comes from row k.
#include <array>
#include <cstdint>

using TRijnByteTable = std::array<std::uint8_t, 256>;
using TRijnWordTable = std::array<std::uint32_t, 256>;

extern const TRijnByteTable kRijnSBox;
extern const TRijnByteTable kRijnInvSBox;
// SubBytes and MixColumns of one byte: kRijnForward[k][x] is the column that S(x) in row k adds.
extern const std::array<TRijnWordTable, 4> kRijnForward;
// InvSubBytes and InvMixColumns of one byte: kRijnInverse[k][x] is the column that InvS(x) in row k adds.
extern const std::array<TRijnWordTable, 4> kRijnInverse;
// InvMixColumns alone, for turning encryption round keys into decryption ones.
extern const std::array<TRijnWordTable, 4> kRijnInvMix;
// The round constants 01, 02, 04, ..., 36 in row 0 (the low byte).
extern const std::array<std::uint32_t, 10> kRijnRoundConstants;
