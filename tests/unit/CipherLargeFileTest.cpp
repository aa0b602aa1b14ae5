// Both ciphers over a sparse file of 5 GiB: the sizes and positions on the way are 64-bit, the
// cipher text is whole blocks with the padding block, and decryption gives back every byte in its
// place. CBC, so each cipher block depends on the one before and the chaining runs across 4 GiB.
#include "ciphers/Blowfish.h"
#include "ciphers/Rijndael.h"
#include "tests/unit/CipherTestSupport.h"
#include "tests/unit/SparseFile.h"

#include <array>
#include <cstdint>
#include <future>

namespace {

constexpr std::uint64_t kSize = kFiveGiB;
constexpr std::uint64_t k4GiB = 1ull << 32;

// Bytes either side of 4 GiB, and the last one: content or positions lost past 4 GiB show there.
const std::vector<TPlacedByte> kMarkers = {{k4GiB - 3, 0xA5}, {k4GiB + 5, 0x5A}, {kSize - 1, 0xC3}};

// 16 bytes: Rijndael's 128-bit key is then the text itself, as OpenSSL is given it.
const std::string kKey = "large file key16";
const std::string kIV = "\x0f\x1e\x2d\x3c\x4b\x5a\x69\x78\x87\x96\xa5\xb4\xc3\xd2\xe1\xf0";

// Count bytes of the plain text from Offset: zeros but for the markers, then the padding, a block
// of its own since kSize is whole blocks.
std::string PlainBytes(std::uint64_t Offset, std::size_t Count, std::size_t BlockSize)
{
    if (Offset >= kSize)
        return std::string(Count, static_cast<char>(BlockSize));
    std::string bytes(Count, '\0');
    for (const TPlacedByte& marker : kMarkers)
        if (marker.Offset >= Offset && marker.Offset < Offset + Count)
            bytes[marker.Offset - Offset] = static_cast<char>(marker.Value);
    return bytes;
}

std::string ReadAt(const std::string& Name, std::uint64_t Offset, std::size_t Count)
{
    std::ifstream in(Name, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(Offset));
    std::string bytes(Count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(Count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The offset of the first 1 MiB chunk of the decryption that is not the plain text; kSize when none is.
std::uint64_t FirstWrongChunk(const std::string& Name)
{
    constexpr std::size_t kChunk = 1 << 20;
    std::ifstream in(Name, std::ios::binary);
    std::string chunk(kChunk, '\0');
    for (std::uint64_t offset = 0; offset < kSize; offset += kChunk) {
        in.read(chunk.data(), kChunk);
        if (in.gcount() != static_cast<std::streamsize>(kChunk) || chunk != PlainBytes(offset, kChunk, 0))
            return offset;
    }
    return kSize;
}

// Encrypts the sparse Plain file, checks the cipher text's size and, against OpenSSL, the blocks
// that hold the markers, the first and the padding; then decrypts it and checks every byte.
template <class TCipher>
void CheckRoundTrip(const std::string& Plain, const std::string& Scratch, const char* OpenSslCbc)
{
    constexpr std::size_t kBlock = TCipher::kBlockSize;
    const std::string iv = kIV.substr(0, kBlock);
    std::array<std::uint8_t, kBlock> ivBytes;
    std::copy(iv.begin(), iv.end(), ivBytes.begin());
    TCipher cipher;
    cipher.SetKeyText(kKey);
    cipher.SetCipherMode(TCipher::TCipherMode::CBC);

    const std::string encrypted = Scratch + ".encrypted";
    cipher.SetIV(ivBytes);
    cipher.EncryptFile(Plain, encrypted);
    EXPECT_EQ(std::filesystem::file_size(encrypted), kSize + kBlock) << OpenSslCbc;
    for (const std::uint64_t at :
         {std::uint64_t{0}, kMarkers[0].Offset, kMarkers[1].Offset, kMarkers[2].Offset, kSize}) {
        const std::uint64_t block = at / kBlock * kBlock;
        const std::string previous = block == 0 ? iv : ReadAt(encrypted, block - kBlock, kBlock);
        EXPECT_EQ(ReadAt(encrypted, block, kBlock),
                  OpenSslCipher(OpenSslCbc, kKey, previous, PlainBytes(block, kBlock, kBlock), false))
            << OpenSslCbc << ", the block at " << block;
    }

    const std::string decrypted = Scratch + ".decrypted";
    cipher.SetIV(ivBytes);
    cipher.DecryptFile(encrypted, decrypted);
    std::filesystem::remove(encrypted);
    EXPECT_EQ(std::filesystem::file_size(decrypted), kSize) << OpenSslCbc;
    EXPECT_EQ(FirstWrongChunk(decrypted), kSize) << OpenSslCbc;
    std::filesystem::remove(decrypted);
}

class CipherLargeFile : public TempDirTest
{};

TEST_F(CipherLargeFile, FiveGibibyteSparseFileRoundTripsThroughBothCiphers)
{
    // Each cipher holds its cipher text and its decryption at once, and the two run side by side.
    if (const std::string lack = LackOfRoom(m_dir, 4 * (kSize + (1u << 20)) + (1ull << 30)); !lack.empty())
        GTEST_SKIP() << lack;
    const std::string plain = Path("plain");
    if (const std::string failure = MakeSparseFile(plain, kSize, kMarkers); !failure.empty())
        GTEST_SKIP() << "the file system under " << m_dir << " cannot hold a 5 GiB sparse file: " << failure;

    // On two cores the test takes Blowfish's time, the slower of the two.
    auto blowfish =
        std::async(std::launch::async, CheckRoundTrip<Blowfish::TBlowfish>, plain, Path("blowfish"), "BF-CBC");
    CheckRoundTrip<Rijndael::TRijndael>(plain, Path("rijndael"), "AES-128-CBC");
    blowfish.get();
}

} // namespace
