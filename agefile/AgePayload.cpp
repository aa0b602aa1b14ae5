// AgePayload.cpp: a slice is a whole number of chunks. Each slice is read one byte further than it
// holds, so the reader knows whether it is the last one, whose last chunk carries the flag.
#include "agefile/AgePayload.h"

#include "agefile/AgeError.h"
#include "agefile/Hkdf.h"
#include "agefile/Sodium.h"
#include "ciphers/FileSlices.h"
#include "common/FileErrorText.h"
#include "common/SystemRandom.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace Age {

namespace {

using Ciphers::TSlice;

constexpr std::size_t kChunkSize = 64 * 1024;
// Each sealed chunk carries its 16-byte Poly1305 tag after its data.
constexpr std::size_t kTagSize = crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr std::size_t kSealedChunkSize = kChunkSize + kTagSize;
// The payload nonce comes first in the payload and salts the payload key's HKDF.
constexpr std::size_t kNonceSize = 16;
// A slice holds a whole number of chunks, so the chunk counters of successive slices follow on
// without gaps.
constexpr std::size_t kChunksPerSlice = Ciphers::kSliceSize / kChunkSize;
constexpr std::size_t kPlainSlice = kChunksPerSlice * kChunkSize;
constexpr std::size_t kSealedSlice = kChunksPerSlice * kSealedChunkSize;
// Room after a slice for its tags and the byte read past it.
constexpr std::size_t kRoom = 4096;
// A sealed slice plus its look-ahead byte must fit within the slice size and the kRoom passed to
// RunSlices.
static_assert(kChunksPerSlice > 0 && kSealedSlice + 1 <= Ciphers::kSliceSize + kRoom);

// How a slice's chunks failed, for the message Write raises.
enum TChunkFailure : int { kNone, kDamaged, kCutShort, kEmptyLast, kNoChunk };

using TChunkNonce = std::array<std::uint8_t, crypto_aead_chacha20poly1305_ietf_NPUBBYTES>;

// The 11-byte big-endian counter and the last-chunk flag.
TChunkNonce ChunkNonce(std::uint64_t Counter, bool Last)
{
    // Bytes 0 to 10 form a big-endian counter, of which only the low 8 bytes are filled. For
    // example, counter 1 sets byte 10 to 1, and counter 256 sets byte 9 to 1.
    TChunkNonce nonce{};
    for (std::size_t i = 0; i < 8; ++i)
        nonce[10 - i] = static_cast<std::uint8_t>(Counter >> (8 * i));
    nonce[11] = Last ? 1 : 0;
    return nonce;
}

// The payload key is HKDF of the file key, salted with the 16-byte payload nonce, with "payload"
// as its info.
TWipedKey PayloadKey(const TSecretBytes& FileKey, std::span<const std::uint8_t> Nonce)
{
    return Hkdf(ByteSpan(FileKey), Nonce, "payload");
}

// A slice read from Read one byte past its Size: the byte is kept for the next slice, and a slice that
// comes short is the last.
class TLookAhead
{
public:
    template <class TRead>
    void Fill(TSlice& Slice, std::size_t Size, TRead Read)
    {
        std::size_t have = 0;
        // The byte read past the previous slice becomes this slice's first byte.
        if (m_carried)
            Slice.Data[have++] = m_carry;
        // Asks for one byte more than the slice holds; a read that comes short is taken as the
        // input's end.
        const std::size_t total = have + Read(Slice.Data + have, Size + 1 - have);
        // Getting more than Size bytes proves at least one byte follows. So an input of exactly
        // Size bytes gives one full slice marked Last, and an empty input gives an empty last
        // slice.
        m_carried = total > Size;
        if (m_carried)
            m_carry = Slice.Data[Size];
        Slice.Count = std::min(total, Size);
        Slice.Last = !m_carried;
    }

private:
    bool m_carried = false;
    std::uint8_t m_carry = 0;
};

class TPayloadEncryption final : public Ciphers::TSliceWork
{
public:
    TPayloadEncryption(TInputStream Input, const std::string& InputName, TAgeOutput& Output, const TWipedKey& Key)
        : m_input(Input)
        , m_inputName(InputName)
        , m_output(Output)
        , m_key(Key)
    {
    }

