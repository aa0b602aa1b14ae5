// DigestMatch.cpp: naming the type behind a digest.
#include "hash/DigestMatch.h"

#include "hash/HashTypeList.h"

#include <cctype>

std::optional<std::string> NormalDigest(std::string_view Typed)
{
    std::string digits;
    for (const char c : Typed) {
        const auto u = static_cast<unsigned char>(c);
        // The cast to unsigned char keeps a negative char out of isxdigit and tolower. For
        // example, "AB:cd 12" gives "abcd12", and "0x12" is refused at the 'x'.
        if (std::isxdigit(u))
            digits += static_cast<char>(std::tolower(u));
        else if (c != ':' && !std::isspace(u))
            return std::nullopt;
    }
    // Input made only of colons and blanks is refused, just as a stray character is.
    if (digits.empty())
        return std::nullopt;
    return digits;
}

std::vector<THashRequest> IdentifyCandidates(std::size_t DigestChars)
{
    std::vector<THashRequest> candidates;
    for (const THashListEntry& entry : kHashTypeList) {
        const THashTypeInfo& info = *FindHashTypeInfo(entry.HashType);
        if (info.DigestChars != DigestChars)
            continue;
        if (!info.TakesPasses()) {
            candidates.push_back({entry.HashType});
            continue;
        }
        // Counts run from Default up to MostTried inclusive, so a MostTried below Default adds no
        // request for that type.
        for (std::int32_t passes = info.Passes.Default; passes <= info.Passes.MostTried; ++passes)
            candidates.push_back({entry.HashType, passes});
    }
    return candidates;
}

std::vector<TDigestMatch> MatchDigest(std::string_view Normal, std::span<const THashRequest> Requests,
                                      std::span<const THashResult> Results)
{
    std::vector<TDigestMatch> matches;
    // Requests and Results are paired by index, and any entries beyond the shorter span are
    // ignored.
    for (std::size_t i = 0; i < Requests.size() && i < Results.size(); ++i) {
        const THashResult& result = Results[i];
        if (result.Code != HASH_NOERROR)
            continue;
        if (result.Digest == Normal)
            matches.push_back({Requests[i], false});
        else if (!result.OtherOrder.empty() && result.OtherOrder == Normal)
            matches.push_back({Requests[i], true});
    }
    return matches;
}

std::string DescribeMatch(const TDigestMatch& Match)
{
    std::string text = "?";
    // With no break, the last entry of the type names it; "?" stays when no entry has the type.
    for (const THashListEntry& entry : kHashTypeList)
        if (entry.HashType == Match.Request.HashType)
            text = entry.Label;
    const THashTypeInfo* info = FindHashTypeInfo(Match.Request.HashType);
    // The default count is left out, so HAVAL128 at its default reads only "HAVAL128".
    if (info && info->TakesPasses() && Match.Request.Passes != info->Passes.Default)
        text += ", " + std::to_string(Match.Request.Passes) + " passes";
    if (Match.OtherOrder)
        text += ", byte order of other tools";
    return text;
}
