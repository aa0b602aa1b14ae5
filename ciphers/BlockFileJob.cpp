// BlockFileJob.cpp: the slices of a block cipher's file job, read, padded, checked and written here;
// only the work on the blocks goes back to the cipher, once per slice.
#include "ciphers/BlockFileJob.h"

#include "ciphers/Pkcs7Padding.h"
#include "common/FileIdentity.h"
#include "common/FileJobRefusal.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

namespace Ciphers {

namespace {

// The thrower is the cipher's; it must not come back.
[[noreturn]] void Raise(TRaiseFileError RaiseFileError, const char* Message, std::string Reason = {})
{
    RaiseFileError(Message, std::move(Reason));
    std::terminate();
}

// "Not found" only for a name that reaches nothing: a folder, a FIFO or a file that may not be read is
// there, and is reported as an input that could not be opened.
[[noreturn]] void RaiseUnopened(TRaiseFileError RaiseFileError, const TCipherMessages& Messages,
                                const std::string& Input, std::string Reason)
{
    const bool missing = FileKind(Input) == TFileKind::Missing;
    Raise(RaiseFileError, missing ? Messages.InputNotFound : Messages.CouldNotOpenInput, std::move(Reason));
}

// The reading, the shrink check and the writing both directions share.
class TJobFiles
{
public:
    TJobFiles(const TBlockFileJob& Job, TInputStream Input, int Output) : m_job(Job), m_input(Input), m_output(Output)
    {
    }

    // Reads the next slice and sets its Count and Last.
    void Read(TSlice& Slice)
    {
        const auto n = ReadChunk(m_input.Fd, Slice.Data, kSliceSize);
        if (!n)
            Raise(m_job.RaiseFileError, m_job.Messages.ErrorReadingInput, SystemReason(errno));
        Slice.Count = *n;
        m_position += *n;
        Slice.Last = *n < kSliceSize;
    }

    // A file that ends below the size it had when it was opened was cut while it was read.
    void RefuseShrunk() const
    {
        if (m_position < m_input.SizeAtOpen)
            Raise(m_job.RaiseFileError, m_job.Messages.ErrorReadingInput, kShrankReason);
    }

    void Write(const std::uint8_t* Source, std::size_t Count) const
    {
        if (!WriteChunk(m_output, Source, Count))
            Raise(m_job.RaiseFileError, m_job.Messages.ErrorWritingOutput, SystemReason(errno));
    }

    [[nodiscard]] std::uint64_t Position() const { return m_position; }

private:
    const TBlockFileJob& m_job;
    TInputStream m_input;
    int m_output;
    std::uint64_t m_position = 0;
};

// The encryption of a file, slice by slice: the last slice gets the padding.
class TEncryption final : public TSliceWork
{
public:
    TEncryption(const TBlockFileJob& Job, TInputStream Input, int Output) : m_job(Job), m_files(Job, Input, Output) {}

    void Read(TSlice& Slice) override
    {
        m_files.Read(Slice);
        if (Slice.Last) {
            m_files.RefuseShrunk();
            Slice.Count = AppendPadding(Slice.Data, Slice.Count, m_job.BlockSize);
        }
    }
    void Transform(TSlice& Slice) override { m_job.Transform(Slice.Data, Slice.Count); }
    void Write(TSlice& Slice) override { m_files.Write(Slice.Data, Slice.Count); }

private:
    const TBlockFileJob& m_job;
    TJobFiles m_files;
};

// The decryption of a file, slice by slice. Each slice's last block is held back until the next
// slice is written, in the room before it, so the last slice can check and drop the padding.
class TDecryption final : public TSliceWork
{
public:
    TDecryption(const TBlockFileJob& Job, TInputStream Input, int Output) : m_job(Job), m_files(Job, Input, Output) {}

