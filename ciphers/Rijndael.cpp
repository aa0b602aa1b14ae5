// Rijndael.cpp: Rijndael with a 128-bit block (AES, FIPS-197): the key expansion of section 5.2,
// the cipher by round tables, the equivalent inverse cipher of section 5.3.5, the choice between
// the tables and the processor's AES instructions, and the key text of the file component.
#include "ciphers/Rijndael.h"

#include "ciphers/RijndaelInstructions.h"
#include "ciphers/RijndaelTables.h"
#include "common/ByteOrder.h"
#include "common/CpuFeatures.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Rijndael {

namespace {

using TState = std::array<std::uint32_t, 4>;
using TRoundKey = TRijnCore::TRoundKey;

[[gnu::always_inline]] inline std::uint8_t Row(std::uint32_t column, int r)
{
    return static_cast<std::uint8_t>(column >> (8 * r));
}

// A column's rows are its bytes, row 0 first: the word's least significant byte.
[[gnu::always_inline]] inline std::uint32_t LoadColumn(const std::uint8_t* p)
{
    return LoadLittleEndian<std::uint32_t>(p);
}

[[gnu::always_inline]] inline TState LoadState(std::span<const std::uint8_t, 16> block, const TRoundKey& key)
{
    return {LoadColumn(&block[0]) ^ key[0], LoadColumn(&block[4]) ^ key[1], LoadColumn(&block[8]) ^ key[2],
            LoadColumn(&block[12]) ^ key[3]};
}

[[gnu::always_inline]] inline void StoreState(std::span<std::uint8_t, 16> block, const TState& s)
{
    for (int c = 0; c < 4; ++c)
        StoreLittleEndian(&block[4 * c], s[c]);
}

// ShiftRows moves row r of column c + r into column c; InvShiftRows moves it back from c - r.
// Each output column takes one table word per row of the column it comes from.
template <int Step>
[[gnu::always_inline]] inline std::uint32_t TableColumn(const std::array<TRijnWordTable, 4>& T, const TState& s, int c)
{
    return T[0][Row(s[c], 0)] ^ T[1][Row(s[(c + Step) & 3], 1)] ^ T[2][Row(s[(c + 2 * Step) & 3], 2)] ^
           T[3][Row(s[(c + 3 * Step) & 3], 3)];
}

template <int Step>
[[gnu::always_inline]] inline std::uint32_t SubstitutedColumn(const TRijnByteTable& box, const TState& s, int c)
{
    return box[Row(s[c], 0)] | std::uint32_t{box[Row(s[(c + Step) & 3], 1)]} << 8 |
           std::uint32_t{box[Row(s[(c + 2 * Step) & 3], 2)]} << 16 |
           std::uint32_t{box[Row(s[(c + 3 * Step) & 3], 3)]} << 24;
}

template <int Step>
[[gnu::always_inline]] inline TState Round(const std::array<TRijnWordTable, 4>& T, const TState& s,
                                           const TRoundKey& key)
{
    return {TableColumn<Step>(T, s, 0) ^ key[0], TableColumn<Step>(T, s, 1) ^ key[1],
            TableColumn<Step>(T, s, 2) ^ key[2], TableColumn<Step>(T, s, 3) ^ key[3]};
}

template <int Step>
[[gnu::always_inline]] inline TState FinalRound(const TRijnByteTable& box, const TState& s, const TRoundKey& key)
{
    return {SubstitutedColumn<Step>(box, s, 0) ^ key[0], SubstitutedColumn<Step>(box, s, 1) ^ key[1],
            SubstitutedColumn<Step>(box, s, 2) ^ key[2], SubstitutedColumn<Step>(box, s, 3) ^ key[3]};
}

// The Nr - 1 full rounds are written out by the folds, so no loop or round count is tested per round.
template <std::size_t Nr, std::size_t... R>
[[gnu::always_inline]] inline void ForwardRounds(TState& s, const TRijnCore::TRoundKeys& keys,
                                                 std::index_sequence<R...>)
{
    ((s = Round<1>(kRijnForward, s, keys[R + 1])), ...);
}

template <std::size_t Nr, std::size_t... R>
[[gnu::always_inline]] inline void InverseRounds(TState& s, const TRijnCore::TRoundKeys& keys,
                                                 std::index_sequence<R...>)
{
    ((s = Round<-1>(kRijnInverse, s, keys[Nr - 1 - R])), ...);
}

template <std::size_t Nr>
void Encipher(const TRijnCore::TRoundKeys& keys, std::uint8_t* block)
{
    TState s = LoadState(std::span<const std::uint8_t, 16>(block, 16), keys[0]);
    ForwardRounds<Nr>(s, keys, std::make_index_sequence<Nr - 1>{});
    StoreState(std::span<std::uint8_t, 16>(block, 16), FinalRound<1>(kRijnSBox, s, keys[Nr]));
}

template <std::size_t Nr>
void Decipher(const TRijnCore::TRoundKeys& keys, std::uint8_t* block)
{
    TState s = LoadState(std::span<const std::uint8_t, 16>(block, 16), keys[Nr]);
    InverseRounds<Nr>(s, keys, std::make_index_sequence<Nr - 1>{});
    StoreState(std::span<std::uint8_t, 16>(block, 16), FinalRound<-1>(kRijnInvSBox, s, keys[0]));
}

// The tables one block at a time; the processor overlaps the independent blocks by itself.
template <bool Forward>
void PortableBlocks(const TRijnCore::TRoundKeys& keys, std::size_t rounds, std::uint8_t* blocks, std::size_t count)
{
    const auto each = [&](auto cipher) {
        for (std::size_t i = 0; i < count; ++i)
            cipher(keys, blocks + 16 * i);
    };
    switch (rounds) {
    case 10: return each(Forward ? Encipher<10> : Decipher<10>);
    case 12: return each(Forward ? Encipher<12> : Decipher<12>);
    case 14: return each(Forward ? Encipher<14> : Decipher<14>);
    }
}

using TInstructionRoutine = void (*)(const std::uint8_t* Keys, unsigned Rounds, std::uint8_t* Blocks,
                                     std::size_t Count);

// The AES instruction routine this processor offers for a direction, or none.
TInstructionRoutine InstructionRoutine([[maybe_unused]] bool forward)
{
#ifdef VX_AES_INSTRUCTIONS
    if (CpuHas(TCpuFeature::AesNi) && CpuHas(TCpuFeature::Vaes))
        return forward ? VaesEncipherBlocks : VaesDecipherBlocks;
    if (CpuHas(TCpuFeature::AesNi))
        return forward ? AesNiEncipherBlocks : AesNiDecipherBlocks;
#endif
    return nullptr;
}

// A set of four columns is the instructions' 128-bit round key as it lies in memory (x86 is little-endian).
static_assert(sizeof(TRijnCore::TRoundKeys) == 15 * 16, "round key sets lie back to back");

template <bool Forward>
void CipherBlocks(const TRijnCore::TRoundKeys& keys, std::size_t rounds, std::uint8_t* blocks, std::size_t count)
{
    if (rounds == 0) // no key expanded: nothing to apply
        return;
    if (const TInstructionRoutine routine = InstructionRoutine(Forward))
        return routine(reinterpret_cast<const std::uint8_t*>(keys.data()), static_cast<unsigned>(rounds), blocks,
                       count);
    PortableBlocks<Forward>(keys, rounds, blocks, count);
}

std::uint32_t SubWord(std::uint32_t column)
{
    return SubstitutedColumn<0>(kRijnSBox, TState{column}, 0);
}

std::uint32_t InvMixColumn(std::uint32_t column)
{
    return TableColumn<0>(kRijnInvMix, TState{column}, 0);
}

} // namespace

