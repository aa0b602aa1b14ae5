// Every hash type fed the same bytes in pieces of random lengths, empty pieces included, must give
// the digest of one update over all of them; for the types without passes that is HashBuf's digest.
// The pieces go through the portable code or the processor's own paths, the whole message through the
// other, so the two paths must agree too.
// Input: a signed byte of Passes for HAVAL and Tiger; a byte whose top bit sends the pieces through
// the portable code and whose other bits seed the piece lengths; the message.
#include "common/CpuFeatures.h"
#include "fuzz/FuzzSupport.h"
#include "hash/CryptoAPI.h"

#include <vector>

namespace {

// The digest of Message through a context, with Passes set where the type takes it, fed in pieces
// whose lengths a small generator draws from Seed (none when Seed is 0).
std::string Digest(std::uint32_t HashType, std::int32_t Passes, std::string_view Message, std::uint32_t Seed)
{
    THashContext context;
    Check(HashInit(&context, HashType) == HASH_NOERROR, "HashInit refused a listed type");
    if (FindHashTypeInfo(HashType)->TakesPasses())
        context.Passes = Passes;
    std::size_t at = 0;
    for (std::uint32_t state = Seed; Seed != 0 && at < Message.size();) {
        state = state * 1103515245u + 12345u;
        // Mostly short pieces, now and then an empty one or one past a 128-byte block.
        const std::size_t length = std::min<std::size_t>(Message.size() - at, (state >> 16) % 300);
        Check(HashUpdate(&context, length ? Message.data() + at : nullptr, static_cast<std::uint32_t>(length)) ==
                  HASH_NOERROR,
              "HashUpdate refused a piece");
        at += length;
    }
    Check(HashUpdate(&context, Message.data() + at, static_cast<std::uint32_t>(Message.size() - at)) == HASH_NOERROR,
          "HashUpdate refused the rest");
    std::string digest;
    Check(HashFinal(&context, digest) == HASH_NOERROR, "HashFinal failed");
    Check(!context.State, "a finished context kept its state");
    return digest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TInputReader input(AsText(Data, Size));
    const auto passes = static_cast<std::int8_t>(input.Byte());
    const std::uint8_t split = input.Byte();
    const std::uint32_t seed = (split & 0x7Fu) + 1u;
    const bool piecesPortable = (split & 0x80) != 0;
    const std::string_view message = input.Rest();

    std::uint32_t types[32];
    const int count = EnumHashTypes(types, 32);
    Check(count == static_cast<int>(kHashTypeCount), "not every hash type listed");
    for (int i = 0; i < count; ++i) {
        const THashTypeInfo* info = FindHashTypeInfo(types[i]);
        Check(info != nullptr, "a listed type without its description");
        ForcePortable(!piecesPortable);
        const std::string whole = Digest(types[i], passes, message, 0);
        ForcePortable(piecesPortable);
        Check(whole.size() == info->DigestChars, "digest of the wrong length");
        Check(whole.find_first_not_of("0123456789abcdef") == std::string::npos, "digest not lowercase hexadecimal");
        Check(Digest(types[i], passes, message, seed) == whole,
              "split updates differ from one update on the other path");
        if (!info->TakesPasses()) {
            std::string oneCall;
            Check(HashBuf(types[i], message.data(), static_cast<std::uint32_t>(message.size()), oneCall) ==
                      HASH_NOERROR,
                  "HashBuf failed");
            Check(oneCall == whole, "HashBuf differs from init, update and final");
        }
    }
    return 0;
}
