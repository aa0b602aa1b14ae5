// The dictionary window: its form, the messages of its checks, the count and the verdict, the view
// over the loaded lines, the password taken from the main window, a second press while one runs,
// leaked-password lists: the verdict with how often, and their count, which can be cancelled; and the
// strength estimate that follows the typing and reads the searched list as the user's own words.
#include "gui/LongJob.h"
#include "gui/QtText.h"
#include "gui/TIndex.h"
#include "gui/TPassTestForm.h"
#include "gui/WindowSet.h"
#include "gui/WordListView.h"
#include "passwords/StrengthEstimate.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ProgressWatch.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

QString Shown(TWordListView* view)
{
    QStringList rows;
    for (std::size_t row = 0; row < view->Lines().Count(); ++row)
        rows << view->ShownText(row);
    return rows.join('|');
}

// The estimate the engine gives a password with no words of the user's, as the window words it.
QString PlainEstimate(const QString& password)
{
    return QString::fromStdString(StrengthText(EstimateStrength(ToCp1251(password))));
}

// N of an estimate line's "Оцінка: N біт"; -1 when the line has none.
int EstimateBits(const QString& line)
{
    const QRegularExpressionMatch match = QRegularExpression("^Оцінка: (\\d+) біт").match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The separator the Ukrainian locale puts between groups of three digits (see tst_CountText).
const QString kGroup = QLocale(QLocale::Ukrainian).groupSeparator();

// Whether an estimate line gives fewer bits than the plain estimate's PlainBits.
bool WeakerThan(const QString& line, int plainBits)
{
    return EstimateBits(line) >= 0 && EstimateBits(line) < plainBits;
}

} // namespace

