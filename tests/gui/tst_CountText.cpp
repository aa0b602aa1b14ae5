// Counts in the windows' Ukrainian: the noun's form for a table of numbers (the last two digits decide,
// 11 to 14 taking the many-form), and the digits grouped by thousands as the Ukrainian locale groups them.
#include "gui/CountText.h"
#include "tests/gui/GuiTests.h"

#include <QLocale>
#include <QtTest>
#include <cstdint>
#include <limits>

namespace {

constexpr TNounForms kTimes{.One = "раз", .Few = "рази", .Many = "разів"};
constexpr TNounForms kLines{.One = "рядок", .Few = "рядки", .Many = "рядків"};

} // namespace

class tst_CountText : public QObject
{
    Q_OBJECT

private slots:
    void theNounAgreesWithTheNumber_data()
    {
        QTest::addColumn<quint64>("count");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QString>("lines");
        const struct
        {
            quint64 Count;
            const char *Times, *Lines;
        } rows[] = {
            {0, "разів", "рядків"},      {1, "раз", "рядок"},
            {2, "рази", "рядки"},        {3, "рази", "рядки"},
            {4, "рази", "рядки"},        {5, "разів", "рядків"},
            {10, "разів", "рядків"},     {11, "разів", "рядків"},
            {12, "разів", "рядків"},     {14, "разів", "рядків"},
            {15, "разів", "рядків"},     {20, "разів", "рядків"},
            {21, "раз", "рядок"},        {22, "рази", "рядки"},
            {24, "рази", "рядки"},       {25, "разів", "рядків"},
            {100, "разів", "рядків"},    {101, "раз", "рядок"},
            {102, "рази", "рядки"},      {111, "разів", "рядків"},
            {112, "разів", "рядків"},    {114, "разів", "рядків"},
            {121, "раз", "рядок"},       {1000, "разів", "рядків"},
            {1001, "раз", "рядок"},      {1011, "разів", "рядків"},
            {1013, "разів", "рядків"},   {1023, "рази", "рядки"},
            {30000002, "рази", "рядки"}, {std::numeric_limits<std::uint64_t>::max(), "разів", "рядків"}, // ...615
        };
        for (const auto& row : rows)
            QTest::addRow("%llu", row.Count) << row.Count << QString(row.Times) << QString(row.Lines);
    }
    void theNounAgreesWithTheNumber()
    {
        QFETCH(quint64, count);
        QFETCH(QString, times);
        QFETCH(QString, lines);
        QCOMPARE(QString::fromUtf8(NounForCount(count, kTimes)), times);
        QCOMPARE(QString::fromUtf8(NounForCount(count, kLines)), lines);
    }

    // Grouped by three with a space that does not break, from four digits on.
    void theDigitsAreGroupedAsTheUkrainianLocaleDoes_data()
    {
        QTest::addColumn<quint64>("count");
        QTest::addColumn<QString>("text"); // "_" stands for the group separator
        QTest::newRow("7") << quint64(7) << "7 разів";
        QTest::newRow("999") << quint64(999) << "999 разів";
        QTest::newRow("1 001") << quint64(1001) << "1_001 раз";
        QTest::newRow("30 000 002") << quint64(30000002) << "30_000_002 рази";
        QTest::newRow("the largest count") << std::numeric_limits<quint64>::max() << "18_446_744_073_709_551_615 разів";
    }
    void theDigitsAreGroupedAsTheUkrainianLocaleDoes()
    {
        QFETCH(quint64, count);
        QFETCH(QString, text);
        const QString group = QLocale(QLocale::Ukrainian).groupSeparator();
        QVERIFY2(group == QChar(0x00a0) || group == QChar(0x202f), qPrintable(group)); // never breaks a line
        QCOMPARE(CountWithNoun(count, kTimes), QString(text).replace('_', group));
    }
};

VX_GUI_TEST(tst_CountText);
#include "tst_CountText.moc"
