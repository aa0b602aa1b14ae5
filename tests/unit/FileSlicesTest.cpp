// File jobs in slices spread over threads: the slice machinery's order, failures and progress on a
// work of its own; then ECB files of both ciphers and the XOR copy around slice and chunk edges, which
// must equal a plain sequential reference block for block, and their failures on inputs of many slices.
#include "ciphers/FileSlices.h"

#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"
#include "ciphers/XorFile.h"
#include "common/Exception.h"
#include "tests/unit/CipherTestSupport.h"
#include "tests/unit/FailureText.h"
#include "tests/unit/FileSizeLimit.h"

#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace {

using Ciphers::kSliceSize;
using Ciphers::RunSlices;
using Ciphers::TSlice;
using Ciphers::TSliceOrder;
using Ciphers::TSliceWork;

// A job of Slices slices (the last one short) whose slice i holds the number i; it records the order of
// the reads and writes, and fails where it is told to.
class TCountingWork final : public TSliceWork
{
public:
    TCountingWork(std::uint64_t Slices, std::optional<std::uint64_t> ReadFails = {},
                  std::optional<std::uint64_t> WriteFails = {})
        : m_slices(Slices)
        , m_readFails(ReadFails)
        , m_writeFails(WriteFails)
    {
    }

    void Read(TSlice& Slice) override
    {
        const std::uint64_t index = Reads++;
        if (index == m_readFails)
            throw Exception("read " + std::to_string(index));
        std::memcpy(Slice.Data, &index, sizeof index);
        Slice.Last = index + 1 == m_slices;
        Slice.Count = Slice.Last ? sizeof index : kSliceSize;
    }
    // Even slices take longer, so that a later slice is often ready to be written first.
    void Transform(TSlice& Slice) override
    {
        std::uint64_t index = 0;
        std::memcpy(&index, Slice.Data, sizeof index);
        if (index % 2 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Slice.Data[sizeof index] = 'T';
    }
    void Write(TSlice& Slice) override
    {
        std::uint64_t index = 0;
        std::memcpy(&index, Slice.Data, sizeof index);
        if (index == m_writeFails)
            throw Exception("write " + std::to_string(index));
        EXPECT_EQ(Slice.Data[sizeof index], 'T') << "slice " << index << " written untransformed";
        Written.push_back(index);
    }

    std::uint64_t Reads = 0;
    std::vector<std::uint64_t> Written;

private:
    std::uint64_t m_slices;
    std::optional<std::uint64_t> m_readFails, m_writeFails;
};

TEST(FileSlices, WritesComeInTheInputsOrderAndTheProgressCallbackStaysOnTheCallingThread)
{
    for (const TSliceOrder order : {TSliceOrder::Independent, TSliceOrder::InOrder}) {
        TCountingWork work(9);
        int calls = 0;
        const auto caller = std::this_thread::get_id();
        const TProgressCallback onProgress(
            [&] {
                ++calls;
                EXPECT_EQ(std::this_thread::get_id(), caller);
            },
            std::chrono::nanoseconds::zero());
        RunSlices(work, order, 0, 0, onProgress);
        EXPECT_EQ(work.Written, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(work.Reads, 9u);
        EXPECT_GE(calls, 9);
    }
}

// A single thread would meet the failures in the order read 0, write 0, read 1, write 1, ...; so the
// job raises the first of them in that order, and reads nothing after a failed read.
TEST(FileSlices, TheFirstFailureInTheInputsOrderIsRaised)
{
    const struct
    {
        std::optional<std::uint64_t> ReadFails, WriteFails;
        const char* Raised;
        std::size_t Written;
    } cases[] = {
        {{}, 0, "write 0", 0}, {5, 2, "write 2", 2}, {2, 4, "read 2", 2}, {3, {}, "read 3", 3}, {6, 6, "read 6", 6},
    };
    for (const auto& c : cases) {
        TCountingWork work(12, c.ReadFails, c.WriteFails);
        EXPECT_EQ(FailureOf([&] { RunSlices(work, TSliceOrder::Independent, 0, 0, {}); }), c.Raised);
        EXPECT_EQ(work.Written.size(), c.Written) << c.Raised;
        if (c.ReadFails) {
            EXPECT_LE(work.Reads, *c.ReadFails + 1) << c.Raised;
        }
    }
}

// What the ECB tests need of each cipher: its description, and its single-block core as the
// sequential reference, on the portable code. The key text is one a core takes as it is.
template <class TComponent>
struct TCipherCase;

template <>
struct TCipherCase<Blowfish::TBlowfish>
{
    using TCipher = Blowfish::TBlowfishCipher;
    static std::string Reference(const std::string& Key, std::string Bytes, bool Encrypt)
    {
        Blowfish::TBlowCore core;
        core.ScheduleKey(reinterpret_cast<const std::uint8_t*>(Key.data()), Key.size());
        for (std::size_t at = 0; at < Bytes.size(); at += 8) {
            std::memcpy(core.Block.data(), Bytes.data() + at, 8);
            Encrypt ? core.EncipherBlock() : core.DecipherBlock();
            std::memcpy(Bytes.data() + at, core.Block.data(), 8);
        }
        return Bytes;
    }
};

template <>
struct TCipherCase<Rijndael::TRijndael>
{
    using TCipher = Rijndael::TRijndaelCipher;
    static std::string Reference(const std::string& Key, std::string Bytes, bool Encrypt)
    {
        const TPortableCode portable(true);
        std::array<std::uint8_t, Rijndael::TRijnCore::kMaxKeySize> key{};
        std::memcpy(key.data(), Key.data(), Key.size());
        Rijndael::TRijnCore core;
        core.ExpandKey(key, Key.size()); // the component's default Small128: a 16-byte text is the key
        for (std::size_t at = 0; at < Bytes.size(); at += 16) {
            const std::span<std::uint8_t, 16> block(reinterpret_cast<std::uint8_t*>(Bytes.data()) + at, 16);
            Encrypt ? core.EncipherBlock(block) : core.DecipherBlock(block);
        }
        return Bytes;
    }
};

template <class TComponent>
class FileSlicesCipherTest : public CipherFileTest
{
protected:
    using TCase = TCipherCase<TComponent>;
    using TFileError = typename TComponent::TFileError;
    static constexpr std::size_t kBlock = TComponent::kBlockSize;
    const std::string m_key = "sixteen byte key";

    FileSlicesCipherTest() { m_cipher.SetKeyText(m_key); }

    std::string Padded(const std::string& Plain) const
    {
        const std::size_t p = kBlock - Plain.size() % kBlock;
        return Plain + std::string(p, static_cast<char>(p));
    }

    TComponent m_cipher;
    std::mt19937 m_rng{4242};
};

using TComponents = ::testing::Types<Blowfish::TBlowfish, Rijndael::TRijndael>;
TYPED_TEST_SUITE(FileSlicesCipherTest, TComponents);

TYPED_TEST(FileSlicesCipherTest, EcbFilesEqualTheBlocksOneByOneAroundSliceEdges)
{
    constexpr std::size_t S = kSliceSize, B = TestFixture::kBlock;
    const std::size_t sizes[] = {0,     1, 4095,  4096,  4097,      S - B - 1, S - B,
                                 S - 1, S, S + 1, S + B, 2 * S - 1, 2 * S,     3 * S + 5};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(std::to_string(size) + " plain bytes");
        const std::string plain = RandomBytes(this->m_rng, size);
        const std::string expected = TestFixture::TCase::Reference(this->m_key, this->Padded(plain), true);
        this->m_cipher.EncryptFile(this->Write("plain", plain), this->Path("cipher"));
        EXPECT_TRUE(this->Read(this->Path("cipher")) == expected);
        this->m_cipher.DecryptFile(this->Path("cipher"), this->Path("back"));
        EXPECT_TRUE(this->Read(this->Path("back")) == plain);
    }
}

// Bad padding in the very last block of many slices: refused with the component's message, after
// every slice before it was decrypted, and no output appears or changes.
TYPED_TEST(FileSlicesCipherTest, BadPaddingAtTheEndOfManySlicesLeavesNoOutput)
{
    const std::string body = RandomBytes(this->m_rng, 3 * kSliceSize);
    const std::string lastBlock(TestFixture::kBlock, '\0');
    const std::string input = this->Write("bad", TestFixture::TCase::Reference(this->m_key, body + lastBlock, true));
    this->Write("old", "the former decryption");
    for (const char* output : {"new", "old"})
        EXPECT_EQ(FailureOf([&] { this->m_cipher.DecryptFile(input, this->Path(output)); }),
                  TestFixture::TCase::TCipher::kMessages.WrongKeyOrDamaged)
            << output;
    EXPECT_FALSE(fs::exists(this->Path("new")));
    EXPECT_EQ(this->Read(this->Path("old")), "the former decryption");
    EXPECT_EQ(ScratchFilesIn(this->m_dir), 0u);
}

// A cipher text of many slices that is not whole blocks: refused from its size when it is known, and
// at its last slice when it is not (a stream), with the same message and no output either way.
TYPED_TEST(FileSlicesCipherTest, ManySlicesOfNoWholeBlocksLeaveNoOutput)
{
    const std::string input = this->Write("cipher", RandomBytes(this->m_rng, 3 * kSliceSize + 5));
    const std::string message = TestFixture::TCase::TCipher::kMessages.NotWholeBlocks;
    EXPECT_EQ(FailureOf([&] { this->m_cipher.DecryptFile(input, this->Path("out")); }), message);
    EXPECT_EQ(FailureOf([&] {
                  const TInputFile file = OpenInputFile(input);
                  TOutputFile output(this->Path("out"));
                  this->m_cipher.DecryptStream({file.Handle.Fd(), 0}, output);
              }),
              message);
    EXPECT_FALSE(fs::exists(this->Path("out")));
    EXPECT_EQ(ScratchFilesIn(this->m_dir), 0u);
}

// Failures in the middle of many slices: a disk that fills up, and an input cut while it is read.
TYPED_TEST(FileSlicesCipherTest, FailuresAmidManySlicesKeepTheirMessages)
{
    const std::string plain = RandomBytes(this->m_rng, 3 * kSliceSize + 100);
    const std::string input = this->Write("plain", plain);
    this->m_cipher.EncryptFile(input, this->Path("cipher"));
    const auto& messages = TestFixture::TCase::TCipher::kMessages;
    this->Write("old", "former content");
    for (const bool encrypt : {true, false}) {
        const std::string from = encrypt ? input : this->Path("cipher");
        const auto job = [&, encrypt] {
            encrypt ? this->m_cipher.EncryptFile(from, this->Path("old"))
                    : this->m_cipher.DecryptFile(from, this->Path("old"));
        };
        {
            const TFileSizeLimit limit(kSliceSize + kSliceSize / 2);
            EXPECT_EQ(FailureOf(job), std::string(messages.ErrorWritingOutput) + ": File too large") << encrypt;
        }
        const std::string whole = this->Read(from);
        this->m_cipher.OnProgress = [&] { fs::resize_file(from, kSliceSize + 4096); }; // before the first read
        EXPECT_EQ(FailureOf(job), std::string(messages.ErrorReadingInput) + ": the file shrank while it was read")
            << encrypt;
        this->m_cipher.OnProgress = {};
        this->Write(encrypt ? "plain" : "cipher", whole);
        EXPECT_EQ(this->Read(this->Path("old")), "former content") << encrypt;
        EXPECT_EQ(ScratchFilesIn(this->m_dir), 0u) << encrypt;
    }
}

std::string XorEach(std::string Bytes, std::uint8_t Key)
{
    for (char& b : Bytes)
        b = static_cast<char>(static_cast<std::uint8_t>(b) ^ Key);
    return Bytes;
}

class FileSlicesXorTest : public CipherFileTest
{};

TEST_F(FileSlicesXorTest, CopiesEqualTheBytesOneByOneAroundSliceEdges)
{
    std::mt19937 rng(90);
    constexpr std::size_t S = kSliceSize;
    for (const std::size_t size : {S - 1, S, S + 1, 2 * S, 3 * S + 5}) {
        const std::string plain = RandomBytes(rng, size);
        XorFile(Write("plain", plain), Path("out"), "-90");
        EXPECT_TRUE(Read(Path("out")) == XorEach(plain, 166)) << size;
    }
}

// The key is converted on the thread that reads the first slice; its error still reaches the caller
// as it is, and the destination stays as it was.
TEST_F(FileSlicesXorTest, AKeyThatIsNoNumberFailsAsItIsAmidManySlices)
{
    const std::string source = Write("plain", std::string(3 * kSliceSize, 'x'));
    Write("old", "former content");
    EXPECT_THROW(XorFile(source, Path("old"), "no number"), EConvertError);
    EXPECT_EQ(Read(Path("old")), "former content");
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);
}

} // namespace