class tst_TPassTestForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString WriteList(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        return file.fileName();
    }

    // Types the password and the list's name and presses "Почати перебір".
    static void Search(TPassTestForm& form, const QString& list, const QString& password)
    {
        Control<QLineEdit>(form, "Path2Dic")->setText(list);
        Control<QLineEdit>(form, "Pass")->setText(password);
        QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void startsAsTheFormDescribes()
    {
        TPassTestForm form;
        QCOMPARE(form.windowTitle(), QString("Первірка надійності паролю"));
        QCOMPARE(form.size(), QSize(382, 264));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(Control<QRadioButton>(form, "Dic")->isChecked());
        QCOMPARE(Control<QLineEdit>(form, "Pass")->maxLength(), 50);
        const QString path = Control<QLineEdit>(form, "Path2Dic")->text();
        QVERIFY2(QDir::isAbsolutePath(path) && QFileInfo(path).fileName() == "dic.txt", qPrintable(path));
        QCOMPARE(Control<QLabel>(form, "KolvoStrok")->text(), QString());
        QCOMPARE(Control<QLabel>(form, "Strength")->text(), QString());
        QCOMPARE(Control<TWordListView>(form, "DictText")->Lines().Count(), std::size_t(0));
        QStringList order;
        QWidget* w = Control(form, "Pass");
        for (int i = 0; i < 6; ++i) {
            order << w->objectName();
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty());
        }
        // Tab follows the controls as they are read, top to bottom.
        QCOMPARE(order, QStringList({"Pass", "Dic", "Path2Dic", "Button2", "DictText", "Button1"}));
    }

    void searchShowsTheCountAndTheVerdict_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        const QString found = "Пароль знайдено в словнику!", notFound = "Пароль не знайдено!";
        const QByteArray three = "abc\nAbc\n abc\n";
        QTest::newRow("Abc") << three << "Abc"
                             << "Кількість рядків: 3" << found;
        QTest::newRow("ABC") << three << "ABC"
                             << "Кількість рядків: 3" << notFound;
        QTest::newRow("abc and a blank") << three << "abc "
                                         << "Кількість рядків: 3" << notFound;
        QTest::newRow("no final break") << QByteArray("abc\nAbc\n abc") << " abc"
                                        << "Кількість рядків: 3" << found;
        QTest::newRow("empty file") << QByteArray() << "abc"
                                    << "Кількість рядків: 0" << notFound;
        QTest::newRow("empty password, inner empty line") << QByteArray("a\n\nb") << ""
                                                          << "Кількість рядків: 3" << found;
        QTest::newRow("empty password, final break only") << QByteArray("a\nb\n") << ""
                                                          << "Кількість рядків: 2" << notFound;
        QTest::newRow("CR only") << QByteArray("one\rtwo\rthree\r") << "two"
                                 << "Кількість рядків: 3" << found;
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\rc\nd") << "d"
                                      << "Кількість рядків: 4" << found;
        QTest::newRow("Cyrillic") << QByteArray("qwerty\n\xcf\xe0\xf0\xee\xeb\xfc\r\n") << "Пароль"
                                  << "Кількість рядків: 2" << found;
    }
    void searchShowsTheCountAndTheVerdict()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, password);
        QFETCH(QString, count);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        TPassTestForm form;
        Search(form, WriteList("dic.txt", list), password);
        QCOMPARE(dialogs.Messages(), QStringList{message});
        auto* kolvo = Control<QLabel>(form, "KolvoStrok");
        QCOMPARE(kolvo->text(), count);
        QVERIFY(kolvo->width() >= kolvo->sizeHint().width()); // the label grows with its caption
    }

    // The lines are shown as text, converted from Windows-1251; a new list replaces the old one whole.
    void aLoadReplacesTheShownLines()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        auto* view = Control<TWordListView>(form, "DictText");
        Search(form, WriteList("first.txt", "abc\r\n\xcf\xe0\xf0\xee\xeb\xfc\r\n\r\nlast"), "x");
        QCOMPARE(Shown(view), QString("abc|Пароль||last"));
        Search(form, WriteList("second.txt", "one\n"), "one");
        QCOMPARE(Shown(view), QString("one"));
        QCOMPARE(Control<QLabel>(form, "KolvoStrok")->text(), QString("Кількість рядків: 1"));
        QCOMPARE(dialogs.Messages(), QStringList({"Пароль не знайдено!", "Пароль знайдено в словнику!"}));
    }

    // A line far wider than the box is shown cut; it is still counted and compared whole.
    void aVeryLongLineIsShownCutAndFoundWhole()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        const QByteArray longLine(100000, 'w');
        Search(form, WriteList("long.txt", "short\n" + longLine + "\n"), QString(50, 'w'));
        QCOMPARE(dialogs.Messages(), QStringList{"Пароль не знайдено!"});
        auto* view = Control<TWordListView>(form, "DictText");
        QCOMPARE(view->ShownText(1), QString(512, 'w') + QChar(0x2026));
        QCOMPARE(view->Lines().Line(1).size(), std::size_t(100000));
        QCOMPARE(Control<QLabel>(form, "KolvoStrok")->text(), QString("Кількість рядків: 2"));
    }

    void aMissingListLeavesTheBoxAndTheCount_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::newRow("missing file") << false;
        QTest::newRow("directory") << true;
    }
    void aMissingListLeavesTheBoxAndTheCount()
    {
        QFETCH(bool, directory);
        ScriptedDialogs dialogs;
        TPassTestForm form;
        Search(form, WriteList("dic.txt", "a\nb\n"), "a");
        Search(form, directory ? m_dir.path() : m_dir.filePath("missing.txt"), "a");
        QCOMPARE(dialogs.Messages(), QStringList({"Пароль знайдено в словнику!", "Словник не знайдено!"}));
        QCOMPARE(Control<QLabel>(form, "KolvoStrok")->text(), QString("Кількість рядків: 2"));
        QCOMPARE(Shown(Control<TWordListView>(form, "DictText")), QString("a|b"));
    }

    // A list of another hash in the published form would find no password: the engine's refusal is
    // shown, and the list and count shown before stay.
    void aListOfAnotherHashIsRefused()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        Search(form, WriteList("dic.txt", "a\nb\n"), "a");
        const QString ntlm = WriteList("ntlm.txt", "8846F7EAEE8FB117AD06BDD830B7586C:3861493\n");
        Search(form, ntlm, "password");
        QCOMPARE(dialogs.Messages(),
                 QStringList({"Пароль знайдено в словнику!",
                              "Cannot use leaked-password list \"" + ntlm +
                                  "\": line 1 looks like NTLM hashes (32 hexadecimal digits); only lists of SHA-1 "
                                  "hashes (40 hexadecimal digits, a colon, a count) are read"}));
        QCOMPARE(Control<QLabel>(form, "KolvoStrok")->text(), QString("Кількість рядків: 2"));
        QCOMPARE(Shown(Control<TWordListView>(form, "DictText")), QString("a|b"));
    }

    void aPasswordWithoutWindows1251BytesIsRefused()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        Search(form, WriteList("dic.txt", "a\n"), "中");
        QCOMPARE(dialogs.Messages(), QStringList{"The character '中' (U+4E2D) has no Windows-1251 code"});
        QCOMPARE(Control<QLabel>(form, "KolvoStrok")->text(), QString());
    }

    void browseFillsThePathOrSaysNothingWasChosen()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        auto* path = Control<QLineEdit>(form, "Path2Dic");
        const QString initial = path->text();
        QTest::mouseClick(Control<QPushButton>(form, "Button2"), Qt::LeftButton);
        QCOMPARE(dialogs.Messages(), QStringList{"Ви не вибрали файл!"});
        QCOMPARE(path->text(), initial);
        dialogs.SetNextFileName("/lists/rockyou.dic");
        QTest::mouseClick(Control<QPushButton>(form, "Button2"), Qt::LeftButton);
        QCOMPARE(path->text(), QString("/lists/rockyou.dic"));
        QCOMPARE(dialogs.Messages().size(), 1);
        const TFileDialogOptions options = dialogs.FileDialogs().value(0);
        QCOMPARE(options.Filter, QString("Словарь (*.dic);;Блокнот (*.txt);;Все файлы (*)"));
        QCOMPARE(options.FileName, QDir::currentPath());
    }

    // Every showing takes the main window's password; editing it here leaves the main window's alone.
    void showingTakesTheMainWindowsPassword()
    {
        TWindowSet windows;
        auto* mainPass = Control<QLineEdit>(*Index, "Pass");
        auto* pass = Control<QLineEdit>(*PassTestForm, "Pass");
        mainPass->setText("Gen3rated!");
        PassTestForm->show();
        QCOMPARE(pass->text(), QString("Gen3rated!"));
        QTest::keyClicks(pass, "xyz");
        QCOMPARE(mainPass->text(), QString("Gen3rated!"));
        PassTestForm->hide();
        mainPass->setText("second");
        PassTestForm->show();
        QCOMPARE(pass->text(), QString("second"));
        PassTestForm->hide();
    }

    // A press delivered while the list is loaded and searched (while the window waits for its job) is ignored.
    void aSecondPressDuringASearchIsIgnored()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        const QString list = WriteList("dic.txt", "a\nb\n");
        bool pressedDuringSearch = false, busyCursor = false;
        QTimer::singleShot(0, &form, [&] {
            pressedDuringSearch = true;
            busyCursor = QGuiApplication::overrideCursor() != nullptr;
            QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
        });
        Search(form, list, "b");
        QVERIFY(pressedDuringSearch);
        QVERIFY(busyCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(dialogs.Messages(), QStringList{"Пароль знайдено в словнику!"});
    }

    // A leaked-password list (generated in the published form, see tests/data/leaked_list.py) is
    // answered by hash with how often the password was seen, the number grouped and its noun agreeing
    // with it; the view reads its rows from the file, and the count comes after the answer.
    void aLeakedListGivesTheVerdictAndHowOften_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("verdict");
        const QString found = "Пароль знайдено в словнику!\nПароль зустрічається у витоках ";
        QTest::newRow("first line") << "with blank" << found + "7 разів";
        QTest::newRow("middle") << "password" << found + "3" + kGroup + "861" + kGroup + "493 рази";
        QTest::newRow("middle, over ten million") << "123456" << found + "37" + kGroup + "359" + kGroup + "195 разів";
        QTest::newRow("once") << "iloveyou" << found + "1 раз";
        QTest::newRow("ten times") << "qwerty" << found + "10 разів";
        QTest::newRow("UTF-8 form") << "Пароль1" << found + "42 рази";
        QTest::newRow("absent") << "пароль1"
                                << "Пароль не знайдено!";
    }
    void aLeakedListGivesTheVerdictAndHowOften()
    {
        QFETCH(QString, password);
        QFETCH(QString, verdict);
        ScriptedDialogs dialogs;
        TPassTestForm form;
        const QString list = VX_LEAKED_LISTS "/mixed.txt";
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString firstLine = QString::fromLatin1(file.readLine()).trimmed();
        Search(form, list, password);
        QCOMPARE(dialogs.Messages(), QStringList{verdict});
        QCOMPARE(Control<QLabel>(form, "KolvoStrok")->text(), QString("Кількість рядків: 100000"));
        auto* view = Control<TWordListView>(form, "DictText");
        QCOMPARE(view->Lines().Count(), std::size_t(0)); // nothing loaded
        QCOMPARE(view->ShownText(0), firstLine);
    }

    // After the answer the view shows the password's line, or where it would be: the line of the next
    // larger hash. Hashed is what the list holds the password by (its UTF-8 bytes) or, absent, the
    // Windows-1251 bytes the window looks for first.
    void aLeakedListIsShownAtThePasswordsLine_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("hashed");
        QTest::addColumn<int>("rows"); // how many of the rows in sight, from the first, show the line
        QTest::newRow("first line") << "with blank" << QByteArray("with blank") << 1;
        QTest::newRow("middle") << "password" << QByteArray("password") << 2;
        QTest::newRow("UTF-8 form") << "Пароль1" << QString("Пароль1").toUtf8() << 2;
        QTest::newRow("absent") << "пароль1"
                                << QByteArray("\xef\xe0\xf0\xee\xeb\xfc"
                                              "1")
                                << 2;
        // past the last hash: the list's end is in sight
        QTest::newRow("absent, past the last line") << "x16" << QByteArray("x16") << -1;
    }
    void aLeakedListIsShownAtThePasswordsLine()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, hashed);
        QFETCH(int, rows);
        const QString list = VX_LEAKED_LISTS "/mixed.txt";
        const QByteArray hex = QCryptographicHash::hash(hashed, QCryptographicHash::Sha1).toHex().toUpper();
        QFile file(list);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString expected, last; // the first line of this hash or a larger one; the last line
        while (!file.atEnd()) {
            last = QString::fromLatin1(file.readLine()).trimmed();
            if (expected.isEmpty() && last.left(40).toLatin1() >= hex)
                expected = last;
        }
        if (expected.isEmpty()) // past the last line: the view shows the list's end
            expected = last;
        ScriptedDialogs dialogs;
        TPassTestForm form;
        form.show();
        Search(form, list, password);
        const QStringList inSight = Control<TWordListView>(form, "DictText")->RowsInSight().mid(0, rows);
        QVERIFY2(inSight.contains(expected), qPrintable(expected + " not in " + inSight.join(" | ")));
    }

    // The count runs after the answer with the progress window; Cancel leaves no count beside the
    // list, and the answer stands.
    void theCountOfALeakedListCanBeCancelled()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        form.show();
        SetJobStepPause(std::chrono::milliseconds(60));
        const TProgressWatch watch(form, TProgressWatch::TAct::PressCancel);
        Search(form, VX_LEAKED_LISTS "/lf.txt", "password");
        SetJobStepPause(std::chrono::milliseconds(0));
        QVERIFY(watch.Seen());
        QVERIFY2(watch.Text().startsWith("Підрахунок рядків словника"), qPrintable(watch.Text()));
        QCOMPARE(dialogs.Messages(), QStringList({"Пароль знайдено в словнику!\nПароль зустрічається у витоках 3" +
                                                      kGroup + "861" + kGroup + "493 рази",
                                                  "Скасовано"}));
        QCOMPARE(Control<QLabel>(form, "KolvoStrok")->text(), QString());
        QVERIFY(Control<TWordListView>(form, "DictText")->ShownText(0).endsWith(":7")); // "with blank"
    }

    // Every typed key gives the estimate of the text so far; the last one, the whole password's.
    void theEstimateFollowsTheTyping_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("level");
        QTest::newRow("common word") << "password"
                                     << "дуже слабкий";
        QTest::newRow("random-looking") << "q7#Vx!2mLz@9Rw$kT4"
                                        << "дуже надійний";
        QTest::newRow("Cyrillic keys of a keyboard row") << "йцукен"
                                                         << "дуже слабкий";
        QTest::newRow("common Ukrainian password, capital and digits") << "Пароль123"
                                                                       << "дуже слабкий";
        QTest::newRow("common Ukrainian word and a year") << "україна2024"
                                                          << "дуже слабкий";
    }
    void theEstimateFollowsTheTyping()
    {
        QFETCH(QString, password);
        QFETCH(QString, level);
        TPassTestForm form;
        auto* pass = Control<QLineEdit>(form, "Pass");
        auto* strength = Control<QLabel>(form, "Strength");
        QStringList shown;
        for (const QChar c : password) {
            Type(pass, c);
            QCOMPARE(strength->text(), PlainEstimate(pass->text()));
            shown << strength->text();
        }
        QVERIFY2(QSet<QString>(shown.begin(), shown.end()).size() > 2, qPrintable(shown.join(" / "))); // it moved
        QVERIFY2(strength->text().endsWith(", " + level), qPrintable(strength->text()));
        pass->clear();
        QCOMPARE(strength->text(), QString());
    }

    // A character outside Windows-1251 has no bytes to estimate: the line is empty until it is gone.
    void aCharacterWithoutAByteEmptiesTheLine()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        auto* pass = Control<QLineEdit>(form, "Pass");
        auto* strength = Control<QLabel>(form, "Strength");
        QTest::keyClicks(pass, "abc");
        QCOMPARE(strength->text(), PlainEstimate("abc"));
        Type(pass, "中");
        QCOMPARE(strength->text(), QString());
        QTest::keyClick(pass, Qt::Key_Backspace);
        QCOMPARE(strength->text(), PlainEstimate("abc"));
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // A password built from a word of the searched list is the user's own guess: it scores lower
    // while that list is shown, and the next list's search gives back the plain estimate.
    void theSearchedListsWordsWeakenThePassword()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        auto* strength = Control<QLabel>(form, "Strength");
        const QString password = "Zorvexqlm2024";
        Control<QLineEdit>(form, "Pass")->setText(password);
        const int plain = EstimateBits(strength->text());
        QVERIFY2(plain > 0, qPrintable(strength->text()));
        Search(form, WriteList("own.txt", "alpha\nzorvexqlm\nomega\n"), password);
        QVERIFY2(WeakerThan(strength->text(), plain), qPrintable(strength->text()));
        Search(form, WriteList("other.txt", "alpha\nomega\n"), password);
        QCOMPARE(strength->text(), PlainEstimate(password));
        QCOMPARE(dialogs.Messages(), QStringList({"Пароль не знайдено!", "Пароль не знайдено!"}));
    }

    // A password that is a whole line of the searched list is "дуже слабкий", however strong it looks;
    // a line in another letter case is a word inside it, not the password.
    void aPasswordTheListHoldsIsVeryWeak()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        auto* strength = Control<QLabel>(form, "Strength");
        const QString password = "q7#Vx!2mLz@9Rw$kT4";
        Control<QLineEdit>(form, "Pass")->setText(password);
        QVERIFY2(strength->text().endsWith(", дуже надійний"), qPrintable(strength->text()));
        Search(form, WriteList("held.txt", ("alpha\n" + password + "\n").toLatin1()), password);
        QVERIFY2(strength->text().endsWith(", дуже слабкий"), qPrintable(strength->text()));
        Search(form, WriteList("other.txt", "alpha\nomega\n"), password);
        QCOMPARE(strength->text(), PlainEstimate(password));
    }

    // A password the leaked-password list was found to hold is the first guess there is.
    void aPasswordFoundInLeaksScoresLower()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        auto* pass = Control<QLineEdit>(form, "Pass");
        auto* strength = Control<QLabel>(form, "Strength");
        const QString password = "with blank";
        pass->setText(password);
        const int plain = EstimateBits(strength->text());
        Search(form, VX_LEAKED_LISTS "/mixed.txt", password);
        QCOMPARE(dialogs.Messages(),
                 QStringList{"Пароль знайдено в словнику!\nПароль зустрічається у витоках 7 разів"});
        QVERIFY2(WeakerThan(strength->text(), plain), qPrintable(strength->text()));
        QTest::keyClicks(pass, "x"); // no longer the password found
        QCOMPARE(strength->text(), PlainEstimate(password + "x"));
    }

    // Over a big list the estimate waits for a pause in the typing, then reads the list.
    void overABigListTheEstimateWaitsForAPause()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        auto* pass = Control<QLineEdit>(form, "Pass");
        auto* strength = Control<QLabel>(form, "Strength");
        QByteArray big = "zorvexqlm\n";
        big += QByteArray(17 << 20, 'a');
        Search(form, WriteList("big.txt", big), "Zorvexqlm");
        const QString before = strength->text();
        QVERIFY2(!before.isEmpty(), "no estimate after the search");
        QTest::keyClicks(pass, "2024");
        QCOMPARE(strength->text(), before); // still typing: no scan yet
        QTRY_VERIFY2(strength->text() != before, qPrintable(strength->text()));
        const int plain = EstimateBits(PlainEstimate("Zorvexqlm2024"));
        QVERIFY2(WeakerThan(strength->text(), plain), qPrintable(strength->text()));

        // The reading shows its progress and can be cancelled: then no estimate stands.
        SetJobStepPause(std::chrono::milliseconds(60));
        const TProgressWatch watch(form, TProgressWatch::TAct::PressCancel);
        QTest::keyClicks(pass, "!");
        QTRY_VERIFY(watch.Seen());
        SetJobStepPause(std::chrono::milliseconds(0));
        QVERIFY2(watch.Text().startsWith("Оцінка надійності пароля"), qPrintable(watch.Text()));
        QTRY_COMPARE(strength->text(), QString());
        QCOMPARE(dialogs.Messages().back(), QString("Скасовано"));
    }
};

VX_GUI_TEST(tst_TPassTestForm);
#include "tst_TPassTestForm.moc"
