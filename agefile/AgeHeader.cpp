// AgeHeader.cpp: the header's grammar. A stanza's body runs in 64-column lines and ends at the first
// shorter line, which may be empty.
#include "agefile/AgeHeader.h"

#include "agefile/AgeBase64.h"
#include "agefile/AgeError.h"
#include "agefile/Sodium.h"
#include "common/SecureWipe.h"

#include <algorithm>

namespace Age {

namespace {

// The only version accepted. The prefix below tells an unsupported version from a file that is not
// age at all.
constexpr std::string_view kVersionLine = "age-encryption.org/v1";
constexpr std::string_view kVersionPrefix = "age-encryption.org/";
constexpr std::size_t kBodyColumns = 64;

// Being noreturn lets callers use it as the last statement of a branch with no return after it.
[[noreturn]] void Malformed(const std::string& What)
{
    throw EAgeError(TAgeFailure::MalformedHeader, "malformed header: " + What);
}

// The header's lines, each added to the MAC's input as it is read, within the header's size limit.
class THeaderLines
{
public:
    // Only a reference to Source is held, so the source must outlive this object.
    explicit THeaderLines(TLineSource& Source) : m_source(Source) {}

    // The next whole line, or a refusal saying which part of the header it was to hold.
    std::string Next(const char* Expected)
    {
        std::string line;
        // The bytes still allowed under the header limit. The min keeps room at zero, rather than
        // wrapping, once the text has reached the limit.
        const std::size_t room = kMaxHeaderSize - std::min(kMaxHeaderSize, m_text.size());
        switch (m_source.ReadLine(line, room)) {
        case TLineEnd::Whole: break;
        case TLineEnd::InputEnded:
            // An empty text means this was the first line. So an empty input, or one with no line
            // feed at all, is reported as not an age file rather than as a malformed header.
            if (m_text.empty())
                throw EAgeError(TAgeFailure::NotAgeFile,
                                "not an age file: it does not begin with \"" + std::string(kVersionLine) + "\"");
            // Malformed throws, so control never falls into the next case.
            Malformed(std::string("the file ends where ") + Expected + " should be");
        case TLineEnd::TooLong:
            if (m_text.empty())
                throw EAgeError(TAgeFailure::NotAgeFile, "not an age file: its first line is no version line");
            Malformed("the header is longer than " + std::to_string(kMaxHeaderSize) + " bytes");
        }
        // The line and its line feed are kept, so m_text holds the header's lines exactly as read,
        // which MacInput later cuts from.
        m_text += line;
        m_text += '\n';
        return line;
    }

