#pragma once
// The file machinery both block ciphers share: the chaining modes, the data buffer of one chunk, and
// the encryption and decryption of whole files in slices (ciphers/FileSlices.h) with PKCS #7 padding
// of the last block; in ECB the slices are spread over the processor's threads. A cipher plugs in its
// core, block size, exception types and message texts through a description type; the calls to the
// core are resolved at compile time, never virtual per block.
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
//   static void EncipherBlocks(const TCore&, std::uint8_t* Blocks, std::size_t Count);
//   static void DecipherBlocks(const TCore&, std::uint8_t* Blocks, std::size_t Count);
//                                    Count blocks each on its own, in place; callable from several
//                                    threads at once
#include "ciphers/FileSlices.h"
#include "common/AtomicOutput.h"
#include "common/FileDescriptors.h"
#include "common/FileJobRefusal.h"
#include "common/Progress.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

// The component's data buffer holds one chunk (and its padding); files go through in slices.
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
    static_assert(kChunkSize % kBlockSize == 0 && kSliceSize % kBlockSize == 0, "chunks and slices hold whole blocks");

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
        Output.Reserve((Input.SizeAtOpen / kBlockSize + 1) * kBlockSize);
        TEncryption encryption(*this, Input, Output.Fd());
        RunSlices(encryption, SliceOrder(), kBlockSize, Input.SizeAtOpen, OnProgress);
        CommitOutput(Output);
    }

    // Decrypts Input into Output and commits it. The last block written so far is held back until the
    // input's end is known, so the padding is checked however the input ends; nothing is committed
    // before it passes.
    void DecryptStream(TInputStream Input, TOutputFile& Output)
    {
        CheckKeyState();
        if (Input.SizeAtOpen % kBlockSize != 0) // refused at once, without reading a large file first
            throw TFileError(TCipher::kMessages.NotWholeBlocks);
        Output.Reserve(Input.SizeAtOpen > kBlockSize ? Input.SizeAtOpen - kBlockSize : 0); // the padding's least
        TDecryption decryption(*this, Input, Output.Fd());
        RunSlices(decryption, SliceOrder(), kBlockSize, Input.SizeAtOpen, OnProgress);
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

    // The block work on the data buffer under the cipher mode, public so it can be driven and measured
    // on its own: Count bytes from Offset, in place; Count is a multiple of kBlockSize.
    void EncryptBuffer(std::size_t Count, std::size_t Offset = 0)
    {
        CheckKeyState();
        EncryptBlocks(m_buffer.data() + Offset, Count);
    }

    void DecryptBuffer(std::size_t Count, std::size_t Offset = 0)
    {
        CheckKeyState();
        DecryptBlocks(m_buffer.data() + Offset, Count);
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

    // The encryption of a file, slice by slice: the last slice gets the padding.
    class TEncryption final : public TSliceWork
    {
    public:
        TEncryption(TBlockFileCipher& Cipher, TInputStream Input, int Output)
            : m_cipher(Cipher)
            , m_input(Input)
            , m_output(Output)
        {
        }
        void Read(TSlice& Slice) override
        {
            Slice.Count = ReadSlice(m_input.Fd, Slice.Data);
            m_position += Slice.Count;
            Slice.Last = Slice.Count < kSliceSize;
            if (Slice.Last) {
                RefuseShrunk(m_input, m_position);
                Slice.Count = AppendPadding(Slice.Data, Slice.Count);
            }
        }
        void Transform(TSlice& Slice) override { m_cipher.EncryptBlocks(Slice.Data, Slice.Count); }
        void Write(TSlice& Slice) override { TBlockFileCipher::Write(m_output, Slice.Data, Slice.Count); }

    private:
        TBlockFileCipher& m_cipher;
        TInputStream m_input;
        int m_output;
        std::uint64_t m_position = 0;
    };

    // The decryption of a file, slice by slice. Each slice's last block is held back until the next
    // slice is written, in the room before it, so the last slice can check and drop the padding.
    class TDecryption final : public TSliceWork
    {
    public:
        TDecryption(TBlockFileCipher& Cipher, TInputStream Input, int Output)
            : m_cipher(Cipher)
            , m_input(Input)
            , m_output(Output)
        {
        }
        void Read(TSlice& Slice) override
        {
            Slice.Count = ReadSlice(m_input.Fd, Slice.Data);
            m_position += Slice.Count;
            Slice.Last = Slice.Count < kSliceSize;
            if (Slice.Count % kBlockSize != 0 || m_position == 0)
                throw TFileError(TCipher::kMessages.NotWholeBlocks);
            if (Slice.Last)
                RefuseShrunk(m_input, m_position);
        }
        void Transform(TSlice& Slice) override { m_cipher.DecryptBlocks(Slice.Data, Slice.Count); }
        void Write(TSlice& Slice) override
        {
            std::uint8_t* start = Slice.Data;
            std::size_t total = Slice.Count;
            if (m_holding) {
                start -= kBlockSize;
                total += kBlockSize;
                std::memcpy(start, m_held.data(), kBlockSize);
            }
            if (Slice.Last) {
                TBlockFileCipher::Write(m_output, start, UnpaddedLength(start, total));
                return;
            }
            TBlockFileCipher::Write(m_output, start, total - kBlockSize);
            std::memcpy(m_held.data(), start + total - kBlockSize, kBlockSize);
            m_holding = true;
        }

    private:
        TBlockFileCipher& m_cipher;
        TInputStream m_input;
        int m_output;
        std::uint64_t m_position = 0;
        bool m_holding = false; // m_held holds the last decrypted block written so far
        TBlock m_held{};
    };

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

    static std::size_t ReadSlice(int Input, std::uint8_t* Target)
    {
        const auto n = ReadChunk(Input, Target, kSliceSize);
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

    // Pads the n bytes from Data to whole blocks: p bytes of value p, 1 <= p <= kBlockSize.
    static std::size_t AppendPadding(std::uint8_t* Data, std::size_t n)
    {
        const std::size_t p = kBlockSize - n % kBlockSize;
        std::fill_n(Data + n, p, static_cast<std::uint8_t>(p));
        return n + p;
    }

    // The length without the padding of the Total decrypted bytes from Data (Total >= kBlockSize). A
    // wrong key leaves random bytes there, which almost never pass.
    static std::size_t UnpaddedLength(const std::uint8_t* Data, std::size_t Total)
    {
        const std::uint8_t p = Data[Total - 1];
        const bool valid = p >= 1 && p <= kBlockSize &&
                           std::all_of(Data + Total - p, Data + Total, [p](std::uint8_t b) { return b == p; });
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
