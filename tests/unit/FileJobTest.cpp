// What every file job (both block ciphers each way, the XOR copy, and hashing where it applies) does
// beyond its own algorithm: it lets its window breathe between chunks, its output appears whole or
// not at all, it reads an input to its end whatever the size said, and a cut input is an error.
#include "ciphers/Blowfish.h"
#include "ciphers/FileSlices.h"
#include "ciphers/Rijndael.h"
#include "ciphers/XorFile.h"
#include "hash/CryptoAPI.h"
#include "tests/unit/FailureText.h"
#include "tests/unit/FileSizeLimit.h"
#include "tests/unit/TempDirTest.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Ciphers::kSliceSize;

namespace fs = std::filesystem;

class FileJobTest : public TempDirTest
{};

// A job from Input to Output (hashing writes none) with the given progress callback.
using TJob =
    std::function<void(const std::string& Input, const std::string& Output, const TProgressCallback& OnProgress)>;

template <class TComponent>
TJob CipherJob(bool Encrypt)
{
    return [Encrypt](const std::string& Input, const std::string& Output, const TProgressCallback& OnProgress) {
        TComponent component;
        component.SetKeyText("file job key");
        component.OnProgress = OnProgress;
        if (Encrypt)
            component.EncryptFile(Input, Output);
        else
            component.DecryptFile(Input, Output);
    };
}

const TJob kXorJob = [](const std::string& Input, const std::string& Output, const TProgressCallback& OnProgress) {
    XorFile(Input, Output, "7", OnProgress);
};

// The jobs that write a file. A decryption's input is the encryption of the plain bytes.
struct TWritingJob
{
    const char* Name;
    TJob Run;
    TJob MakeInput;  // from the plain bytes to the job's input; empty when they are the input
    const char* Tag; // how the job's messages start: the component's name, or "" for the XOR copy
};

const TWritingJob kWritingJobs[] = {
    {"Blowfish encryption", CipherJob<Blowfish::TBlowfish>(true), {}, "Blowfish"},
    {"Blowfish decryption", CipherJob<Blowfish::TBlowfish>(false), CipherJob<Blowfish::TBlowfish>(true), "Blowfish"},
    {"Rijndael encryption", CipherJob<Rijndael::TRijndael>(true), {}, "Rijndael"},
    {"Rijndael decryption", CipherJob<Rijndael::TRijndael>(false), CipherJob<Rijndael::TRijndael>(true), "Rijndael"},
    {"XOR copy", kXorJob, {}, ""},
};

// The job's input file for Plain bytes.
std::string InputFor(const TWritingJob& Job, const std::string& Plain, const std::string& Dir)
{
    const std::string plain = Dir + "/plain";
    std::ofstream(plain, std::ios::binary) << Plain;
    if (!Job.MakeInput)
        return plain;
    Job.MakeInput(plain, Dir + "/input", {});
    return Dir + "/input";
}

std::string WriteFailure(const TWritingJob& Job, const std::string& Output, const char* Reason)
{
    if (*Job.Tag)
        return std::string(Job.Tag) + ": Error writing output file: " + Reason;
    return "Cannot write file \"" + Output + "\": " + Reason;
}

std::string ReadFailure(const TWritingJob& Job, const std::string& Input, const char* Reason)
{
    if (*Job.Tag)
        return std::string(Job.Tag) + ": Error reading input file: " + Reason;
    return "Cannot read file \"" + Input + "\": " + Reason;
}

// A missing input is "not found"; one that is there but cannot be opened is named with the reason.
std::string OpenFailure(const TWritingJob& Job, const std::string& Input, bool Missing, const char* Reason)
{
    if (*Job.Tag)
        return std::string(Job.Tag) + (Missing ? ": Input file not found: " : ": Could not open input file: ") + Reason;
    return Missing ? "Source file not found: \"" + Input + "\"" : "Cannot open file \"" + Input + "\": " + Reason;
}

// Only an input whose name reaches nothing is "not found"; a folder, a FIFO or a device is there, and
// the job says it could not be opened and why. Either way the output is never created.
TEST_F(FileJobTest, AnInputThatCannotBeOpenedIsNamedForWhatItIs)
{
    fs::create_directories(m_dir / "dir");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_symlink(Path("gone"), Path("dangling"));
    Write("file", "x");
    const struct
    {
        std::string Input;
        bool Missing;
        const char* Reason;
    } inputs[] = {
        {Path("missing"), true, "No such file or directory"}, {Path("dangling"), true, "No such file or directory"},
        {Path("file/inside"), true, "Not a directory"},       {Path("dir"), false, "Is a directory"},
        {Path("fifo"), false, "Not a regular file"},          {"/dev/null", false, "Not a regular file"},
    };
    for (const TWritingJob& job : kWritingJobs) {
        for (const auto& input : inputs) {
            EXPECT_EQ(FailureOf([&] { job.Run(input.Input, Path("out"), {}); }),
                      OpenFailure(job, input.Input, input.Missing, input.Reason))
                << job.Name;
            EXPECT_FALSE(fs::exists(Path("out"))) << job.Name << ": " << input.Input;
        }
    }
}

