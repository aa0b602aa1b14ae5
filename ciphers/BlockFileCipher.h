#pragma once
// The component state both block ciphers share and their chaining modes over blocks: the core, the
// key and IV flags, the chaining register and the data buffer. A file job (ciphers/BlockFileJob.h) is
// handed the mode's work on one slice at a time; in ECB the slices are spread over the processor's
// threads. A cipher plugs in its core, block size, exception types and message texts through a
// description type; the calls to the core are resolved at compile time, never virtual per block.
//
// A description type TCipher provides:
//   using TCore = ...;               the key-dependent core; one is created with the component
//   using TCipherMode = ...;         the cipher's own enumeration with ECB, CBC, CFB and OFB
//   using TKeyError = ...;           its exception types, each constructible from a message, and
//   using TFileError = ...;          the file error from a message and the system's reason
//   static constexpr std::size_t kBlockSize;          a divisor of kDataBufferSize, at most kMaxBlockSize
//   static constexpr TCipherMessages kMessages;       its texts, each starting with its name
//   static void Encipher(TCore&, std::uint8_t* Block); in place, kBlockSize bytes
//   static void Decipher(TCore&, std::uint8_t* Block);
//   static void EncipherBlocks(const TCore&, std::uint8_t* Blocks, std::size_t Count);
//   static void DecipherBlocks(const TCore&, std::uint8_t* Blocks, std::size_t Count);
//                                    Count blocks each on its own, in place; callable from several
//                                    threads at once
#include "ciphers/BlockFileJob.h"
#include "ciphers/FileSlices.h"
#include "common/AtomicOutput.h"
#include "common/FileDescriptors.h"
#include "common/Progress.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace Ciphers {

// The component's data buffer holds this many bytes and one block of padding.
inline constexpr std::size_t kDataBufferSize = 4096;

template <class TCipher>
class TBlockFileCipher
{
public:
    using TCore = typename TCipher::TCore;
    using TCipherMode = typename TCipher::TCipherMode;
    using TKeyError = typename TCipher::TKeyError;
    using TFileError = typename TCipher::TFileError;
    static constexpr std::size_t kBlockSize = TCipher::kBlockSize;
    static_assert(kDataBufferSize % kBlockSize == 0 && kSliceSize % kBlockSize == 0,
                  "buffers and slices hold whole blocks");
    static_assert(kBlockSize <= kMaxBlockSize, "the file job holds a block back");

    TBlockFileCipher(const TBlockFileCipher&) = delete;
    TBlockFileCipher& operator=(const TBlockFileCipher&) = delete;

    // Called by the file operations once both files are open, then between slices on a time budget,
    // with the bytes done; throwing from it cancels. Always on the thread that started the job.
    TProgressCallback OnProgress;

    [[nodiscard]] TCipherMode CipherMode() const { return m_cipherMode; }
    void SetCipherMode(TCipherMode Mode) { m_cipherMode = Mode; }

    // Loads the chaining register of CBC, CFB and OFB. Every block then updates it, and it carries
    // over from chunk to chunk and from one file operation to the next until the next SetIV.
    void SetIV(std::span<const std::uint8_t, kBlockSize> IV)
    {
        std::ranges::copy(IV, m_iv.begin());
        m_ivSet = true;
    }

    // Writes the encryption of Input to Output: the cipher text alone, kBlockSize * (L / kBlockSize + 1)
    // bytes for L plain bytes. Raises TKeyError before touching any file, TFileError otherwise (with
    // the system's reason where there is one). Output appears only when the whole job succeeded.
    void EncryptFile(const std::string& Input, const std::string& Output)
    {
        CheckKeyState();
        Job(&TBlockFileCipher::EncryptBlocks).EncryptFile(Input, Output);
    }

    // Writes the decryption of Input to Output. The input must be a whole, non-zero number of blocks
    // and its last block must decrypt to valid padding; after any failure Output is as it was.
    void DecryptFile(const std::string& Input, const std::string& Output)
    {
        CheckKeyState();
        Job(&TBlockFileCipher::DecryptBlocks).DecryptFile(Input, Output);
    }

    // Encrypts everything Input holds, read to its end whatever its size said, into Output, and
    // commits Output once every block is written. On any failure Output is left uncommitted.
    void EncryptStream(TInputStream Input, TOutputFile& Output)
    {
        CheckKeyState();
        Job(&TBlockFileCipher::EncryptBlocks).EncryptStream(Input, Output);
    }

    // Decrypts Input into Output and commits it. The last block written so far is held back until the
    // input's end is known, so the padding is checked however the input ends; nothing is committed
    // before it passes.
    void DecryptStream(TInputStream Input, TOutputFile& Output)
    {
        CheckKeyState();
        Job(&TBlockFileCipher::DecryptBlocks).DecryptStream(Input, Output);
    }

    // Opens a job's input, or raises the component's "input not found" or "could not open input" with
    // the reason.
    static TInputFile OpenInput(const std::string& Input)
    {
        return OpenJobInput(Input, TCipher::kMessages, &RaiseFileError);
    }

    // Opens a job's output, or raises the component's "could not open output" with the reason.
    static TOutputFile CreateOutput(const std::string& Output)
    {
        return CreateJobOutput(Output, TCipher::kMessages, &RaiseFileError);
    }

    // Raises TKeyError when no key is scheduled, or when a chaining mode lacks its IV.
    void CheckKeyState() const
    {
        if (!m_keySet)
            throw TKeyError(TCipher::kMessages.KeyNotSet);
        if (m_cipherMode != TCipherMode::ECB && !m_ivSet)
            throw TKeyError(TCipher::kMessages.IVNotSet);
    }