    void Read(TSlice& Slice) override
    {
        m_lookAhead.Fill(Slice, kPlainSlice, [&](std::uint8_t* Data, std::size_t Count) {
            const std::optional<std::size_t> n = ReadChunk(m_input.Fd, Data, Count);
            if (!n)
                ThrowReadError(m_inputName, errno);
            return *n;
        });
        m_read += Slice.Count;
        // Only after the last slice, when m_read is the total read, is the input checked for
        // having shrunk.
        if (Slice.Last && ShrankWhileRead(m_input, m_read))
            ThrowFileError("Cannot read file", m_inputName, kShrankReason);
    }

    // Last chunk first: each moves up by the tags of the chunks before it, over bytes already moved.
    void Transform(TSlice& Slice) override
    {
        const std::size_t count = Slice.Count;
        // An empty last slice still gets one chunk, so an empty input is sealed as one empty last
        // chunk of just a tag. For example, 100000 bytes gives 2 chunks.
        const std::size_t chunks = std::max<std::size_t>(1, (count + kChunkSize - 1) / kChunkSize);
        // Chunk i moves from i*65536 to i*65552, that is, up. Going from the last chunk down keeps
        // each move from overwriting plain text not yet moved.
        for (std::size_t i = chunks; i-- > 0;) {
            const std::size_t length = std::min(kChunkSize, count - i * kChunkSize);
            std::uint8_t* sealed = Slice.Data + i * kSealedChunkSize;
            std::memmove(sealed, Slice.Data + i * kChunkSize, length);
            // The counter counts chunks across the whole file, which holds because every slice but
            // the last is full. Only the final chunk of the last slice gets the flag.
            const TChunkNonce nonce = ChunkNonce(Slice.Index * kChunksPerSlice + i, Slice.Last && i == chunks - 1);
            // Sealed in place, with the tag written right after the chunk's data.
            crypto_aead_chacha20poly1305_ietf_encrypt_detached(sealed, sealed + length, nullptr, sealed, length,
                                                               nullptr, 0, nullptr, nonce.data(), m_key.Bytes.data());
        }
        // The slice grows by 16 bytes per chunk.
        Slice.Count = count + chunks * kTagSize;
    }

    void Write(TSlice& Slice) override { m_output.Write(Slice.Data, Slice.Count); }

private:
    TInputStream m_input;
    const std::string& m_inputName;
    TAgeOutput& m_output;
    const TWipedKey& m_key;
    TLookAhead m_lookAhead;
    std::uint64_t m_read = 0;
};

class TPayloadDecryption final : public Ciphers::TSliceWork
{
public:
    TPayloadDecryption(TAgeInput& Input, TAgeOutput& Output, const TWipedKey& Key)
        : m_input(Input)
        , m_output(Output)
        , m_key(Key)
    {
    }

    void Read(TSlice& Slice) override
    {
        m_lookAhead.Fill(Slice, kSealedSlice,
                         [&](std::uint8_t* Data, std::size_t Count) { return m_input.Read(Data, Count); });
    }

    // Each chunk opened in place and moved down over the tags before it. Only the file's last chunk
    // is checked before it is opened, so that a failure can tell a file cut short from a damaged one.
    void Transform(TSlice& Slice) override
    {
        const std::size_t count = Slice.Count;
        // Zero only when the slice is empty, which can only be the last, so the payload has no
        // chunk at all.
        const std::size_t chunks = (count + kSealedChunkSize - 1) / kSealedChunkSize;
        std::size_t plain = 0;
        if (chunks == 0)
            Slice.Failure = kNoChunk;
        for (std::size_t i = 0; i < chunks && !Slice.Failure; ++i) {
            std::uint8_t* sealed = Slice.Data + i * kSealedChunkSize;
            // The last piece may be shorter than a tag, which Open reports as cut short.
            const std::size_t length = std::min(kSealedChunkSize, count - i * kSealedChunkSize);
            const std::uint64_t counter = Slice.Index * kChunksPerSlice + i;
            Slice.Failure = Open(sealed, length, counter, Slice.Last && i == chunks - 1);
            if (Slice.Failure)
                break;
            // Chunk i moves down from i*65552 to the end of the plain text so far; for example,
            // chunk 1 goes from 65552 to 65536.
            std::memmove(Slice.Data + plain, sealed, length - kTagSize);
            plain += length - kTagSize;
        }
        // Count covers only chunks that passed, so Write writes a verified prefix before raising.
        Slice.Count = plain;
    }