// The progress callback also says how far the job is: bytes done, never back, of the input's size.
TEST_F(FileJobTest, WithNoBudgetEveryChunkCallsTheProgressCallbackWithItsProgress)
{
    const struct
    {
        const char* Name;
        std::size_t ChunkSize; // bytes the job handles between two chances to call
        TJob Run;
    } jobs[] = {
        {"Blowfish encryption", kSliceSize, CipherJob<Blowfish::TBlowfish>(true)},
        {"Blowfish decryption", kSliceSize, CipherJob<Blowfish::TBlowfish>(false)},
        {"Rijndael encryption", kSliceSize, CipherJob<Rijndael::TRijndael>(true)},
        {"Rijndael decryption", kSliceSize, CipherJob<Rijndael::TRijndael>(false)},
        {"XOR copy", kSliceSize, kXorJob},
        {"MD5 of a file", kHashReadSize,
         [](const std::string& Input, const std::string&, const TProgressCallback& OnProgress) {
             std::string digest;
             ASSERT_EQ(HashFile(HASH_MD5, Input, digest, OnProgress), HASH_NOERROR);
         }},
    };
    constexpr std::size_t kChunks = 8;
    for (const auto& job : jobs) {
        // Whole blocks, so that the same file also decrypts as far as the padding check.
        const std::string input = Write("input", std::string(kChunks * job.ChunkSize, 'k'));
        int calls = 0;
        std::vector<TProgress> reports;
        const auto report = [&](const TProgress& Progress) {
            ++calls;
            reports.push_back(Progress);
        };
        bool finished = true;
        try {
            job.Run(input, Path("output"), TProgressCallback(report, std::chrono::nanoseconds::zero()));
        } catch (const std::exception&) {
            // A decryption of bytes that were never encrypted fails at the padding, after every chunk.
            finished = false;
        }
        EXPECT_GE(calls, static_cast<int>(kChunks)) << job.Name;
        const std::uint64_t size = kChunks * job.ChunkSize;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].Total, size) << job.Name;
            EXPECT_LE(reports[i].Done, size) << job.Name;
            if (i > 0) {
                EXPECT_GE(reports[i].Done, reports[i - 1].Done) << job.Name;
            }
        }
        if (finished) {
            EXPECT_EQ(reports.back().Done, size) << job.Name;
        }
    }
}

// A disk that fills up mid-file fails with the job's message and the system's reason; an existing
// output keeps its bytes, a new one never appears, and no scratch file is left.
TEST_F(FileJobTest, AFullDiskFailsAndLeavesTheOutputAsItWas)
{
    const std::string plain(100000, 'p');
    for (const TWritingJob& job : kWritingJobs) {
        const std::string input = InputFor(job, plain, m_dir.string());
        Write("old", "former content");
        {
            const TFileSizeLimit limit(30000);
            for (const char* output : {"old", "new"})
                EXPECT_EQ(FailureOf([&] { job.Run(input, Path(output), {}); }),
                          WriteFailure(job, Path(output), "File too large"))
                    << job.Name;
        }
        EXPECT_EQ(Read(Path("old")), "former content") << job.Name;
        EXPECT_FALSE(fs::exists(Path("new"))) << job.Name;
        EXPECT_EQ(ScratchFilesIn(m_dir), 0u) << job.Name;
    }
}

// A /proc file says its size is 0 yet holds bytes: every job reads it to its end.
TEST_F(FileJobTest, AnInputIsReadToItsEndWhateverItsSizeSays)
{
    const std::string name = "/proc/version"; // the same bytes at every read
    ASSERT_EQ(fs::file_size(name), 0u);
    const std::string bytes = Read(name);
    ASSERT_FALSE(bytes.empty());
    for (const auto& [there, back] :
         {std::pair{kWritingJobs[0].Run, kWritingJobs[1].Run}, std::pair{kWritingJobs[2].Run, kWritingJobs[3].Run},
          std::pair{kXorJob, kXorJob}}) {
        there(name, Path("there"), {});
        back(Path("there"), Path("back"), {});
        EXPECT_EQ(Read(Path("back")), bytes);
    }
}

// A file cut while a job reads it is a read error, never a shorter result.
TEST_F(FileJobTest, AnInputCutWhileReadIsAnError)
{
    const std::string plain(100000, 'p');
    for (const TWritingJob& job : kWritingJobs) {
        const std::string input = InputFor(job, plain, m_dir.string());
        Write("old", "former content");
        // The first call comes once both files are open, before the first read.
        const TProgressCallback cut([&] { fs::resize_file(input, 4096); });
        EXPECT_EQ(FailureOf([&] { job.Run(input, Path("old"), cut); }),
                  ReadFailure(job, input, "the file shrank while it was read"))
            << job.Name;
        EXPECT_EQ(Read(Path("old")), "former content") << job.Name;
        EXPECT_EQ(ScratchFilesIn(m_dir), 0u) << job.Name;
    }
}

} // namespace
