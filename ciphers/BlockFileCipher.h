#pragma once
// The file machinery both block ciphers share: the chaining modes, the one chunk buffer, and the
// encryption and decryption of whole files in 4096-byte chunks with PKCS #7 padding of the last
// block. A cipher plugs in its core, block size, exception types and message texts through a
// description type; the calls to the core are resolved at compile time, never virtual per block.
//
// A description type TCipher provides:
//   using TCore = ...;               the key-dependent core; one is created with the component
//   using TCipherMode = ...;         the cipher's own enumeration with ECB, CBC, CFB and OFB
//   using TKeyError = ...;           its exception types, each constructible from a message
//   using TFileError = ...;
//   static constexpr std::size_t kBlockSize;          a divisor of kChunkSize
//   static constexpr TCipherMessages kMessages;       its texts, each starting with its name
//   static void Encipher(TCore&, std::uint8_t* Block); in place, kBlockSize bytes
//   static void Decipher(TCore&, std::uint8_t* Block);
#include "ciphers/FileJobRefusal.h"
#include "common/ChunkFiles.h"
#include "common/KeepAlive.h"
#include "common/OutputFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

inline constexpr std::size_t kChunkSize = 4096;

struct TCipherMessages
{
    const char* KeyNotSet;
    const char* IVNotSet;
    const char* InputNotFound;
    const char* CouldNotOpenOutput;
    const char* ErrorWritingOutput;
    const char* ErrorReadingInput;
    const char* SameFile;          // input and output reach one file
    const char* NotWholeBlocks;    // a cipher text that is empty or not a whole number of blocks
    const char* WrongKeyOrDamaged; // a cipher text whose last block does not decrypt to valid padding
};

template <class TCipher>
class TBlockFileCipher
{
public:
    using TCore = typename TCipher::TCore;
    using TCipherMode = typename TCipher::TCipherMode;
    using TKeyError = typename TCipher::TKeyError;
    using TFileError = typename TCipher::TFileError;
    static constexpr std::size_t kBlockSize = TCipher::kBlockSize;
    static_assert(kChunkSize % kBlockSize == 0, "a chunk holds whole blocks");

    TBlockFileCipher(const TBlockFileCipher&) = delete;
    TBlockFileCipher& operator=(const TBlockFileCipher&) = delete;