    void Write(TSlice& Slice) override
    {
        m_output.Write(Slice.Data, Slice.Count);
        if (Slice.Failure)
            Raise(Slice.Failure, Slice.Index * kChunksPerSlice + Slice.Count / kChunkSize + 1);
    }

private:
    // Reports a failure kind rather than throwing, so Write can emit the verified prefix first.
    int Open(std::uint8_t* Sealed, std::size_t Length, std::uint64_t Counter, bool AtEnd) const
    {
        if (Length < kTagSize)
            return kCutShort;
        const std::size_t plain = Length - kTagSize;
        if (AtEnd) {
            // An empty last chunk is allowed only as the file's single chunk, that is, for an
            // empty input.
            if (plain == 0 && Counter != 0)
                return kEmptyLast;
            // A tag that fails with the last flag but passes without it marks a genuine chunk that
            // was not meant to be last, so the file was cut short.
            if (!Passes(Sealed, plain, Counter, true))
                return Passes(Sealed, plain, Counter, false) ? kCutShort : kDamaged;
        }
        const TChunkNonce nonce = ChunkNonce(Counter, AtEnd);
        // Decrypts in place. For a last chunk the tag has now been checked twice, once by Passes
        // and once here.
        return crypto_aead_chacha20poly1305_ietf_decrypt_detached(Sealed, nullptr, Sealed, plain, Sealed + plain,
                                                                  nullptr, 0, nonce.data(), m_key.Bytes.data()) == 0
                   ? kNone
                   : kDamaged;
    }

    // Checks the tag alone, leaving the chunk as it is.
    bool Passes(const std::uint8_t* Sealed, std::size_t Plain, std::uint64_t Counter, bool Last) const
    {
        const TChunkNonce nonce = ChunkNonce(Counter, Last);
        return crypto_aead_chacha20poly1305_ietf_decrypt_detached(nullptr, nullptr, Sealed, Plain, Sealed + Plain,
                                                                  nullptr, 0, nonce.data(), m_key.Bytes.data()) == 0;
    }

    [[noreturn]] static void Raise(int Failure, std::uint64_t Chunk)
    {
        const std::string chunk = std::to_string(Chunk);
        switch (Failure) {
        case kCutShort:
            throw EAgeError(TAgeFailure::DamagedPayload, "the file was cut short: chunk " + chunk + " is its last");
        case kEmptyLast:
            // Chunk is one past the failing chunk's index, so Chunk - 1 names the full chunk
            // before the empty one.
            throw EAgeError(TAgeFailure::DamagedPayload, "the file ends with an empty chunk after chunk " +
                                                             std::to_string(Chunk - 1) + ", which the format forbids");
        case kNoChunk: throw EAgeError(TAgeFailure::DamagedPayload, "the file ends before its first chunk");
        default:
            throw EAgeError(TAgeFailure::DamagedPayload,
                            "the file is damaged or was altered: chunk " + chunk + " fails its authentication");
        }
    }

    TAgeInput& m_input;
    TAgeOutput& m_output;
    const TWipedKey& m_key;
    TLookAhead m_lookAhead;
};

} // namespace

void EncryptPayload(TInputStream Input, const std::string& InputName, TAgeOutput& Output, const TSecretBytes& FileKey,
                    const TProgressCallback& OnProgress)
{
    std::array<std::uint8_t, kNonceSize> nonce;
    SystemRandomBytes(nonce.data(), nonce.size());
    const TWipedKey key = PayloadKey(FileKey, nonce);
    // The nonce goes out before the first chunk, and DecryptPayload reads it back from the same
    // place.
    Output.Write(nonce.data(), nonce.size());
    TPayloadEncryption encryption(Input, InputName, Output, key);
    // Each slice's counters come from its Index, so no slice's sealing depends on another's.
    Ciphers::RunSlices(encryption, Ciphers::TSliceOrder::Independent, kRoom, Input.SizeAtOpen, OnProgress);
}

void DecryptPayload(TAgeInput& Input, std::uint64_t SizeAtOpen, TAgeOutput& Output, const TSecretBytes& FileKey,
                    const TProgressCallback& OnProgress)
{
    std::array<std::uint8_t, kNonceSize> nonce;
    // A payload shorter than its 16-byte nonce is refused before any key is derived.
    if (Input.Read(nonce.data(), nonce.size()) < nonce.size())
        throw EAgeError(TAgeFailure::DamagedPayload, "the file ends before its payload");
    const TWipedKey key = PayloadKey(FileKey, nonce);
    TPayloadDecryption decryption(Input, Output, key);
    Ciphers::RunSlices(decryption, Ciphers::TSliceOrder::Independent, kRoom, SizeAtOpen, OnProgress);
}

} // namespace Age
