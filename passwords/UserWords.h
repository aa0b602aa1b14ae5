#pragma once
// The lines of a word list that occur inside a password, letter case aside: the words the strength
// estimate is to treat as the user's own, so a password built from the user's list scores as weak.
// Every text is Windows-1251 bytes; every piece of the password is wiped when it goes.
#include "common/SecureWipe.h"

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TUserWords
{
public:
    explicit TUserWords(std::string_view Password);

    // Whether a line whose first Available bytes (up to two) are at Line can be one of the words: most
    // lines of a list are passed over on their first two bytes.
    [[nodiscard]] bool MayStart(const char* Line, std::size_t Available) const;
    // The longest line that can be one of the words.
    [[nodiscard]] std::size_t Longest() const { return m_folded.size(); }
    // Takes Line (without its break) when it occurs in the password.
    void TakeLine(std::string_view Line);
    // Takes the whole password, as a list that holds it has it (a leaked-password list found it).
    void TakeWholePassword();

    // The password's own pieces (in its own letter case) that lines of the list matched, in the order
    // of those lines, each once: the order ranks them, the first as the most likely guess.
    [[nodiscard]] const std::vector<TSecretBytes>& Words() const { return m_words; }
    // Whether the list holds the whole password: a line is it byte for byte, or a leaked-password list
    // found it. Such a password is among an attacker's first guesses.
    [[nodiscard]] bool Listed() const { return m_listed; }
    // The pieces, moved out: they go with whoever holds them.
    [[nodiscard]] std::vector<TSecretBytes> TakeWords() { return std::move(m_words); }

private:
    struct TPiece
    {
        std::vector<TSecretBytes> Forms; // how the password spells it, one entry per spelling
        bool Taken = false;
    };

    TSecretBytes m_password;
    TSecretBytes m_folded; // the password in lower case; the keys below view it
    std::unordered_map<std::string_view, TPiece> m_pieces;
    std::bitset<65536> m_starts; // the first two bytes of every piece, in lower case
    std::vector<TSecretBytes> m_words;
    bool m_listed = false;
};
