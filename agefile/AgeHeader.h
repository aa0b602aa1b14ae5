#pragma once
// The textual header of an age file: the version line, one or more recipient stanzas, and the MAC
// line, parsed as strictly as the format asks and written as `age` writes it.
#include "agefile/Hkdf.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Age {

// A header larger than this is refused: a few hundred bytes per recipient, so thousands of them fit,
// while a hostile file cannot make the reader hold gigabytes.
inline constexpr std::size_t kMaxHeaderSize = 1 << 20;

// One recipient stanza: its type and arguments, and its decoded body.
struct TStanza
{
    std::vector<std::string> Args; // Args[0] is the type
    std::vector<std::uint8_t> Body;
};

// How a line read for the header ended.
enum class TLineEnd { Whole, InputEnded, TooLong };

// Where the header's lines come from: the file (armored or not), or a text in the tests and fuzzers.
class TLineSource
{
public:
    // The next line without its line feed, at most MaxLength bytes: Whole, or InputEnded when the
    // input ends before a line feed, or TooLong when none comes within MaxLength bytes.
    virtual TLineEnd ReadLine(std::string& Line, std::size_t MaxLength) = 0;

protected:
    ~TLineSource() = default;
};

struct THeader
{
    std::vector<TStanza> Stanzas;
    std::string MacInput; // the header's bytes up to and including "---", which the MAC covers
    TKey32 Mac;
};

// Reads a header through its MAC line; anything that breaks the format throws EAgeError saying what.
THeader ReadHeader(TLineSource& Lines);

// The header's text for Stanzas, up to and including "---" (what the MAC covers).
std::string HeaderMacInput(const std::vector<TStanza>& Stanzas);
// The MAC line that ends a header: " " and the MAC, then a line feed.
std::string HeaderMacLine(const TKey32& Mac);
// The header MAC for a file key: HMAC-SHA-256 under HKDF(file key, "header") over MacInput.
TKey32 HeaderMac(std::span<const std::uint8_t> FileKey, const std::string& MacInput);

} // namespace Age
