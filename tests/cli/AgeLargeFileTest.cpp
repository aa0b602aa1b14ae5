// An age file past 4 GiB both ways between vexilock-cli and `age`: the plain text streams from the test
// through a pipe, each decryption streams into sha256sum, and the digests must match the plain text's.
// vexilock-cli runs with its address space limited to far less than the file, so it cannot hold it.
#include "tests/cli/CliTestSupport.h"
#include "tests/cli/RunningProcess.h"
#include "tests/unit/SparseFile.h"
#include "tests/unit/TempDirTest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Past 4 GiB by a partial chunk of the payload, so the count of chunks and of bytes overflow 32 bits.
constexpr std::uint64_t kSize = (4ull << 30) + 100 * 1024;
constexpr rlim_t kAddressSpace = 1ull << 30;

// The plain text, a slice at a time: each 8 bytes hold their own offset, so a chunk out of place, lost
// or repeated changes the digest.
template <class TSink>
bool StreamPlainText(TSink Sink)
{
    std::vector<std::uint64_t> slice((1 << 20) / sizeof(std::uint64_t));
    for (std::uint64_t offset = 0; offset < kSize; offset += slice.size() * sizeof(std::uint64_t)) {
        for (std::size_t i = 0; i < slice.size(); ++i)
            slice[i] = offset + i * sizeof(std::uint64_t);
        const std::size_t bytes = std::min<std::uint64_t>(slice.size() * sizeof(std::uint64_t), kSize - offset);
        if (!Sink(std::string(reinterpret_cast<const char*>(slice.data()), bytes)))
            return false;
    }
    return true;
}

// The digest of what Command writes on standard output, and the command's own status.
TCliResult DigestOfOutput(const std::string& Command)
{
    return RunShell("bash -o pipefail -c " + ShellQuoted(Command + " | sha256sum"));
}

// The first field of sha256sum's line.
std::string DigestOf(const std::string& Line)
{
    return Line.substr(0, Line.find(' '));
}

class AgeLargeFile : public TempDirTest
{
protected:
    // Encrypts the plain text into Cipher by Binary (with Args), fed through standard input; the
    // plain text's digest.
    std::string EncryptStreamed(const TProcessSettings& Settings, const std::vector<std::string>& Args)
    {
        const std::string digestFile = Path("plain.sha256");
        FILE* digest = ::popen(("sha256sum > " + ShellQuoted(digestFile)).c_str(), "we");
        TRunningProcess encrypt(Args, Path("log"), Settings);
        const bool fed = StreamPlainText([&](const std::string& Slice) {
            return encrypt.Feed(Slice) && std::fwrite(Slice.data(), 1, Slice.size(), digest) == Slice.size();
        });
        encrypt.EndInput();
        const int status = encrypt.Wait();
        EXPECT_EQ(::pclose(digest), 0);
        EXPECT_TRUE(fed && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << Settings.Binary << ": " << Read(Path("log"));
        return DigestOf(Read(digestFile));
    }
};

TEST_F(AgeLargeFile, PastFourGibibytesBothWaysWithAge)
{
    if (!HaveTool("age") || !HaveTool("age-keygen"))
        GTEST_SKIP() << "age and age-keygen are not installed (./build.sh test installs them)";
    // One cipher text at a time, and room to spare.
    if (const std::string lack = LackOfRoom(m_dir, kSize + (1ull << 30)); !lack.empty())
        GTEST_SKIP() << lack;
    const std::string identity = Path("id"), cipher = Path("cipher");
    ASSERT_EQ(RunShell("age-keygen -o " + ShellQuoted(identity)).Status, 0);
    const std::string recipient = LinesOf(Read(identity))[1].substr(14);
    const std::string cli = std::string("ulimit -v ") + std::to_string(kAddressSpace / 1024) + "; " + VX_CLI_BINARY;

    const std::string plain = EncryptStreamed(TProcessSettings{.AddressSpace = kAddressSpace},
                                              {"age", "encrypt", "-r", recipient, "-", cipher});
    ASSERT_EQ(plain.size(), 64u);
    const TCliResult theyDecrypted = DigestOfOutput("age -d -i " + ShellQuoted(identity) + " " + ShellQuoted(cipher));
    EXPECT_EQ(theyDecrypted.Status, 0) << theyDecrypted.Err;
    EXPECT_EQ(DigestOf(theyDecrypted.Out), plain) << "age -d of vexilock-cli's file";
    std::filesystem::remove(cipher);

    const std::string age = LinesOf(RunShell("command -v age").Out).at(0);
    EXPECT_EQ(EncryptStreamed(TProcessSettings{.Binary = age}, {"-r", recipient, "-o", cipher}), plain);
    const TCliResult decrypted =
        DigestOfOutput("(" + cli + " age decrypt -i " + ShellQuoted(identity) + " " + ShellQuoted(cipher) + " -)");
    EXPECT_EQ(decrypted.Status, 0) << decrypted.Err;
    EXPECT_EQ(DigestOf(decrypted.Out), plain) << "vexilock-cli's decryption of age's file";
    std::filesystem::remove(cipher);
}

} // namespace