void TRijnCore::ExpandKey(const std::array<std::uint8_t, kMaxKeySize>& Key, std::size_t L)
{
    const std::size_t Nk = L <= 16 ? 4 : L <= 24 ? 6 : 8;
    m_rounds = static_cast<std::uint8_t>(Nk + 6);
    m_encryptionKeys = {};
    m_decryptionKeys = {};

    std::array<std::uint8_t, kMaxKeySize> working{};
    std::copy_n(Key.begin(), std::min(L, kMaxKeySize), working.begin());

    // w[i] is column i of the expansion: set i / 4, column i % 4.
    const auto w = [this](std::size_t i) -> std::uint32_t& { return m_encryptionKeys[i / 4][i % 4]; };
    for (std::size_t i = 0; i < Nk; ++i)
        w(i) = LoadColumn(&working[4 * i]);
    for (std::size_t i = Nk; i < 4 * (m_rounds + 1u); ++i) {
        std::uint32_t t = w(i - 1);
        if (i % Nk == 0)
            t = SubWord(std::rotr(t, 8)) ^ kRijnRoundConstants[i / Nk - 1]; // RotWord lifts row 1 to row 0
        else if (Nk == 8 && i % Nk == 4)
            t = SubWord(t);
        w(i) = w(i - Nk) ^ t;
    }

    SecureWipe(working.data(), working.size());

    m_decryptionKeys = m_encryptionKeys;
    for (std::size_t round = 1; round < m_rounds; ++round)
        for (auto& column : m_decryptionKeys[round])
            column = InvMixColumn(column);
}

void TRijnCore::EncipherBlock(std::span<std::uint8_t, kBlockSize> Block) const
{
    EncipherBlocks(Block.data(), 1);
}

void TRijnCore::DecipherBlock(std::span<std::uint8_t, kBlockSize> Block) const
{
    DecipherBlocks(Block.data(), 1);
}

void TRijnCore::EncipherBlocks(std::uint8_t* Blocks, std::size_t Count) const
{
    CipherBlocks<true>(m_encryptionKeys, m_rounds, Blocks, Count);
}

void TRijnCore::DecipherBlocks(std::uint8_t* Blocks, std::size_t Count) const
{
    CipherBlocks<false>(m_decryptionKeys, m_rounds, Blocks, Count);
}

std::size_t KeyBytes(TKeySize Size)
{
    switch (Size) {
    case Med192: return 24;
    case Large256: return 32;
    default: return 16;
    }
}

TFoldedKey FoldKeyText(std::string_view KeyText, TKeySize Size)
{
    if (KeyText.empty() || KeyText.size() > kMaxKeyLength)
        throw EKeyError(kKeyLengthMessage);
    // A text longer than the key wraps round and is XORed onto the bytes before it.
    TFoldedKey key;
    key.Length = KeyBytes(Size);
    for (std::size_t i = 0; i < KeyText.size(); ++i)
        key.Bytes[i % key.Length] ^= static_cast<std::uint8_t>(KeyText[i]);
    return key;
}

void TRijndael::SetKeyText(std::string_view KeyText)
{
    const TFoldedKey key = FoldKeyText(KeyText, m_keySize);
    Core().ExpandKey(key.Bytes, key.Length);
    KeyScheduled();
}

} // namespace Rijndael
