// The XOR copy: every byte combined with the key's lowest 8 bits, whatever the file's length; the key
// converted only at the first byte; refusals before anything is created; failures named, never hidden.
#include "ciphers/XorFile.h"

#include "common/Exception.h"
#include "tests/unit/TempDirTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Bytes of every value, in an order that does not repeat with the block size.
std::string Sample(std::size_t Length)
{
    std::string bytes(Length, '\0');
    for (std::size_t i = 0; i < Length; ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 509);
    return bytes;
}

std::string XorEach(std::string Bytes, unsigned char Key)
{
    for (char& b : Bytes)
        b = static_cast<char>(static_cast<unsigned char>(b) ^ Key);
    return Bytes;
}

// The message of the exception of type E that Action throws, or "" when it throws none.
template <class E = Exception, class Action>
std::string FailureOf(Action action)
{
    try {
        action();
    } catch (const E& e) {
        return e.what();
    }
    return "";
}

// The number of files this process holds open.
std::size_t OpenFiles()
{
    const fs::directory_iterator fds("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

class XorFileTest : public TempDirTest
{};

// Lengths around the block size and far beyond it; the second run restores the source.
TEST_F(XorFileTest, EveryByteIsCombinedAndASecondRunRestoresTheSource)
{
    for (const std::size_t length : {0u, 1u, 4096u, 262143u, 262144u, 262145u, 1000001u}) {
        const std::string plain = Sample(length);
        Write("plain", plain);
        XorFile(Path("plain"), Path("once"), "90");
        EXPECT_EQ(Read(Path("once")), XorEach(plain, 90)) << length << " bytes";
        XorFile(Path("once"), Path("twice"), "90");
        EXPECT_EQ(Read(Path("twice")), plain) << length << " bytes";
    }
}

struct TKeyCase
{
    const char* Key;
    unsigned char Byte;
};

// The key number's lowest 8 bits, in either notation.
TEST_F(XorFileTest, KeysActAsTheirLowestByte)
{
    const TKeyCase cases[] = {{"0", 0},           {"256", 0},          {"-256", 0},   {"7", 7},      {"+7", 7},
                              {" 12", 12},        {"-1", 0xFF},        {"$FF", 0xFF}, {"xff", 0xFF}, {"0XfF", 0xFF},
                              {"-2147483648", 0}, {"$12345678", 0x78}, {"-200", 56}};
    const std::string plain = Sample(3000);
    Write("plain", plain);
    for (const TKeyCase& c : cases) {
        XorFile(Path("plain"), Path("out"), c.Key);
        EXPECT_EQ(Read(Path("out")), XorEach(plain, c.Byte)) << "key " << c.Key;
    }
}

// The key is converted at the first byte, after both files are open; its failure leaves no new file
// and an existing destination as it was.
TEST_F(XorFileTest, AnInvalidKeyLeavesTheDestinationAsItWas)
{
    Write("plain", "some bytes");
    Write("old", "the destination's former content");
    for (const char* key : {"", "12 ", "0x", "$123456789", "2147483648", "сім"}) {
        for (const char* destination : {"old", "new"})
            EXPECT_EQ(FailureOf<EConvertError>([&] { XorFile(Path("plain"), Path(destination), key); }),
                      "'" + std::string(key) + "' is not a valid integer value");
        EXPECT_EQ(Read(Path("old")), "the destination's former content") << "key " << key;
        EXPECT_FALSE(fs::exists(Path("new"))) << "key " << key;
    }
    EXPECT_EQ(Read(Path("plain")), "some bytes");
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

TEST_F(XorFileTest, AnEmptySourceNeverConvertsTheKey)
{
    Write("empty", "");
    Write("old", "former content");
    XorFile(Path("empty"), Path("old"), "not a number");
    EXPECT_EQ(fs::file_size(Path("old")), 0u);
}

// Once both files are open: the output's scratch file beside it, the output itself not yet.
TEST_F(XorFileTest, ProgressCallbackIsCalledOnceBothFilesAreOpen)
{
    Write("plain", Sample(10));
    int calls = 0;
    XorFile(Path("plain"), Path("out"), "1", [&] {
        ++calls;
        EXPECT_EQ(ScratchFilesIn(m_dir), 1u);
        EXPECT_FALSE(fs::exists(Path("out")));
    });
    EXPECT_GE(calls, 1);
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

// However the destination names the source, it is refused before it is created, and the source keeps its bytes.
TEST_F(XorFileTest, ADestinationThatIsTheSourceIsRefused)
{
    Write("source", "precious");
    fs::create_directory(Path("sub"));
    fs::create_symlink(Path("source"), Path("link"));
    fs::create_hard_link(Path("source"), Path("hard"));
    for (const std::string& destination :
         {Path("source"), Path("link"), Path("hard"), Path("sub/../source"), fs::relative(Path("source")).string()}) {
        EXPECT_EQ(FileJobRefusal(Path("source"), destination, kXorNameCheck), TFileJobRefusal::SameFile) << destination;
        EXPECT_EQ(FailureOf([&] { XorFile(Path("source"), destination, "1"); }),
                  "Source and destination are the same file: \"" + Path("source") + "\" and \"" + destination + "\"");
        EXPECT_EQ(Read(Path("source")), "precious") << destination;
    }
}

// Equal names are refused first, even when no such file exists.
TEST_F(XorFileTest, SourcesThatAreNoFileAreRefusedBeforeTheDestinationIsCreated)
{
    EXPECT_EQ(FileJobRefusal(Path("missing"), Path("missing"), kXorNameCheck), TFileJobRefusal::SameFile);
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const struct
    {
        std::string Source, Failure;
    } sources[] = {
        {Path("missing"), "Source file not found: \"" + Path("missing") + "\""},
        {m_dir.string(), "Cannot open file \"" + m_dir.string() + "\": Is a directory"},
        {Path("fifo"), "Cannot open file \"" + Path("fifo") + "\": Not a regular file"},
    };
    for (const auto& [source, failure] : sources) {
        EXPECT_EQ(FileJobRefusal(source, Path("out"), kXorNameCheck), TFileJobRefusal::SourceNotFound);
        EXPECT_EQ(FailureOf([&] { XorFile(source, Path("out"), "1"); }), failure);
    }
    EXPECT_FALSE(fs::exists(Path("out")));
}

// Failures carry the file's name and the system's reason; none passes as success, and none keeps a file open.
TEST_F(XorFileTest, InputOutputFailuresNameTheFileAndTheReason)
{
    Write("plain", Sample(100));
    const std::size_t openBefore = OpenFiles();
    EXPECT_EQ(FailureOf([&] { XorFile(Path("plain"), Path("no/such/dir"), "1"); }),
              "Cannot create file \"" + Path("no/such/dir") + "\": No such file or directory");
    EXPECT_EQ(FailureOf([&] { XorFile(Path("plain"), m_dir.string(), "1"); }),
              "Cannot create file \"" + m_dir.string() + "\": Is a directory");
    EXPECT_EQ(FailureOf([&] { XorFile(Path("plain"), "/dev/full", "1"); }),
              "Cannot write file \"/dev/full\": No space left on device");
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0); // with no reader, its open would block for good
    EXPECT_EQ(FailureOf([&] { XorFile(Path("plain"), Path("fifo"), "1"); }),
              "Cannot create file \"" + Path("fifo") + "\": No such device or address");
    // A regular file whose first byte cannot be read: the key is not reached, no destination appears.
    EXPECT_EQ(FailureOf([&] { XorFile("/proc/self/mem", Path("out"), "not a number"); }),
              "Cannot read file \"/proc/self/mem\": Input/output error");
    EXPECT_FALSE(fs::exists(Path("out")));
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
    EXPECT_THROW(XorFile(Path("plain"), Path("out"), "not a number"), EConvertError);
    EXPECT_EQ(OpenFiles(), openBefore);
}

} // namespace