    void Read(TSlice& Slice) override
    {
        m_files.Read(Slice);
        if (Slice.Count % m_job.BlockSize != 0 || m_files.Position() == 0)
            Raise(m_job.RaiseFileError, m_job.Messages.NotWholeBlocks);
        if (Slice.Last)
            m_files.RefuseShrunk();
    }
    void Transform(TSlice& Slice) override { m_job.Transform(Slice.Data, Slice.Count); }
    void Write(TSlice& Slice) override
    {
        const std::size_t block = m_job.BlockSize;
        std::uint8_t* start = Slice.Data;
        std::size_t total = Slice.Count;
        if (m_holding) {
            start -= block;
            total += block;
            std::memcpy(start, m_held.data(), block);
        }
        if (Slice.Last) {
            const std::optional<std::size_t> length = UnpaddedLength(start, total, block);
            if (!length)
                Raise(m_job.RaiseFileError, m_job.Messages.WrongKeyOrDamaged);
            m_files.Write(start, *length);
            return;
        }
        m_files.Write(start, total - block);
        std::memcpy(m_held.data(), start + total - block, block);
        m_holding = true;
    }

private:
    const TBlockFileJob& m_job;
    TJobFiles m_files;
    bool m_holding = false; // m_held holds the last decrypted block written so far
    std::array<std::uint8_t, kMaxBlockSize> m_held{};
};

// A full disk may show only when the file is closed.
void CommitOutput(const TBlockFileJob& Job, TOutputFile& Output)
{
    if (!Output.Commit())
        Raise(Job.RaiseFileError, Job.Messages.ErrorWritingOutput, SystemReason(errno));
}

// An output that would empty the input reached under another name. An input that is missing or no
// regular file is refused by its opening, which says which it is and why.
void RefuseFileJob(const TBlockFileJob& Job, const std::string& Input, const std::string& Output)
{
    if (FileJobRefusal(Input, Output, TNameCheck::IdentityOnly) == TFileJobRefusal::SameFile)
        Raise(Job.RaiseFileError, Job.Messages.SameFile);
}

// The checks and the opening of both files, then Stream between them.
void RunFileJob(const TBlockFileJob& Job, const std::string& Input, const std::string& Output,
                void (TBlockFileJob::*Stream)(TInputStream, TOutputFile&) const)
{
    RefuseFileJob(Job, Input, Output);
    const TInputFile input = OpenJobInput(Input, Job.Messages, Job.RaiseFileError);
    TOutputFile output = CreateJobOutput(Output, Job.Messages, Job.RaiseFileError);
    (Job.*Stream)(input.Stream(), output);
}

} // namespace

void TBlockFileJob::EncryptFile(const std::string& Input, const std::string& Output) const
{
    RunFileJob(*this, Input, Output, &TBlockFileJob::EncryptStream);
}

void TBlockFileJob::DecryptFile(const std::string& Input, const std::string& Output) const
{
    RunFileJob(*this, Input, Output, &TBlockFileJob::DecryptStream);
}

void TBlockFileJob::EncryptStream(TInputStream Input, TOutputFile& Output) const
{
    Output.Reserve((Input.SizeAtOpen / BlockSize + 1) * BlockSize);
    TEncryption encryption(*this, Input, Output.Fd());
    RunSlices(encryption, Order, BlockSize, Input.SizeAtOpen, OnProgress);
    CommitOutput(*this, Output);
}

void TBlockFileJob::DecryptStream(TInputStream Input, TOutputFile& Output) const
{
    if (Input.SizeAtOpen % BlockSize != 0) // refused at once, without reading a large file first
        Raise(RaiseFileError, Messages.NotWholeBlocks);
    Output.Reserve(Input.SizeAtOpen > BlockSize ? Input.SizeAtOpen - BlockSize : 0); // the padding's least
    TDecryption decryption(*this, Input, Output.Fd());
    RunSlices(decryption, Order, BlockSize, Input.SizeAtOpen, OnProgress);
    CommitOutput(*this, Output);
}

TInputFile OpenJobInput(const std::string& Input, const TCipherMessages& Messages, TRaiseFileError RaiseFileError)
{
    TInputFile input = OpenInputFile(Input);
    if (!input.Handle.IsOpen())
        RaiseUnopened(RaiseFileError, Messages, Input, input.Failure);
    return input;
}

TOutputFile CreateJobOutput(const std::string& Output, const TCipherMessages& Messages, TRaiseFileError RaiseFileError)
{
    TOutputFile output(Output);
    if (!output.IsOpen())
        Raise(RaiseFileError, Messages.CouldNotOpenOutput, SystemReason(errno));
    return output;
}

} // namespace Ciphers
