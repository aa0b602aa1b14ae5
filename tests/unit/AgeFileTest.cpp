// Age files: round trips in every form and at every slice and chunk boundary, the strictness of the
// header, the payload and the armor, files built by hand with libsodium (the payload's independent
// oracle), and what is left behind when a file fails.
#include "agefile/AgeFile.h"

#include "agefile/AgeRecipients.h"
#include "tests/unit/TempDirTest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace Age;

namespace {

// Plain bytes per payload chunk. On disk each chunk also carries a 16-byte ChaCha20-Poly1305 tag,
// which gives kSealed, the sealed chunk's size used to find chunk boundaries in the tests below.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kSealed = kChunk + 16;

// Deterministic bytes built from i*131, which alone would repeat every 256 bytes, plus i/251.
// Chunks at different offsets therefore differ, so a chunk read in the wrong place changes the
// output. For example, i=2 gives 262&0xff = 6, and offset 65536 is shifted from offset 0 by
// 65536/251 = 261.
std::string Pattern(std::size_t Size)
{
    std::string bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return bytes;
}

// A file in memory that the engine reads and writes as it would a pipe's end or a file.
class TMemoryFile
{
public:
    // memfd_create gives an anonymous, memory-backed, seekable descriptor. The initial bytes are
    // written, then the offset is rewound so the engine reads from the start.
    explicit TMemoryFile(const std::string& Bytes = {}) : m_fd(::memfd_create("age-test", 0))
    {
        // A short write is only recorded as a test failure; construction still completes.
        EXPECT_EQ(::write(m_fd, Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size()));
        ::lseek(m_fd, 0, SEEK_SET);
    }
    // The object owns the descriptor; closing it frees the memory file.
    ~TMemoryFile() { ::close(m_fd); }
    // Copying is deleted so two objects never close the same descriptor.
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    int Fd() const { return m_fd; }
    // Returns everything in the file regardless of the current offset. The SEEK_END used for the
    // size leaves the offset at the end, and pread then reads from 0 without moving it.
    std::string Bytes() const
    {
        std::string bytes(static_cast<std::size_t>(::lseek(m_fd, 0, SEEK_END)), '\0');
        EXPECT_EQ(::pread(m_fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        return bytes;
    }

private:
    int m_fd;
};

// Encrypts through descriptors, as the program does with real files. The input is passed with its
// length, and the result is whatever the engine wrote to the output memory file.
std::string EncryptBytes(const std::string& Plain, const TEncryption& Encryption)
{
    TMemoryFile in(Plain), out;
    TOutputFile output = TOutputFile::OnDescriptor(out.Fd());
    EncryptStream({in.Fd(), Plain.size()}, "in", output, "out", Encryption);
    return out.Bytes();
}

// The plain text; what a failure left in Written when asked.
std::string DecryptBytes(const std::string& Sealed, const TDecryption& Decryption, std::string* Written = nullptr)
{
    // The output memory file outlives the try block, so its contents can still be read when
    // decryption throws.
    TMemoryFile in(Sealed), out;
    TOutputFile output = TOutputFile::OnDescriptor(out.Fd());
    try {
        DecryptStream({in.Fd(), Sealed.size()}, "in", output, "out", Decryption);
    } catch (...) {
        // Any exception, not only EAgeError, first copies out what had already been written and
        // then rethrows unchanged. Tests can thus see what a failed decryption leaves in the
        // target.
        if (Written)
            *Written = out.Bytes();
        throw;
    }
    return out.Bytes();
}

// Returns the failure code of the EAgeError that decryption throws, plus its text when asked.
// Other exception types propagate to the test; a file that decrypts is reported as a test failure.
TAgeFailure FailureOf(const std::string& Sealed, const TDecryption& Decryption, std::string* Message = nullptr)
{
    try {
        DecryptBytes(Sealed, Decryption);
    } catch (const EAgeError& e) {
        if (Message)
            *Message = e.what();
        return e.Failure();
    }
    ADD_FAILURE() << "the file was accepted";
    return TAgeFailure::NotAgeFile;
}

// Each object generates its own fresh identity, so separate TKeyPair objects never open each
// other's files.
struct TKeyPair
{
    TIdentity Identity = TIdentity::Generate();
    // The fields are, in order: no passphrase, this identity's recipient as the only recipient,
    // and the armor choice.
    TEncryption ForRecipient(bool Armor = false) const { return {nullptr, {Identity.Recipient()}, Armor}; }
    TDecryption ForIdentity() const
    {
        TDecryption decryption;
        // The identity is rebuilt from its text rather than reused, so every decryption also goes
        // through the identity's text form.
        decryption.Identities.push_back(TIdentity::Parse(Identity.Text().c_str()));
        return decryption;
    }
};

// A file assembled here from its parts, the payload sealed with libsodium directly, so the engine's
// reading is checked against files it did not write, including ones the format forbids.
struct THandMadeFile
{
    // The copy takes the file key's bytes through data and size. A copied file therefore has the
    // same key and nonce, and its header MAC and chunks are computed exactly as the original's
    // would be.
    THandMadeFile() = default;
    THandMadeFile(const THandMadeFile& Other)
        : FileKey(Other.FileKey.data(), Other.FileKey.size())
        , Nonce(Other.Nonce)
        , Stanzas(Other.Stanzas)
    {
    }

    // A fixed 16-byte file key and 16-byte payload nonce make hand-made files reproducible.
    // WrapFileKey later wraps this key for a recipient or a passphrase.
    TSecretBytes FileKey = TSecretBytes(16, 'k');
    std::string Nonce = std::string(16, 'n');
    std::vector<TStanza> Stanzas;

    // The MAC input is recomputed from the current stanzas on each call. Stanzas changed after
    // copying are therefore covered by a correct MAC under the same file key.
    std::string Header() const
    {
        const std::string macInput = HeaderMacInput(Stanzas);
        return macInput + HeaderMacLine(HeaderMac(ByteSpan(FileKey), macInput));
    }
    // Seals one chunk the way the payload format lays it out: the key comes from HKDF of the file
    // key with the nonce and "payload", and there is no associated data.
    std::string Chunk(const std::string& Plain, std::uint64_t Counter, bool Last) const
    {
        const TWipedKey key =
            Hkdf(ByteSpan(FileKey), {reinterpret_cast<const std::uint8_t*>(Nonce.data()), Nonce.size()}, "payload");
        // The 12-byte AEAD nonce holds the counter big-endian in bytes 3 to 10 (bytes 0 to 2 stay
        // zero) and the final-chunk flag in byte 11. For example, counter 1 of the last chunk
        // gives nonce[10]=1 and nonce[11]=1.
        std::uint8_t nonce[12] = {};
        for (int i = 0; i < 8; ++i)
            nonce[10 - i] = static_cast<std::uint8_t>(Counter >> (8 * i));
        nonce[11] = Last;
        // The output is the ciphertext followed by the 16-byte tag, which is why the buffer is
        // sized Plain.size()+16.
        std::string sealed(Plain.size() + 16, '\0');
        crypto_aead_chacha20poly1305_ietf_encrypt(reinterpret_cast<std::uint8_t*>(sealed.data()), nullptr,
                                                  reinterpret_cast<const std::uint8_t*>(Plain.data()), Plain.size(),
                                                  nullptr, 0, nullptr, nonce, key.Bytes.data());
        return sealed;
    }
};

// Adds nothing to TempDirTest; the named-file test uses its scratch directory and its Write, Read
// and Path helpers.
class AgeFileTest : public TempDirTest
{};

} // namespace

TEST(AgeFile, RoundTripsAtEveryChunkAndSliceBoundaryInBothForms)
{
    const TKeyPair keys;
    // Sizes at and around one chunk, around 1 MiB, and past 2 MiB, plus the empty file.
    for (const std::size_t size : {0ul, 1ul, kChunk - 1, kChunk, kChunk + 1, (1ul << 20) - 1, 1ul << 20,
                                   (1ul << 20) + 1, (2ul << 20) + kChunk + 7}) {
        const std::string plain = Pattern(size);
        for (const bool armor : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (armor ? " armored" : " binary"));
            const std::string sealed = EncryptBytes(plain, keys.ForRecipient(armor));
            EXPECT_EQ(AgeKindOf(sealed), armor ? TAgeKind::Armored : TAgeKind::Binary);
            EXPECT_EQ(DecryptBytes(sealed, keys.ForIdentity()), plain);
            if (!armor) {
                // Even an empty file has one chunk, an empty final one. Ceiling division gives 1
                // for both 0 and kChunk, and 2 for kChunk+1.
                const std::size_t chunks = std::max<std::size_t>(1, (size + kChunk - 1) / kChunk);
                // The header ends with "\n---", a space, the 43-character unpadded Base64 MAC and
                // a newline: 4+1+43+1 = 49 bytes from the found position.
                const std::size_t header = sealed.find("\n---") + 49;
                // Header, then the 16-byte nonce, the plain text, and one 16-byte tag per chunk.
                // For kChunk+1 bytes this is header+16+65537+32.
                EXPECT_EQ(sealed.size(), header + 16 + size + 16 * chunks);
            }
        }
    }
}

TEST(AgeFile, PassphraseOpensItsFileAndNothingElseDoes)
{
    const TSecretBytes passphrase("кохання і весна");
    // Fields in order: the passphrase, no recipients, binary form, and 10 as the work factor. The
    // work factor appears as the scrypt stanza's last argument, as the next lines check.
    TEncryption encryption{&passphrase, {}, false, 10};
    const std::string plain = Pattern(5000);
    const std::string sealed = EncryptBytes(plain, encryption);
    EXPECT_NE(sealed.find("\n-> scrypt "), std::string::npos);
    EXPECT_NE(sealed.find(" 10\n"), std::string::npos);

    int asked = 0;
    TDecryption right;
    // Counting calls shows the passphrase is requested exactly once per decryption.
    right.AskPassphrase = [&] {
        ++asked;
        return TSecretBytes("кохання і весна");
    };
    EXPECT_EQ(DecryptBytes(sealed, right), plain);
    EXPECT_EQ(asked, 1);

    TDecryption wrong;
    // The only difference is one letter, so the bytes differ while the text looks the same.
    wrong.AskPassphrase = [] { return TSecretBytes("кохання i весна"); }; // a Latin i
    std::string message;
    EXPECT_EQ(FailureOf(sealed, wrong, &message), TAgeFailure::WrongPassphrase);
    EXPECT_EQ(message, "wrong passphrase");
    // Without an AskPassphrase callback, a passphrase file cannot be opened at all.
    EXPECT_EQ(FailureOf(sealed, TDecryption{}), TAgeFailure::PassphraseNeeded);
    // A work factor above the reader's limit is refused before any passphrase is asked for or stretched.
    asked = 0;
    // The limit is one below the file's 10, so the file is refused; asked staying 0 shows the
    // refusal comes first.
    right.MaxScryptLogN = 9;
    EXPECT_EQ(FailureOf(sealed, right), TAgeFailure::WorkFactorTooLarge);
    EXPECT_EQ(asked, 0);
    // Identities have nothing to do with a passphrase file.
    EXPECT_EQ(FailureOf(sealed, TKeyPair().ForIdentity()), TAgeFailure::PassphraseNeeded);
}

// Into a file, the payload is sealed while the passphrase is stretched and the header written last;
// into a pipe or a file opened for appending, everything in order. Each is a whole file, and a
// descriptor the caller keeps ends up at the file's end.
TEST(AgeFile, PassphraseFilesAreWholeWhicheverPartIsWrittenFirst)
{
    const TSecretBytes passphrase("a passphrase");
    const TEncryption encryption{&passphrase, {}, false, 10};
    TDecryption decryption;
    decryption.AskPassphrase = [] { return TSecretBytes("a passphrase"); };
    const std::string plain = Pattern(3 * kChunk + 9);
    // The same source is reused for all three outputs, so it is rewound before each new encryption
    // reads it to its end.
    TMemoryFile source(plain);

    TMemoryFile seekable;
    TOutputFile toFile = TOutputFile::OnDescriptor(seekable.Fd());
    EncryptStream({source.Fd(), plain.size()}, "in", toFile, "out", encryption);
    const std::string sealed = seekable.Bytes();
    EXPECT_EQ(::lseek(seekable.Fd(), 0, SEEK_CUR), static_cast<off_t>(sealed.size()));
    EXPECT_EQ(DecryptBytes(sealed, decryption), plain);

    // The pipe is enlarged to 1 MiB so the whole sealed output, about 196 KB, fits while nothing
    // reads it. The reading happens only after EncryptStream returns, which would otherwise block
    // once the pipe was full.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ::fcntl(pipe[1], F_SETPIPE_SZ, 1 << 20);
    ::lseek(source.Fd(), 0, SEEK_SET);
    TOutputFile toPipe = TOutputFile::OnDescriptor(pipe[1]);
    EncryptStream({source.Fd(), plain.size()}, "in", toPipe, "-", encryption);
    ::close(pipe[1]);
    std::string piped;
    char buffer[65536];
    // Reads until end of file, which arrives only because the write end was closed above.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        piped.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    // Written strictly in order, the piped file has the same length as the one written
    // header-last.
    EXPECT_EQ(piped.size(), sealed.size());
    EXPECT_EQ(DecryptBytes(piped, decryption), plain);

    TMemoryFile appended;
    // Reopening through /proc gives a second open description of the same memory file with
    // O_APPEND set, so every write lands at the end whatever offset the engine seeks to. The
    // result is read back through the original descriptor.
    const int appending = ::open(("/proc/self/fd/" + std::to_string(appended.Fd())).c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    ::lseek(source.Fd(), 0, SEEK_SET);
    TOutputFile toAppend = TOutputFile::OnDescriptor(appending);
    EncryptStream({source.Fd(), plain.size()}, "in", toAppend, "out", encryption);
    ::close(appending);
    EXPECT_EQ(DecryptBytes(appended.Bytes(), decryption), plain);
}

TEST(AgeFile, EncryptionRefusesToProtectNothing)
{
    const TSecretBytes empty;
    // The first case is a passphrase that is present but empty; the second has neither a
    // passphrase nor recipients.
    for (const auto& [encryption, failure] : {std::pair{TEncryption{&empty, {}}, TAgeFailure::EmptyPassphrase},
                                              std::pair{TEncryption{}, TAgeFailure::NoRecipients}}) {
        try {
            EncryptBytes("x", encryption);
            ADD_FAILURE() << "encrypted";
        } catch (const EAgeError& e) {
            EXPECT_EQ(e.Failure(), failure);
        }
    }
}

TEST(AgeFile, EachOfSeveralRecipientsOpensTheFileAndNoOtherKey)
{
    const TKeyPair a, b, c, stranger;
    // One file key is wrapped once for each of the three recipients.
    TEncryption encryption{nullptr, {a.Identity.Recipient(), b.Identity.Recipient(), c.Identity.Recipient()}};
    const std::string plain = Pattern(70000);
    const std::string sealed = EncryptBytes(plain, encryption);
    for (const TKeyPair* keys : {&a, &b, &c})
        EXPECT_EQ(DecryptBytes(sealed, keys->ForIdentity()), plain);
    std::string message;
    EXPECT_EQ(FailureOf(sealed, stranger.ForIdentity(), &message), TAgeFailure::NoIdentityMatched);
    EXPECT_EQ(message, "no identity matched");
    // With no identities at all, a recipient file reports a missing identity match, not a missing
    // passphrase.
    EXPECT_EQ(FailureOf(sealed, TDecryption{}), TAgeFailure::NoIdentityMatched);
    // The right key among wrong ones is found.
    TDecryption several = stranger.ForIdentity();
    // The stranger's identity comes first, so the matching key is found only after a non-matching
    // one is tried.
    several.Identities.push_back(TIdentity::Parse(c.Identity.Text().c_str()));
    EXPECT_EQ(DecryptBytes(sealed, several), plain);
}

// Every byte of a two-chunk file changed in turn, in the header, its MAC, the nonce, each chunk and
// each tag: each one is refused with the engine's own error, never taken and never a crash.
TEST(AgeFile, EveryChangedByteIsRefused)
{
    const TKeyPair keys;
    const TDecryption decryption = keys.ForIdentity();
    // 100 bytes beyond one chunk gives two chunks, so the header, the nonce, a full chunk, a short
    // last chunk and both tags are all covered.
    const std::string sealed = EncryptBytes(Pattern(kChunk + 100), keys.ForRecipient());
    TMemoryFile in(sealed), out;
    std::size_t taken = 0;
    for (std::size_t at = 0; at < sealed.size(); ++at) {
        const char changed = static_cast<char>(sealed[at] ^ 0x01);
        ASSERT_EQ(::pwrite(in.Fd(), &changed, 1, static_cast<off_t>(at)), 1);
        ::lseek(in.Fd(), 0, SEEK_SET);
        ::ftruncate(out.Fd(), 0);
        TOutputFile output = TOutputFile::OnDescriptor(out.Fd());
        try {
            DecryptStream({in.Fd(), sealed.size()}, "in", output, "out", decryption);
            // Only EAgeError is caught. Any other exception escapes and fails the test, and a
            // crash stops it.
            ++taken;
            ADD_FAILURE() << "byte " << at << " changed and the file was taken";
        } catch (const EAgeError&) {
        }
        ASSERT_EQ(::pwrite(in.Fd(), &sealed[at], 1, static_cast<off_t>(at)), 1);
    }
    EXPECT_EQ(taken, 0u);
}

TEST(AgeFile, CutShortOrLengthenedPayloadIsRefused)
{
    const TKeyPair keys;
    const std::string sealed = EncryptBytes(Pattern(2 * kChunk + 10), keys.ForRecipient());
    // The payload begins after the header (see the 49 in the round-trip test) and the 16-byte
    // nonce.
    const std::size_t payload = sealed.find("\n---") + 49 + 16;
    // The cuts fall at each structural boundary or inside one, and the additions repeat real
    // chunks. For example, "after the first chunk" ends the file after a full chunk that is not
    // marked last.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"at the end of the header", sealed.substr(0, payload - 16)},
        {"inside the nonce", sealed.substr(0, payload - 5)},
        {"at the end of the nonce", sealed.substr(0, payload)},
        {"after the first chunk", sealed.substr(0, payload + kSealed)},
        {"after the second chunk", sealed.substr(0, payload + 2 * kSealed)},
        {"inside the last tag", sealed.substr(0, sealed.size() - 3)},
        {"inside a tag at a chunk's end", sealed.substr(0, payload + kSealed - 1)},
        {"with a byte appended", sealed + "x"},
        {"with the last chunk appended again", sealed + sealed.substr(payload + 2 * kSealed)},
        {"with the first chunk appended", sealed + sealed.substr(payload, kSealed)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::string message;
        EXPECT_EQ(FailureOf(bytes, keys.ForIdentity(), &message), TAgeFailure::DamagedPayload) << message;
    }
    std::string message;
    // Chunks in messages are counted from 1, so a file cut after its first sealed chunk reports
    // chunk 1.
    FailureOf(sealed.substr(0, payload + kSealed), keys.ForIdentity(), &message);
    EXPECT_EQ(message, "the file was cut short: chunk 1 is its last");
}

// The reading checked against files the engine did not write: a well-made one, and ones the format
// forbids although each chunk's tag is right.
TEST(AgeFile, HandMadeFilesAreReadAsTheFormatSays)
{
    const TKeyPair keys;
    THandMadeFile file;
    // Wraps the hand-made file key for the key pair's recipient, so only the payload sealing
    // bypasses the engine.
    file.Stanzas = WrapFileKey(file.FileKey, keys.ForRecipient());
    const std::string full = Pattern(kChunk), tail = "tail";
    // Every file below starts with the same header and nonce; only the chunks differ.
    const std::string head = file.Header() + file.Nonce;

    EXPECT_EQ(DecryptBytes(head + file.Chunk(full, 0, false) + file.Chunk(tail, 1, true), keys.ForIdentity()),
              full + tail);
    // A single empty final chunk is the only valid form of an empty file.
    EXPECT_EQ(DecryptBytes(head + file.Chunk("", 0, true), keys.ForIdentity()), "");
    EXPECT_EQ(DecryptBytes(head + file.Chunk(full, 0, true), keys.ForIdentity()), full);

    // Each chunk here has a correct tag; only the order, the flags or the sizes break the format.
    const std::vector<std::pair<std::string, std::string>> forbidden = {
        {"an empty last chunk after a full one", head + file.Chunk(full, 0, false) + file.Chunk("", 1, true)},
        {"no last chunk", head + file.Chunk(full, 0, false)},
        {"a chunk after the last", head + file.Chunk(full, 0, true) + file.Chunk(tail, 1, true)},
        {"a short chunk that is not the last", head + file.Chunk(tail, 0, false) + file.Chunk(tail, 1, true)},
        {"chunks out of order", head + file.Chunk(full, 1, false) + file.Chunk(tail, 0, true)},
        {"no chunk at all", head},
    };
    for (const auto& [what, bytes] : forbidden) {
        SCOPED_TRACE(what);
        EXPECT_EQ(FailureOf(bytes, keys.ForIdentity()), TAgeFailure::DamagedPayload);
    }

    // A recipient type this program does not know is passed over; the X25519 stanza still opens the file.
    THandMadeFile mixed = file;
    // The unknown stanza goes first, so it must be skipped before the X25519 one is tried. The
    // copy keeps the file key, so Header() gives a MAC that matches the new stanza list.
    mixed.Stanzas.insert(mixed.Stanzas.begin(), TStanza{{"example.com/enigma", "x"}, std::vector<std::uint8_t>(70, 7)});
    EXPECT_EQ(DecryptBytes(mixed.Header() + mixed.Nonce + mixed.Chunk(tail, 0, true), keys.ForIdentity()), tail);
}

// Header texts that break one rule each; the payload after them does not matter.
TEST(AgeFile, HeaderBreakingTheGrammarIsRefusedSayingWhy)
{
    const TKeyPair keys;
    THandMadeFile file;
    file.Stanzas = WrapFileKey(file.FileKey, keys.ForRecipient());
    const std::string good = file.Header();
    // The first stanza's argument line, from "-> " up to, but not including, its newline.
    const std::string stanzaLine = good.substr(good.find("-> "), good.find('\n', good.find("-> ")) - good.find("-> "));
    // The first 43 characters of the stanza's body, which is the line after the argument line.
    const std::string body = good.substr(good.find(stanzaLine) + stanzaLine.size() + 1, 43);
    // Replaces only the first occurrence of From in the good header.
    const auto replaced = [&](const std::string& From, const std::string& To) {
        std::string text = good;
        return text.replace(text.find(From), From.size(), To);
    };
    const TSecretBytes passphrase("p");
    THandMadeFile withScrypt = file;
    // Adds a scrypt stanza, with work factor 2, after the X25519 one; this breaks the rule that
    // scrypt stands alone.
    withScrypt.Stanzas.push_back(WrapFileKey(withScrypt.FileKey, TEncryption{&passphrase, {}, false, 2})[0]);
    const std::string scrypt = withScrypt.Header();
    struct TCase
    {
        const char* What;
        std::string Header;
        TAgeFailure Failure;
    };
    // For example, the 0x7f case swaps the body's first five characters for its first four plus
    // byte 0xf9, keeping the line length. The last case is a 2 MiB line with no newline at all.
    const std::vector<TCase> cases = {
        {"another version", replaced("age-encryption.org/v1", "age-encryption.org/v2"),
         TAgeFailure::UnsupportedVersion},
        {"no version line", replaced("age-encryption.org/v1", "age-encryption.org v1"), TAgeFailure::NotAgeFile},
        {"a double space", replaced("-> X25519 ", "-> X25519  "), TAgeFailure::MalformedHeader},
        {"a third argument", replaced(stanzaLine, stanzaLine + " x"), TAgeFailure::MalformedHeader},
        {"a share with padding", replaced(stanzaLine, stanzaLine + "="), TAgeFailure::MalformedHeader},
        {"a body line of 65 columns", replaced(stanzaLine + "\n", stanzaLine + "\n" + std::string(65, 'A') + "\n"),
         TAgeFailure::MalformedHeader},
        {"a byte above 0x7f in a body", replaced(body.substr(0, 5), body.substr(0, 4) + "\xf9"),
         TAgeFailure::MalformedHeader},
        {"a MAC line without the MAC", good.substr(0, good.find("\n---") + 4) + "\n", TAgeFailure::MalformedHeader},
        {"a MAC with padding", good.substr(0, good.size() - 1) + "=\n", TAgeFailure::MalformedHeader},
        {"no stanza", "age-encryption.org/v1\n" + good.substr(good.find("---")), TAgeFailure::MalformedHeader},
        {"a line of another kind", replaced("-> ", "=> "), TAgeFailure::MalformedHeader},
        {"scrypt beside X25519", scrypt, TAgeFailure::MalformedHeader},
        {"the header cut off", good.substr(0, good.size() / 2), TAgeFailure::MalformedHeader},
        {"a header without end", "age-encryption.org/v1\n-> a\n" + std::string(2 << 20, 'A'),
         TAgeFailure::MalformedHeader},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::string message;
        // Each header is followed by the original nonce and a valid chunk, and the MAC is not
        // recomputed. The expected failure must therefore come from the header's text itself.
        EXPECT_EQ(FailureOf(c.Header + file.Nonce + file.Chunk("x", 0, true), keys.ForIdentity(), &message), c.Failure);
        EXPECT_FALSE(message.empty());
    }
}

TEST(AgeFile, ScryptStanzaRulesAreKept)
{
    const TSecretBytes passphrase("p");
    THandMadeFile file;
    file.Stanzas = WrapFileKey(file.FileKey, TEncryption{&passphrase, {}, false, 2});
    TDecryption decryption;
    decryption.AskPassphrase = [] { return TSecretBytes("p"); };
    const std::string chunk = file.Chunk("x", 0, true);
    EXPECT_EQ(DecryptBytes(file.Header() + file.Nonce + chunk, decryption), "x");
    // A leading zero, zero, a negative number, trailing characters and an oversized value; each
    // must be refused before use.
    for (const char* logN : {"02", "0", "-2", "2x", "100"}) {
        SCOPED_TRACE(logN);
        THandMadeFile bad = file;
        // A stanza's arguments start with its type, so index 2 is the scrypt work factor after the
        // salt.
        bad.Stanzas[0].Args[2] = logN;
        EXPECT_EQ(FailureOf(bad.Header() + bad.Nonce + chunk, decryption), TAgeFailure::MalformedHeader);
    }
}

// The armor read as strict PEM asks, with the leniency the format allows: whitespace around the
// block, CRLF line ends, and no line break after the END line.
TEST(AgeFile, ArmorIsReadStrictly)
{
    const TKeyPair keys;
    const std::string plain = Pattern(100);
    const std::string armored = EncryptBytes(plain, keys.ForRecipient(true));
    const auto replaced = [&](const std::string& From, const std::string& To) {
        std::string text = armored;
        return text.replace(text.find(From), From.size(), To);
    };
    std::string crlf;
    for (const char c : armored)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The BEGIN line with its newline is 35 characters, so this is the first 64-column Base64
    // line.
    const std::string firstLine = armored.substr(35, 64);

    // Accepted: LF lines, CRLF lines, blank space around the block, and no newline after the END
    // line.
    for (const std::string& good :
         {armored, crlf, "\n \t\n" + armored + "\n\n  ", armored.substr(0, armored.size() - 1)})
        EXPECT_EQ(DecryptBytes(good, keys.ForIdentity()), plain);

    const std::vector<std::pair<const char*, std::string>> bad = {
        {"a line of 65 columns", replaced(firstLine + "\n", firstLine + "A\n")},
        {"a short line before a full one",
         replaced(firstLine + "\n", firstLine.substr(0, 60) + "\n" + firstLine + "\n")},
        {"a blank line", replaced(firstLine + "\n", firstLine + "\n\n")},
        {"a space after the BEGIN line", replaced("FILE-----\n", "FILE----- \n")},
        {"data after the END line", armored + "x"},
        {"no END line", armored.substr(0, armored.find("-----END"))},
        {"a character outside Base64", replaced(firstLine, "*" + firstLine.substr(1))},
        {"a second armored file after the first", armored + armored},
    };
    for (const auto& [what, text] : bad) {
        SCOPED_TRACE(what);
        EXPECT_EQ(FailureOf(text, keys.ForIdentity()), TAgeFailure::MalformedArmor);
    }
}

TEST(AgeFile, KindIsToldByTheFirstBytes)
{
    EXPECT_EQ(AgeKindOf("age-encryption.org/v1\n-> X25519"), TAgeKind::Binary);
    EXPECT_EQ(AgeKindOf("\r\n  -----BEGIN AGE ENCRYPTED FILE-----\n"), TAgeKind::Armored);
    EXPECT_EQ(AgeKindOf("-----BEGIN PGP MESSAGE-----\n"), TAgeKind::NotAge);
    // The length is given explicitly so the embedded NUL and the bytes after it are kept.
    EXPECT_EQ(AgeKindOf(std::string("\x9c\x01\xff\0age", 7)), TAgeKind::NotAge);
    EXPECT_EQ(AgeKindOf(""), TAgeKind::NotAge);
}

// Written directly (standard output), a payload that fails at a chunk leaves the chunks before it,
// each of which passed; nothing after it. Several slices, so chunks are opened on several threads.
TEST(AgeFile, StreamedOutputHoldsOnlyVerifiedChunks)
{
    const TKeyPair keys;
    // 40 full chunks plus 5 bytes makes 41 chunks, spread across several slices.
    const std::string plain = Pattern(40 * kChunk + 5);
    std::string sealed = EncryptBytes(plain, keys.ForRecipient());
    const std::size_t payload = sealed.find("\n---") + 49 + 16;
    // Offset 21*kSealed+100 lies in the 22nd sealed chunk, which messages number 22.
    sealed[payload + 21 * kSealed + 100] ^= 0x40; // inside chunk 22, in the second slice
    std::string written, message;
    try {
        DecryptBytes(sealed, keys.ForIdentity(), &written);
        FAIL() << "taken";
    } catch (const EAgeError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "the file is damaged or was altered: chunk 22 fails its authentication");
    // Exactly the 21 chunks before the damaged one reach the output, each one verified, even
    // though chunks are opened out of order on several threads.
    EXPECT_EQ(written, plain.substr(0, 21 * kChunk));
}

// Between named files nothing but the whole plain text reaches the target: a failure at any point,
// or a cancel, leaves the old target as it was and no scratch file.
TEST_F(AgeFileTest, NamedTargetIsReplacedOnlyByAWholeResult)
{
    const TKeyPair keys;
    // 3 MiB is exactly 48 full chunks, so the last chunk is full.
    const std::string plain = Pattern(3 * (1 << 20));
    std::string sealed = EncryptBytes(plain, keys.ForRecipient());
    const std::string target = Write("target", "old contents");

    // The byte 20 from the end lies in the last chunk's ciphertext, just before its 16-byte tag.
    // All earlier chunks pass, so the failure comes only at the very end.
    sealed[sealed.size() - 20] ^= 1;
    Write("damaged.age", sealed);
    EXPECT_THROW(DecryptFile(Path("damaged.age"), target, keys.ForIdentity()), EAgeError);
    // A key that matches no stanza fails at the header, before any payload is written.
    EXPECT_THROW(DecryptFile(Path("damaged.age"), target, TKeyPair().ForIdentity()), EAgeError);
    sealed[sealed.size() - 20] ^= 1;
    Write("good.age", sealed);
    // Throws at the first report with any progress done. The zero interval is passed as the
    // callback's second argument.
    const TProgressCallback cancel(
        [](const TProgress& Progress) {
            if (Progress.Done > 0)
                throw std::runtime_error("cancelled");
        },
        std::chrono::steady_clock::duration::zero());
    // The cancel's own exception type comes out of DecryptFile, not an EAgeError.
    EXPECT_THROW(DecryptFile(Path("good.age"), target, keys.ForIdentity(), cancel), std::runtime_error);
    EXPECT_EQ(Read(target), "old contents");
    // None of the three failures left a scratch file in the directory.
    EXPECT_EQ(ScratchFilesIn(m_dir), 0u);

    DecryptFile(Path("good.age"), target, keys.ForIdentity());
    EXPECT_EQ(Read(target), plain);
    // Asking to encrypt a file onto itself, named by another spelling of the same path, throws and
    // leaves the file's contents untouched.
    EXPECT_THROW(EncryptFile(target, Path("./target"), keys.ForRecipient()), Exception);
    EXPECT_EQ(Read(target), plain);
}