    // The block work on the data buffer under the cipher mode, public so it can be driven and measured
    // on its own: the first Count bytes, in place. Count is a whole number of blocks, at most the
    // buffer's size; any other count raises TFileError and touches nothing.
    void EncryptBuffer(std::size_t Count)
    {
        CheckBufferCount(Count);
        EncryptBlocks(m_buffer.data(), Count);
    }

    void DecryptBuffer(std::size_t Count)
    {
        CheckBufferCount(Count);
        DecryptBlocks(m_buffer.data(), Count);
    }

    // The data buffer: kDataBufferSize bytes and room for a padding block.
    [[nodiscard]] std::span<std::uint8_t, kDataBufferSize + kBlockSize> Buffer() { return m_buffer; }

protected:
    TBlockFileCipher() : m_core(std::make_unique<TCore>()) {}
    ~TBlockFileCipher() = default;

    [[nodiscard]] TCore& Core() { return *m_core; }

    // Called by the component once it has scheduled a new key into the core. The IV is not touched.
    void KeyScheduled()
    {
        m_saved.fill(0);
        m_keySet = true;
    }

private:
    using TBlock = std::array<std::uint8_t, kBlockSize>;

    static void Xor(std::uint8_t* Target, const std::uint8_t* Source)
    {
        for (std::size_t i = 0; i < kBlockSize; ++i)
            Target[i] ^= Source[i];
    }

    // Count bytes from Data in place, a multiple of kBlockSize. ECB hands the core the whole run and
    // may run on several threads at once; CBC, CFB (full-block feedback) and OFB carry the register
    // from block to block, and CFB and OFB run the cipher forwards in both directions.
    void EncryptBlocks(std::uint8_t* Data, std::size_t Count)
    {
        TCore& core = *m_core;
        switch (m_cipherMode) {
        case TCipherMode::ECB: TCipher::EncipherBlocks(core, Data, Count / kBlockSize); break;
        case TCipherMode::CBC:
            ForEachBlock(Data, Count, [&](std::uint8_t* B) {
                Xor(B, m_iv.data());
                TCipher::Encipher(core, B);
                std::memcpy(m_iv.data(), B, kBlockSize);
            });
            break;
        case TCipherMode::CFB:
            ForEachBlock(Data, Count, [&](std::uint8_t* B) {
                TCipher::Encipher(core, m_iv.data());
                Xor(m_iv.data(), B);
                std::memcpy(B, m_iv.data(), kBlockSize);
            });
            break;
        case TCipherMode::OFB: ForEachBlock(Data, Count, [&](std::uint8_t* B) { OfbBlock(B); }); break;
        }
    }

    void DecryptBlocks(std::uint8_t* Data, std::size_t Count)
    {
        TCore& core = *m_core;
        switch (m_cipherMode) {
        case TCipherMode::ECB: TCipher::DecipherBlocks(core, Data, Count / kBlockSize); break;
        case TCipherMode::CBC:
            ForEachBlock(Data, Count, [&](std::uint8_t* B) {
                std::memcpy(m_saved.data(), B, kBlockSize);
                TCipher::Decipher(core, B);
                Xor(B, m_iv.data());
                m_iv = m_saved;
            });
            break;
        case TCipherMode::CFB:
            ForEachBlock(Data, Count, [&](std::uint8_t* B) {
                std::memcpy(m_saved.data(), B, kBlockSize);
                TCipher::Encipher(core, m_iv.data());
                Xor(B, m_iv.data());
                m_iv = m_saved;
            });
            break;
        case TCipherMode::OFB: ForEachBlock(Data, Count, [&](std::uint8_t* B) { OfbBlock(B); }); break;
        }
    }

    template <class TStep>
    static void ForEachBlock(std::uint8_t* Data, std::size_t Count, TStep Step)
    {
        for (std::size_t at = 0; at < Count; at += kBlockSize)
            Step(Data + at);
    }

    // The same in both directions.
    void OfbBlock(std::uint8_t* B)
    {
        TCipher::Encipher(*m_core, m_iv.data());
        Xor(B, m_iv.data());
    }

    // ECB blocks stand alone; the chaining modes carry the register from slice to slice.
    [[nodiscard]] TSliceOrder SliceOrder() const
    {
        return m_cipherMode == TCipherMode::ECB ? TSliceOrder::Independent : TSliceOrder::InOrder;
    }

    // A file job whose slices go through Blocks under the cipher mode.
    [[nodiscard]] TBlockFileJob Job(void (TBlockFileCipher::*Blocks)(std::uint8_t*, std::size_t))
    {
        return {
            .BlockSize = kBlockSize,
            .Messages = TCipher::kMessages,
            .RaiseFileError = &RaiseFileError,
            .Order = SliceOrder(),
            .Transform = [this, Blocks](std::uint8_t* Data, std::size_t Count) { (this->*Blocks)(Data, Count); },
            .OnProgress = OnProgress,
        };
    }

    [[noreturn]] static void RaiseFileError(const char* Message, std::string Reason)
    {
        throw TFileError(Message, std::move(Reason));
    }

    void CheckBufferCount(std::size_t Count) const
    {
        CheckKeyState();
        if (Count % kBlockSize != 0 || Count > m_buffer.size())
            throw TFileError(TCipher::kMessages.OutsideBuffer);
    }

    std::unique_ptr<TCore> m_core;
    bool m_keySet = false;
    bool m_ivSet = false;
    TBlock m_iv{};
    TBlock m_saved{};
    TCipherMode m_cipherMode = TCipherMode::ECB;
    std::array<std::uint8_t, kDataBufferSize + kBlockSize> m_buffer{};
};

} // namespace Ciphers
