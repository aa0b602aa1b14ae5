#pragma once
// Which hash type made a digest: the digest as a person pastes it, the types whose length fits, and
// the comparison in this library's byte order and in the order other tools print.
#include "hash/HashSet.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The digest in lowercase hexadecimal without separators: any letter case is taken, and blanks and
// colons between the digits are dropped. Nothing when anything else is in it or nothing is left.
[[nodiscard]] std::optional<std::string> NormalDigest(std::string_view Typed);

// Every type whose digest has DigestChars hexadecimal digits, in the window's order: a type that takes
// passes with each count its row tries (HAVAL 3, 4 and 5, Tiger 3 and 4), the others once. Empty
// when no type is that long.
[[nodiscard]] std::vector<THashRequest> IdentifyCandidates(std::size_t DigestChars);

struct TDigestMatch
{
    THashRequest Request;
    bool OtherOrder = false; // matched in the byte order other tools print, not in this library's
};

// The requests whose result equals Normal (a NormalDigest), in either byte order.
[[nodiscard]] std::vector<TDigestMatch> MatchDigest(std::string_view Normal, std::span<const THashRequest> Requests,
                                                    std::span<const THashResult> Results);

// How a match is named to a person: "MD5", "HAVAL128, 4 passes", "CRC32b, byte order of other tools".
[[nodiscard]] std::string DescribeMatch(const TDigestMatch& Match);
