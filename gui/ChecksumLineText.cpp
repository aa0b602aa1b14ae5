// ChecksumLineText.cpp: one row per problem the checksum-list parser names, matched as a whole; the
// numbers and names in it are carried over.
#include "gui/ChecksumLineText.h"

#include "gui/CountText.h"

#include <QRegularExpression>
#include <vector>

namespace {

using TMatch = QRegularExpressionMatch;

struct TProblemRow
{
    const char* Pattern; // the whole problem
    QString (*Text)(const TMatch& Match);
};

QString Digits(const QString& Count)
{
    return CountWithNoun(Count.toULongLong(), {"шістнадцяткова цифра", "шістнадцяткові цифри", "шістнадцяткових цифр"});
}

// clang-format off
const TProblemRow kRows[] = {
    {R"re(the line holds a NUL byte)re", [](const TMatch&) {
        return QStringLiteral("у рядку є нульовий байт, тож це не текст списку"); }},
    {R"re(the name is empty)re", [](const TMatch&) {
        return QStringLiteral("у рядку немає назви файлу"); }},
    {R"re(the name holds a backslash that is not \\\\, \\n or \\r)re", [](const TMatch&) {
        return QStringLiteral("у назві файлу є зворотна похила риска, за якою не йде \\, n чи r"); }},
    {R"re((.+) digests have (\d+) digits, this one (\d+))re", [](const TMatch& m) {
        return QStringLiteral("хеш %1 має %2, а в рядку — %3")
            .arg(m.captured(1), Digits(m.captured(2)), GroupedNumber(m.captured(3).toULongLong())); }},
    {R"re(no hash type has a digest of (\d+) digits)re", [](const TMatch& m) {
        return QStringLiteral("жоден тип хешу не має хешу довжиною %1").arg(Digits(m.captured(1))); }},
    {R"re(a digest of (\d+) digits may be (.+): name the type with --algo)re", [](const TMatch& m) {
        return QStringLiteral("хеш довжиною %1 може бути %2, а назва списку не каже, який саме (назвіть список, "
                              "наприклад, SHA256SUMS або файли.sha256)")
            .arg(Digits(m.captured(1)), m.captured(2).replace(QStringLiteral(" or "), QStringLiteral(" або "))); }},
    {R"re(the name follows a tab alone, where the list's earlier lines have two spaces or a space and \* before it)re",
     [](const TMatch&) {
        return QStringLiteral("назву файлу відділено лише табуляцією, а в попередніх рядках списку — двома пробілами "
                              "або пробілом і *"); }},
    {R"re((.+) is not a hash type of this library)re", [](const TMatch& m) {
        return QStringLiteral("програма не знає типу хешу «%1»").arg(m.captured(1)); }},
    {R"re(the name has no closing parenthesis)re", [](const TMatch&) {
        return QStringLiteral("після назви файлу немає закривної дужки"); }},
    {R"re(no = after the name)re", [](const TMatch&) {
        return QStringLiteral("після назви файлу немає знака «=»"); }},
    {R"re(the digest is not hexadecimal)re", [](const TMatch&) {
        return QStringLiteral("хеш записано не шістнадцятковими цифрами"); }},
    {R"re(the digest must be followed by two spaces, a space and \*, or a tab, and the name)re", [](const TMatch&) {
        return QStringLiteral("після хешу мають іти два пробіли (або пробіл і *, або табуляція) і назва файлу"); }},
    {R"re(not a checksum line: .*)re", [](const TMatch&) {
        return QStringLiteral("це не рядок списку контрольних сум («ХЕШ  ФАЙЛ», «ТИП (ФАЙЛ) = ХЕШ» або «ФАЙЛ CRC32»)"); }},
    {R"re(longer than (\d+) bytes, .*)re", [](const TMatch& m) {
        return QStringLiteral("рядок довший за %1 байтів — такої назви файлу не буває")
            .arg(GroupedNumber(m.captured(1).toULongLong())); }},
    {R"re(names standard input, which holds the list)re", [](const TMatch&) {
        return QStringLiteral("рядок називає стандартний ввід («-»), якого вікно не має"); }},
};
// clang-format on

} // namespace

QString ChecksumLineProblemText(const std::string& Problem)
{
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const TProblemRow& row : kRows)
            compiled.emplace_back(QRegularExpression::anchoredPattern(QString::fromUtf8(row.Pattern)));
        return compiled;
    }();
    const QString problem = QString::fromStdString(Problem);
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (const TMatch match = patterns[i].match(problem); match.hasMatch())
            return kRows[i].Text(match);
    return problem;
}
