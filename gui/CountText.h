#pragma once
// Counts as a Ukrainian reader writes them: digits grouped by thousands as the Ukrainian locale groups
// them, and a noun in the form its number asks for ("1 раз", "2 рази", "5 разів", "21 раз").
#include <QString>
#include <cstdint>
#include <string_view>

// A noun's three forms after a number: after 1 (21, 101, ...), after 2 to 4 (22, ...), and the rest.
struct TNounForms
{
    std::string_view One, Few, Many; // UTF-8
};

// The form after Count, told by its last two digits: 11 to 14 take Many whatever comes before.
std::string_view NounForCount(std::uint64_t Count, const TNounForms& Noun);

// "30 000 002": Count grouped by thousands with the locale's (non-breaking) separator.
QString GroupedNumber(std::uint64_t Count);

// "30 000 002 рази": the grouped number, a space, the noun in its form.
QString CountWithNoun(std::uint64_t Count, const TNounForms& Noun);
