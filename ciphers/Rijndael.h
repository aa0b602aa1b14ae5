#pragma once
// Rijndael with a 128-bit block (AES, FIPS-197): the block cipher core TRijnCore and the file
// component TRijndael, which folds a key text into a 128-, 192- or 256-bit key.
#include "ciphers/BlockFileCipher.h"
#include "common/Exception.h"
#include "common/SecureWipe.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Rijndael {

enum TCipherMode { ECB, CBC, CFB, OFB };
enum TStringMode { smMime, smEncode, smNormal };
enum TKeySize { Small128, Med192, Large256 };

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

inline constexpr std::size_t kMaxKeyLength = 255;

// The round keys for one key and the cipher on one 16-byte block. Holds no usable keys (Nr = 0)
// until ExpandKey runs; a new key replaces every round key, and they are wiped when the core goes.
class TRijnCore
{
public:
    ~TRijnCore() { SecureWipe(this, sizeof *this); }

    static constexpr std::size_t kBlockSize = 16;
    static constexpr std::size_t kMaxKeySize = 32;
    // The four columns one round adds; a column is a word with row 0 in its low byte.
    using TRoundKey = std::array<std::uint32_t, 4>;
    using TRoundKeys = std::array<TRoundKey, 15>;

    // Key holds the key in its first L bytes, L = 16, 24 or 32 (the component guarantees it; other
    // values count as the next of those). Sets Nr to 10, 12 or 14 and both round key sequences.
    void ExpandKey(const std::array<std::uint8_t, kMaxKeySize>& Key, std::size_t L);

    // In place; byte 4c + r of the block is row r of column c, for input and output alike.
    void EncipherBlock(std::span<std::uint8_t, kBlockSize> Block) const;
    void DecipherBlock(std::span<std::uint8_t, kBlockSize> Block) const;
    // Count blocks from Blocks, each on its own (ECB), in place. On the processor's AES instructions
    // where it has them (unless the portable code is forced), with several blocks in flight; the same
    // bytes either way. Safe to call from several threads at once on different blocks.
    void EncipherBlocks(std::uint8_t* Blocks, std::size_t Count) const;
    void DecipherBlocks(std::uint8_t* Blocks, std::size_t Count) const;

    [[nodiscard]] std::uint8_t Rounds() const { return m_rounds; }
    // Sets 0 to Nr of the key expansion, and those of the equivalent inverse cipher; the sets
    // above Nr are zero.
    [[nodiscard]] const TRoundKeys& EncryptionKeys() const { return m_encryptionKeys; }
    [[nodiscard]] const TRoundKeys& DecryptionKeys() const { return m_decryptionKeys; }

private:
    std::uint8_t m_rounds = 0;
    TRoundKeys m_encryptionKeys{};
    TRoundKeys m_decryptionKeys{};
};

// Describes Rijndael to the shared file machinery.
struct TRijndaelCipher
{
    using TCore = TRijnCore;
    using TCipherMode = Rijndael::TCipherMode;
    using TKeyError = EKeyError;
    using TFileError = EFileError;
    static constexpr std::size_t kBlockSize = TRijnCore::kBlockSize;
    static constexpr Ciphers::TCipherMessages kMessages{
        .KeyNotSet = "Rijndael: Key not set",
        .IVNotSet = "Rijndael: IV not set",
        .InputNotFound = "Rijndael: Input file not found",
        .CouldNotOpenInput = "Rijndael: Could not open input file",
        .CouldNotOpenOutput = "Rijndael: Could not open output file",
        .ErrorWritingOutput = "Rijndael: Error writing output file",
        .ErrorReadingInput = "Rijndael: Error reading input file",
        .SameFile = "Rijndael: Input and output are the same file",
        .NotWholeBlocks = "Rijndael: Input is not a whole number of 16-byte blocks",
        .WrongKeyOrDamaged = "Rijndael: Wrong key or damaged input",
        .OutsideBuffer = "Rijndael: Byte count is not whole blocks within the data buffer",
    };
    static void Encipher(TCore& Core, std::uint8_t* Block)
    {
        Core.EncipherBlock(std::span<std::uint8_t, kBlockSize>(Block, kBlockSize));
    }
    static void Decipher(TCore& Core, std::uint8_t* Block)
    {
        Core.DecipherBlock(std::span<std::uint8_t, kBlockSize>(Block, kBlockSize));
    }
    static void EncipherBlocks(const TCore& Core, std::uint8_t* Blocks, std::size_t Count)
    {
        Core.EncipherBlocks(Blocks, Count);
    }
    static void DecipherBlocks(const TCore& Core, std::uint8_t* Blocks, std::size_t Count)
    {
        Core.DecipherBlocks(Blocks, Count);
    }
};

inline constexpr const char* kKeyLengthMessage = "Rijndael: Key must be between 1 and 255 bytes";

// 16, 24 or 32.
[[nodiscard]] std::size_t KeyBytes(TKeySize Size);

// A key text folded to a key size: the key in the first Length bytes, the rest zero. Wiped when it goes.
struct TFoldedKey
{
    std::array<std::uint8_t, TRijnCore::kMaxKeySize> Bytes{};
    std::size_t Length = 0;
    ~TFoldedKey() { SecureWipe(Bytes.data(), Bytes.size()); }
};

// KeyText's bytes (the caller gives Windows-1251 bytes) XORed cyclically into KeyBytes(Size) zero
// bytes: byte i lands on position i mod K. A length outside 1..255 raises EKeyError.
[[nodiscard]] TFoldedKey FoldKeyText(std::string_view KeyText, TKeySize Size);

// The Rijndael file component: a key text folded to the key size, a chaining mode (ECB unless
// set), whole files.
class TRijndael final : public Ciphers::TBlockFileCipher<TRijndaelCipher>
{
public:
    TRijndael() = default;

    // Schedules FoldKeyText(KeyText, KeySize()). A length outside 1..255 raises EKeyError and leaves
    // the previous key in force.
    void SetKeyText(std::string_view KeyText);

    // Read only by SetKeyText: a change takes effect with the next key text.
    [[nodiscard]] TKeySize KeySize() const { return m_keySize; }
    void SetKeySize(TKeySize Size) { m_keySize = Size; }

    // A stored setting that no operation reads.
    [[nodiscard]] TStringMode StringMode() const { return m_stringMode; }
    void SetStringMode(TStringMode Mode) { m_stringMode = Mode; }

private:
    TKeySize m_keySize = Small128;
    TStringMode m_stringMode = smMime;
};

} // namespace Rijndael
