#pragma once
// Blowfish (Schneier, 1993): the block cipher core TBlowCore and the file component TBlowfish.
#include "ciphers/BlockFileCipher.h"
#include "common/Exception.h"
#include "common/SecureWipe.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Blowfish {

enum TCipherMode { ECB, CBC, CFB, OFB };
enum TStringMode { smEncode, smNormal };

class EKeyError : public Exception
{
public:
    using Exception::Exception;
};

class EFileError : public Exception
{
public:
    using Exception::Exception;
};

inline constexpr std::size_t kMaxKeyLength = 56;

// The key schedule's stream of key bytes, XORed into the 18 subkeys of 4 bytes each, big-endian.
inline constexpr std::size_t kScheduledKeyLength = 72;
using TScheduledKey = std::array<std::uint8_t, kScheduledKeyLength>;

// Key's Length bytes read cyclically into Bytes, 1 <= Length <= kMaxKeyLength: two keys with the same
// stream are the same key to the cipher.
void ScheduledKeyBytes(const std::uint8_t* Key, std::size_t Length, TScheduledKey& Bytes);

// The key-dependent tables and one 64-bit block. Zero-filled until ScheduleKey runs; a new key
// replaces every table entry, and the tables are wiped when the core goes.
class TBlowCore
{
public:
    ~TBlowCore() { SecureWipe(this, sizeof *this); }

    // Copies the initial P-array and S-boxes (the digits of pi) into the core.
    void ResetTables();
    // Key holds Length bytes, 1 <= Length <= kMaxKeyLength (the component checks); its ScheduledKeyBytes
    // go into the 18 subkeys, then 521 encipherments of a running pair replace P and S.
    void ScheduleKey(const std::uint8_t* Key, std::size_t Length);

    // Enciphers or deciphers the pair (L, R) in place: L is the block's first half.
    void EncipherPair(std::uint32_t& L, std::uint32_t& R) const;
    void DecipherPair(std::uint32_t& L, std::uint32_t& R) const;

    // The block buffer, its halves read and written big-endian.
    std::array<std::uint8_t, 8> Block{};
    void EncipherBlock();
    void DecipherBlock();

    // Count blocks from Blocks, each on its own (ECB), in place, read and written as the block buffer
    // is. Several blocks go through the rounds together so that their table reads overlap. Safe to call
    // from several threads at once on different blocks.
    void EncipherBlocks(std::uint8_t* Blocks, std::size_t Count) const;
    void DecipherBlocks(std::uint8_t* Blocks, std::size_t Count) const;

private:
    [[nodiscard]] std::uint32_t F(std::uint32_t x) const;
    // Target ^= F(Source) ^ Subkey for each of N independent pairs.
    template <std::size_t N>
    void Round(std::uint32_t* Target, const std::uint32_t* Source, std::uint32_t Subkey) const;
    // N pairs (L[i], R[i]) at once, in place.
    template <std::size_t N>
    void EncipherPairs(std::uint32_t* L, std::uint32_t* R) const;
    template <std::size_t N>
    void DecipherPairs(std::uint32_t* L, std::uint32_t* R) const;
    template <std::size_t N, bool Forward>
    void CipherBlocks(std::uint8_t* Blocks) const;

    std::uint32_t m_p[18]{};
    std::uint32_t m_s[4][256]{};
};

// Describes Blowfish to the shared file machinery.
struct TBlowfishCipher
{
    using TCore = TBlowCore;
    using TCipherMode = Blowfish::TCipherMode;
    using TKeyError = EKeyError;
    using TFileError = EFileError;
    static constexpr std::size_t kBlockSize = 8;
    static constexpr Ciphers::TCipherMessages kMessages{
        .KeyNotSet = "Blowfish: Key not set",
        .IVNotSet = "Blowfish: IV not set",
        .InputNotFound = "Blowfish: Input file not found",
        .CouldNotOpenInput = "Blowfish: Could not open input file",
        .CouldNotOpenOutput = "Blowfish: Could not open output file",
        .ErrorWritingOutput = "Blowfish: Error writing output file",
        .ErrorReadingInput = "Blowfish: Error reading input file",
        .SameFile = "Blowfish: Input and output are the same file",
        .NotWholeBlocks = "Blowfish: Input is not a whole number of 8-byte blocks",
        .WrongKeyOrDamaged = "Blowfish: Wrong key or damaged input",
        .OutsideBuffer = "Blowfish: Byte count is not whole blocks within the data buffer",
    };
    static void Encipher(TCore& Core, std::uint8_t* Block);
    static void Decipher(TCore& Core, std::uint8_t* Block);
    static void EncipherBlocks(const TCore& Core, std::uint8_t* Blocks, std::size_t Count)
    {
        Core.EncipherBlocks(Blocks, Count);
    }
    static void DecipherBlocks(const TCore& Core, std::uint8_t* Blocks, std::size_t Count)
    {
        Core.DecipherBlocks(Blocks, Count);
    }
};

inline constexpr const char* kKeyLengthMessage = "Blowfish: Key must be between 1 and 56 bytes";

// Raises EKeyError with kKeyLengthMessage when KeyText's length is outside 1..kMaxKeyLength.
void CheckKeyLength(std::string_view KeyText);

// The Blowfish file component: a key text, a chaining mode (ECB unless set), whole files.
class TBlowfish final : public Ciphers::TBlockFileCipher<TBlowfishCipher>
{
public:
    TBlowfish() = default;

    // KeyText's bytes are the key, unchanged (the caller gives Windows-1251 bytes). A length outside
    // 1..56 raises EKeyError and leaves the previous key in force.
    void SetKeyText(std::string_view KeyText);

    // A stored setting that no operation reads.
    [[nodiscard]] TStringMode StringMode() const { return m_stringMode; }
    void SetStringMode(TStringMode Mode) { m_stringMode = Mode; }

private:
    TStringMode m_stringMode = smEncode;
};

} // namespace Blowfish
