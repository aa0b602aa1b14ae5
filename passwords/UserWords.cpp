// UserWords.cpp: every piece of the password of a few letters or more, folded to lower case, is a key
// of one table; a line is looked up there once, at the cost of hashing its bytes.
#include "passwords/UserWords.h"

#include "common/Cp1251.h"

#include <algorithm>

namespace {

// Shorter pieces are in nearly every password and in every list: they would tell nothing.
constexpr std::size_t kShortestWord = 3;
// The pieces of a longer password are not looked for past this many bytes: their number grows with
// the square of the length.
constexpr std::size_t kLongestSearched = 128;

// A byte in lower case, as a char.
char Lower(char Byte)
{
    return static_cast<char>(Cp1251Lower(static_cast<unsigned char>(Byte)));
}

// Two bytes as one number, the first high.
std::size_t PairIndex(char First, char Second)
{
    return std::size_t(static_cast<unsigned char>(First)) << 8 | static_cast<unsigned char>(Second);
}

} // namespace

TUserWords::TUserWords(std::string_view Password)
    : m_password(Password)
    , m_folded(Password.substr(0, std::min(Password.size(), kLongestSearched)))
{
    std::transform(m_folded.begin(), m_folded.end(), m_folded.begin(), Lower);
    const std::string_view folded(m_folded), spelled(m_password);
    for (std::size_t start = 0; start < folded.size(); ++start)
        for (std::size_t length = kShortestWord; start + length <= folded.size(); ++length) {
            std::vector<TSecretBytes>& forms = m_pieces[folded.substr(start, length)].Forms;
            const std::string_view form = spelled.substr(start, length);
            if (std::find(forms.begin(), forms.end(), form) == forms.end())
                forms.emplace_back(form);
            m_starts.set(PairIndex(folded[start], folded[start + 1]));
        }
}

bool TUserWords::MayStart(const char* Line, std::size_t Available) const
{
    return Available >= 2 && m_starts.test(PairIndex(Lower(Line[0]), Lower(Line[1])));
}

void TUserWords::TakeLine(std::string_view Line)
{
    if (Line.size() < kShortestWord || Line.size() > Longest())
        return;
    m_listed = m_listed || Line == std::string_view(m_password);
    char folded[kLongestSearched];
    std::transform(Line.begin(), Line.end(), folded, Lower);
    const auto piece = m_pieces.find(std::string_view(folded, Line.size()));
    if (piece == m_pieces.end() || piece->second.Taken)
        return;
    piece->second.Taken = true;
    for (const TSecretBytes& form : piece->second.Forms)
        m_words.emplace_back(std::string_view(form));
}

void TUserWords::TakeWholePassword()
{
    m_listed = true;
    if (std::find(m_words.begin(), m_words.end(), m_password) == m_words.end())
        m_words.emplace(m_words.begin(), std::string_view(m_password));
}