    // What the MAC covers: every line read but the MAC line, and that line's "---".
    std::string MacInput(std::size_t MacLineLength) const
    {
        // Precondition: the last line read is the MAC line. For "--- " and 43 characters (47
        // bytes), this drops those 47 bytes and the line feed, then puts back "---".
        return m_text.substr(0, m_text.size() - MacLineLength - 1) + "---";
    }

private:
    TLineSource& m_source;
    std::string m_text;
};

void CheckVersion(const std::string& Line)
{
    if (Line == kVersionLine)
        return;
    if (Line.starts_with(kVersionPrefix))
        throw EAgeError(TAgeFailure::UnsupportedVersion,
                        "unsupported age format version \"" + Line.substr(kVersionPrefix.size()) + "\"");
    throw EAgeError(TAgeFailure::NotAgeFile,
                    "not an age file: it does not begin with \"" + std::string(kVersionLine) + "\"");
}

// "-> " and arguments of printable characters, one space apart.
std::vector<std::string> StanzaArguments(const std::string& Line)
{
    std::vector<std::string> args;
    // Skips "-> ", which the caller has checked. A line of just "-> ", a double space or a
    // trailing space yields an empty argument and is refused.
    std::string_view rest = std::string_view(Line).substr(3);
    while (true) {
        const std::size_t space = rest.find(' ');
        const std::string_view arg = rest.substr(0, space);
        if (arg.empty())
            Malformed("a stanza with an empty argument");
        // Only bytes 33 to 126 pass, whether char is signed or not, so control characters and
        // bytes above 0x7f are refused.
        if (!std::all_of(arg.begin(), arg.end(), [](char c) { return c > 32 && c < 127; }))
            Malformed("a stanza argument with a character that is not printable ASCII");
        args.emplace_back(arg);
        if (space == std::string_view::npos)
            return args;
        rest.remove_prefix(space + 1);
    }
}

TStanza ReadStanza(THeaderLines& Lines, const std::string& ArgumentLine)
{
    TStanza stanza{StanzaArguments(ArgumentLine), {}};
    std::string body;
    // A full 64-column line means more follows. A 32-byte body is 43 characters on one line, while
    // a 48-byte body is exactly 64 characters, so it needs a following empty line.
    for (;;) {
        const std::string line = Lines.Next("a stanza's body");
        if (line.size() > kBodyColumns)
            Malformed("a stanza body line longer than 64 columns");
        body += line;
        if (line.size() < kBodyColumns)
            break;
    }
    // The lines are joined before decoding, so a body split across lines must form one canonical
    // unpadded encoding.
    if (!Base64DecodeTo(body, TBase64Padding::None, stanza.Body))
        Malformed("a stanza body that is not canonical Base64");
    return stanza;
}

} // namespace

THeader ReadHeader(TLineSource& Source)
{
    THeaderLines lines(Source);
    CheckVersion(lines.Next("the version line"));
    THeader header;
    for (;;) {
        const std::string line = lines.Next("a stanza or the MAC line");
        if (line.starts_with("-> ")) {
            header.Stanzas.push_back(ReadStanza(lines, line));
            continue;
        }
        // Any "---" prefix is taken as the MAC line here; the "--- " form is enforced just below.
        if (!line.starts_with("---"))
            Malformed("a line that is neither a stanza nor the MAC line");
        if (header.Stanzas.empty())
            Malformed("no recipient stanza");
        const std::optional<std::vector<std::uint8_t>> mac =
            line.starts_with("--- ") ? Base64DecodeExactly(std::string_view(line).substr(4), header.Mac.size())
                                     : std::nullopt;
        if (!mac)
            Malformed("a MAC line that is not \"--- \" and 43 Base64 characters");
        std::copy(mac->begin(), mac->end(), header.Mac.begin());
        // Computed after the MAC line was read, since MacInput cuts that line off the end of the
        // text.
        header.MacInput = lines.MacInput(line.size());
        return header;
    }
}

// Builds text in the same shape ReadHeader accepts. When a body's encoding is a multiple of 64
// characters long, including an empty body, it ends with an empty line.
std::string HeaderMacInput(const std::vector<TStanza>& Stanzas)
{
    std::string text(kVersionLine);
    text += '\n';
    for (const TStanza& stanza : Stanzas) {
        text += "->";
        for (const std::string& arg : stanza.Args)
            text += ' ' + arg;
        text += '\n';
        const std::string body = Base64Encode(stanza.Body, TBase64Padding::None);
        // The loop ends at the first slice shorter than 64, which may be the empty slice past the
        // end of the body.
        for (std::size_t at = 0;; at += kBodyColumns) {
            const std::string_view line = std::string_view(body).substr(at, kBodyColumns);
            text += line;
            text += '\n';
            if (line.size() < kBodyColumns)
                break;
        }
    }
    // No space and no line feed: HeaderMacLine supplies " ", the MAC and "\n" after it.
    return text + "---";
}

std::string HeaderMacLine(const TKey32& Mac)
{
    // Appended after HeaderMacInput's "---", this gives "--- " and 43 characters, then a line
    // feed.
    return ' ' + Base64Encode(Mac, TBase64Padding::None) + '\n';
}

TKey32 HeaderMac(std::span<const std::uint8_t> FileKey, const std::string& MacInput)
{
    // HKDF with an empty salt and "header" as its info, so this key differs from the payload key
    // derived from the same file key.
    const TWipedKey key = Hkdf(FileKey, {}, "header");
    TKey32 mac;
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key.Bytes.data(), key.Bytes.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const std::uint8_t*>(MacInput.data()), MacInput.size());
    crypto_auth_hmacsha256_final(&state, mac.data());
    // The HMAC state holds material derived from the file key, so it is wiped before it goes out
    // of scope.
    SecureWipe(&state, sizeof state);
    return mac;
}

} // namespace Age
