// DecodeBase64 on any text: it raises only its own error, and only for a character outside the
// alphabet; what it decodes has the length the groups give and encodes back to the same text, but
// for the ignored low bits of a last partial group. The encoder on the same bytes round-trips.
#include "common/Exception.h"
#include "fuzz/FuzzSupport.h"
#include "rsa/Base64.h"

#include <cstring>

namespace {

// Bytes from Characters alphabet characters: three per group of four, one less than the
// characters of a last partial group.
std::size_t DecodedLength(std::size_t Characters)
{
    const std::size_t partial = Characters % 4;
    return Characters / 4 * 3 + (partial > 0 ? partial - 1 : 0);
}

void CheckDecode(std::string_view Text)
{
    const bool inAlphabet = Text.find_first_not_of(Base64Alphabet) == std::string_view::npos;
    std::string bytes;
    try {
        bytes = DecodeBase64(Text);
    } catch (const EConvertError& e) {
        Check(!inAlphabet, "a text of alphabet characters refused");
        Check(std::strcmp(e.what(), kBase64InvalidCharacter) == 0, "another message than the invalid character one");
        return;
    }
    Check(inAlphabet, "a character outside the alphabet accepted");
    Check(bytes.size() == DecodedLength(Text.size()), "decoded length differs from the groups'");
    const std::string again = EncodeBase64(bytes);
    // A lone character of a last group gives no byte, so it is not written back.
    const std::size_t kept = Text.size() % 4 == 1 ? Text.size() - 1 : Text.size();
    Check(again.size() == kept, "re-encoded length differs");
    if (!again.empty())
        Check(again.substr(0, again.size() - 1) == Text.substr(0, again.size() - 1),
              "re-encoding changed more than the last character's ignored bits");
    Check(DecodeBase64(again) == bytes, "re-encoded text decodes to other bytes");
}

void CheckEncode(std::string_view Bytes)
{
    const std::string text = EncodeBase64(Bytes);
    Check(text.find_first_not_of(Base64Alphabet) == std::string::npos,
          "encoder wrote a character outside the alphabet");
    Check(DecodedLength(text.size()) == Bytes.size(), "encoded length does not fit the byte count");
    Check(DecodeBase64(text) == Bytes, "encoded bytes do not decode back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    CheckDecode(AsText(Data, Size));
    CheckEncode(AsText(Data, Size));
    return 0;
}