    // Called by the file operations once both files are open, then between chunks on a time budget,
    // so a window can repaint while a big file is processed.
    TKeepAlive OnKeepAlive;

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
        RunFileJob(Input, Output, &TBlockFileCipher::EncryptStream);
    }

    // Writes the decryption of Input to Output. The input must be a whole, non-zero number of blocks
    // and its last block must decrypt to valid padding; after any failure Output is as it was.
    void DecryptFile(const std::string& Input, const std::string& Output)
    {
        RunFileJob(Input, Output, &TBlockFileCipher::DecryptStream);
    }

    // Encrypts everything Input holds, read to its end whatever its size said, into Output, and
    // commits Output once every block is written. On any failure Output is left uncommitted.
    void EncryptStream(TInputStream Input, TOutputFile& Output)
    {
        CheckKeyState();
        TKeepAliveClock keepAlive(OnKeepAlive);
        std::uint64_t position = 0;
        for (bool last = false; !last; keepAlive.Tick()) {
            std::size_t n = Read(Input.Fd, m_buffer.data());
            position += n;
            last = n < kChunkSize;
            if (last) {
                RefuseShrunk(Input, position);
                n = AppendPadding(n);
            }
            EncryptBuffer(n);
            Write(Output.Fd(), m_buffer.data(), n);
        }
        CommitOutput(Output);
    }

    // Decrypts Input into Output and commits it. The last block of each chunk is held back until the
    // input's end is known, so the padding is checked however the input ends; nothing is committed
    // before it passes.
    void DecryptStream(TInputStream Input, TOutputFile& Output)
    {
        CheckKeyState();
        if (Input.SizeAtOpen % kBlockSize != 0) // refused at once, without reading a large file first
            throw TFileError(TCipher::kMessages.NotWholeBlocks);
        TKeepAliveClock keepAlive(OnKeepAlive);
        std::uint64_t position = 0;
        std::size_t held = 0; // decrypted bytes at the front of the buffer, not yet written
        for (bool last = false; !last; keepAlive.Tick()) {
            const std::size_t n = Read(Input.Fd, m_buffer.data() + held);
            position += n;
            last = n < kChunkSize;
            if (n % kBlockSize != 0 || position == 0)
                throw TFileError(TCipher::kMessages.NotWholeBlocks);
            DecryptBuffer(n, held);
            const std::size_t total = held + n;
            if (last) {
                RefuseShrunk(Input, position);
                Write(Output.Fd(), m_buffer.data(), UnpaddedLength(total));
            } else {
                Write(Output.Fd(), m_buffer.data(), total - kBlockSize);
                std::memmove(m_buffer.data(), m_buffer.data() + total - kBlockSize, kBlockSize);
                held = kBlockSize;
            }
        }
        CommitOutput(Output);
    }

    // Opens a job's input, or raises the component's "input not found" with the reason.
    static TInputFile OpenInput(const std::string& Input)
    {
        TInputFile input = OpenInputFile(Input);
        if (!input.Handle.IsOpen())
            throw TFileError(TCipher::kMessages.InputNotFound, input.Failure);
        return input;
    }

    // Opens a job's output, or raises the component's "could not open output" with the reason.
    static TOutputFile CreateOutput(const std::string& Output)
    {
        TOutputFile output(Output);
        if (!output.IsOpen())
            throw TFileError(TCipher::kMessages.CouldNotOpenOutput, SystemReason(errno));
        return output;
    }

    // Raises TKeyError when no key is scheduled, or when a chaining mode lacks its IV.
    void CheckKeyState() const
    {
        if (!m_keySet)
            throw TKeyError(TCipher::kMessages.KeyNotSet);
        if (m_cipherMode != TCipherMode::ECB && !m_ivSet)
            throw TKeyError(TCipher::kMessages.IVNotSet);
    }

    // The steps of the file operations, public so the block work can be measured on its own:
    // Count bytes from Offset of the data buffer, in place; Count is a multiple of kBlockSize.
    void EncryptBuffer(std::size_t Count, std::size_t Offset = 0)
    {
        CheckKeyState();
        for (std::size_t at = Offset; at < Offset + Count; at += kBlockSize)
            EncryptBlock(m_buffer.data() + at);
    }

    void DecryptBuffer(std::size_t Count, std::size_t Offset = 0)
    {
        CheckKeyState();
        for (std::size_t at = Offset; at < Offset + Count; at += kBlockSize)
            DecryptBlock(m_buffer.data() + at);
    }

    // The data buffer: one chunk and room for its padding block.
    [[nodiscard]] std::span<std::uint8_t, kChunkSize + kBlockSize> Buffer() { return m_buffer; }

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

    // CBC, CFB (full-block feedback) and OFB; CFB and OFB run the cipher forwards in both directions.
    void EncryptBlock(std::uint8_t* B)
    {
        switch (m_cipherMode) {
        case TCipherMode::ECB: TCipher::Encipher(*m_core, B); break;
        case TCipherMode::CBC:
            Xor(B, m_iv.data());
            TCipher::Encipher(*m_core, B);
            std::memcpy(m_iv.data(), B, kBlockSize);
            break;
        case TCipherMode::CFB:
            TCipher::Encipher(*m_core, m_iv.data());
            Xor(m_iv.data(), B);
            std::memcpy(B, m_iv.data(), kBlockSize);
            break;
        case TCipherMode::OFB:
            TCipher::Encipher(*m_core, m_iv.data());
            Xor(B, m_iv.data());
            break;
        }
    }

    void DecryptBlock(std::uint8_t* B)
    {
        switch (m_cipherMode) {
        case TCipherMode::ECB: TCipher::Decipher(*m_core, B); break;
        case TCipherMode::CBC:
            std::memcpy(m_saved.data(), B, kBlockSize);
            TCipher::Decipher(*m_core, B);
            Xor(B, m_iv.data());
            m_iv = m_saved;
            break;
        case TCipherMode::CFB:
            std::memcpy(m_saved.data(), B, kBlockSize);
            TCipher::Encipher(*m_core, m_iv.data());
            Xor(B, m_iv.data());
            m_iv = m_saved;
            break;
        case TCipherMode::OFB:
            TCipher::Encipher(*m_core, m_iv.data());
            Xor(B, m_iv.data());
            break;
        }
    }

    // The checks and the opening of both files, then Stream between them.
    void RunFileJob(const std::string& Input, const std::string& Output,
                    void (TBlockFileCipher::*Stream)(TInputStream, TOutputFile&))
    {
        CheckKeyState();
        RefuseFileJob(Input, Output);
        const TInputFile input = OpenInput(Input);
        TOutputFile output = CreateOutput(Output);
        (this->*Stream)(input.Stream(), output);
    }

    // A missing input, or an output that would empty the input reached under another name.
    static void RefuseFileJob(const std::string& Input, const std::string& Output)
    {
        switch (FileJobRefusal(Input, Output, TNameCheck::IdentityOnly)) {
        case TFileJobRefusal::SourceNotFound:
            throw TFileError(TCipher::kMessages.InputNotFound, OpenInputFile(Input).Failure);
        case TFileJobRefusal::SameFile: throw TFileError(TCipher::kMessages.SameFile);
        case TFileJobRefusal::None: break;
        }
    }

    static std::size_t Read(int Input, std::uint8_t* Target)
    {
        const auto n = ReadChunk(Input, Target, kChunkSize);
        if (!n)
            throw TFileError(TCipher::kMessages.ErrorReadingInput, SystemReason(errno));
        return *n;
    }

    // A file that ends below the size it had when it was opened was cut while it was read.
    static void RefuseShrunk(TInputStream Input, std::uint64_t Position)
    {
        if (Position < Input.SizeAtOpen)
            throw TFileError(TCipher::kMessages.ErrorReadingInput, kShrankReason);
    }

    static void Write(int Output, const std::uint8_t* Source, std::size_t Count)
    {
        if (!WriteChunk(Output, Source, Count))
            throw TFileError(TCipher::kMessages.ErrorWritingOutput, SystemReason(errno));
    }

    // A full disk may show only when the file is closed.
    static void CommitOutput(TOutputFile& Output)
    {
        if (!Output.Commit())
            throw TFileError(TCipher::kMessages.ErrorWritingOutput, SystemReason(errno));
    }

    // Pads the n bytes of the last chunk to whole blocks: p bytes of value p, 1 <= p <= kBlockSize.
    std::size_t AppendPadding(std::size_t n)
    {
        const std::size_t p = kBlockSize - n % kBlockSize;
        std::fill_n(m_buffer.data() + n, p, static_cast<std::uint8_t>(p));
        return n + p;
    }

    // The length without the padding of the Total decrypted bytes at the front of the buffer
    // (Total >= kBlockSize). A wrong key leaves random bytes there, which almost never pass.
    std::size_t UnpaddedLength(std::size_t Total) const
    {
        const std::uint8_t p = m_buffer[Total - 1];
        const bool valid =
            p >= 1 && p <= kBlockSize &&
            std::all_of(m_buffer.data() + Total - p, m_buffer.data() + Total, [p](std::uint8_t b) { return b == p; });
        if (!valid)
            throw TFileError(TCipher::kMessages.WrongKeyOrDamaged);
        return Total - p;
    }

    std::unique_ptr<TCore> m_core;
    bool m_keySet = false;
    bool m_ivSet = false;
    TBlock m_iv{};
    TBlock m_saved{};
    TCipherMode m_cipherMode = TCipherMode::ECB;
    std::array<std::uint8_t, kChunkSize + kBlockSize> m_buffer{};
};
