// The checksum-list window: lists written by sha256sum, md5sum --tag and rhash --sfv checked from
// the hashing window, their names found beside the list whatever the current directory, a row per
// file with its verdict, lines that cannot be read told in Ukrainian, the tally, Cancel part-way,
// and a list dropped on the hashing window opened as a list (asking first where it may not be one).
#include "gui/ChecksumLineText.h"
#include "gui/ChecksumListDialog.h"
#include "gui/HashDialog.h"
#include "gui/LongJob.h"
#include "hash/ChecksumList.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// Every row of the list window's table: "file | type | result".
QStringList Rows(TChecksumListDialog& Dialog)
{
    QStringList rows;
    auto* table = Control<QTableWidget>(Dialog, "ResultTable");
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString("<none>"));
        rows << cells.join(" | ");
    }
    return rows;
}

QString Summary(TChecksumListDialog& Dialog)
{
    return Control<QLabel>(Dialog, "Summary")->text();
}

// The output of Tool run in Folder (a list of the files named, by its own rules), or a failed test.
QByteArray ToolOutput(const QString& Folder, const QString& Tool, const QStringList& Arguments)
{
    QProcess process;
    process.setWorkingDirectory(Folder);
    process.start(Tool, Arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        FailAt(Tool + " failed: " + QString::fromLocal8Bit(process.readAllStandardError()),
               std::source_location::current());
        return {};
    }
    return process.readAllStandardOutput();
}

// The list window the hashing window opened, or a failed test.
TChecksumListDialog* ListWindow(THashDialog& HashDialog)
{
    const QList<TChecksumListDialog*> windows = HashDialog.findChildren<TChecksumListDialog*>();
    if (windows.size() != 1) {
        FailAt(QStringLiteral("%1 list windows are open, not one").arg(windows.size()),
               std::source_location::current());
        static auto* const standIn = new TChecksumListDialog(QString());
        return standIn;
    }
    return windows.front();
}

} // namespace

class tst_ChecksumListDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A folder of its own, beside no other list: "ok.bin" as listed, "bad.bin" changed since, "gone.bin"
    // removed since, and "sub", a folder, where the list expects a file.
    QString FilesFolder(const QString& Name)
    {
        const QString folder = m_dir.filePath(Name);
        QDir().mkpath(folder);
        WriteFile(folder + "/ok.bin", "the same bytes\n");
        WriteFile(folder + "/bad.bin", "the bytes at first\n");
        WriteFile(folder + "/gone.bin", "soon gone\n");
        WriteFile(folder + "/sub", "a file for now\n");
        return folder;
    }
    static void ChangeFilesSinceListed(const QString& Folder)
    {
        WriteFile(Folder + "/bad.bin", "the bytes changed\n");
        QVERIFY(QFile::remove(Folder + "/gone.bin"));
        QVERIFY(QFile::remove(Folder + "/sub"));
        QVERIFY(QDir(Folder).mkdir("sub"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        SetProgressDelay(std::chrono::hours(1)); // no progress window unless a test asks for one
    }
    void cleanup()
    {
        SetJobStepPause(0ms);
        SetProgressDelay(std::chrono::hours(1));
    }

    // The list is chosen through the result box's menu item; the test runs in another directory than the
    // list's, so every name is found beside the list or not at all.
    void aListFromAnotherToolIsCheckedFileByFile_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("matched"); // the type a matched row names
        QTest::newRow("sha256sum") << "sha256sum" << QStringList() << "SHA256SUMS"
                                   << "SHA256"
                                   << "SHA256";
        QTest::newRow("md5sum --tag") << "md5sum" << QStringList{"--tag"} << "checksums.txt"
                                      << "MD5"
                                      << "MD5";
        // Other tools print CRC-32 in another byte order than this library's, and the row says so.
        QTest::newRow("rhash --sfv") << "rhash" << QStringList{"--sfv"} << "files.sfv"
                                     << "CRC32b"
                                     << "CRC32b (порядок байтів інших програм)";
    }
    void aListFromAnotherToolIsCheckedFileByFile()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(QString, listName);
        QFETCH(QString, type);
        QFETCH(QString, matched);
        const QString folder = FilesFolder(QTest::currentDataTag());
        QVERIFY(QDir::currentPath() != folder);
        const QByteArray list =
            ToolOutput(folder, tool, arguments + QStringList{"ok.bin", "bad.bin", "gone.bin", "sub"}) +
            "not a checksum line\n";
        WriteFile(folder + "/" + listName, list);
        ChangeFilesSinceListed(folder);

        ScriptedDialogs dialogs;
        THashDialog hashing;
        dialogs.SetNextFileName(folder + "/" + listName);
        Press(hashing, "CheckListItem");
        TChecksumListDialog* window = ListWindow(hashing);
        QVERIFY(window->isVisible());
        QCOMPARE(Rows(*window), QStringList({
                                    "ok.bin | " + matched + " | Збігається",
                                    "bad.bin | " + type + " | Не збігається",
                                    "gone.bin | " + type + " | Немає файлу",
                                    "sub | " + type + " | Помилка читання: це папка, а не файл",
                                    "рядок " + QString::number(list.count('\n')) +
                                        " списку | — | Рядок не прочитано: це не рядок списку контрольних сум "
                                        "(«ХЕШ  ФАЙЛ», «ТИП (ФАЙЛ) = ХЕШ» або «ФАЙЛ CRC32»)",
                                }));
        QCOMPARE(Summary(*window), QString("Перевірено 4 файли: збігаються — 1, не збігаються — 1, немає — 1, не "
                                           "прочитано — 1. Не вдалося прочитати 1 рядок списку."));
        QCOMPARE(dialogs.Messages(), QStringList());
        QCOMPARE(dialogs.FileDialogs().size(), 1);
    }

    // A list whose every file matches says so; one with no checksum line says that.
    void theSummarySaysWhenAllMatchOrNothingWasListed()
    {
        const QString folder = FilesFolder("summary");
        WriteFile(folder + "/all.sha256", ToolOutput(folder, "sha256sum", {"ok.bin", "bad.bin"}));
        WriteFile(folder + "/empty.sha256", "# nothing yet\n\n");
        for (const auto& [list, summary] :
             {std::pair{QString("all.sha256"), QString("Усі файли збігаються. Перевірено 2 файли: збігаються — 2, не "
                                                       "збігаються — 0, немає — 0, не прочитано — 0.")},
              std::pair{QString("empty.sha256"), QString("У списку немає жодного рядка з контрольною сумою.")}}) {
            ScriptedDialogs dialogs;
            THashDialog hashing;
            TChecksumListDialog::Open(&hashing, folder + "/" + list);
            QCOMPARE(Summary(*ListWindow(hashing)), summary);
        }
    }

    // Cancel part-way keeps the rows of the files done and says that the check was cancelled.
    void cancelKeepsTheRowsDoneSoFar()
    {
        const QString folder = m_dir.filePath("cancel");
        QDir().mkpath(folder);
        WriteFile(folder + "/first.bin", "small\n");
        for (const char* name : {"second.bin", "third.bin", "fourth.bin"})
            WriteFile(folder + "/" + name, QByteArray(4 << 20, 'x'));
        WriteFile(folder + "/SHA256SUMS",
                  ToolOutput(folder, "sha256sum", {"first.bin", "second.bin", "third.bin", "fourth.bin"}));

        ScriptedDialogs dialogs;
        THashDialog hashing;
        SetProgressDelay(0ms);
        SetJobStepPause(30ms);
        bool cancelled = false;
        QString progressText;
        QTimer poll; // Cancel once the first file's row is in the table and the progress shows the total
        connect(&poll, &QTimer::timeout, [&] {
            const QList<TChecksumListDialog*> windows = hashing.findChildren<TChecksumListDialog*>();
            auto* progress = windows.isEmpty() ? nullptr : windows.front()->findChild<QProgressDialog*>("JobProgress");
            if (cancelled || !progress || !progress->isVisible() || Rows(*windows.front()).isEmpty() ||
                !progress->labelText().contains(" з "))
                return;
            progressText = progress->labelText();
            cancelled = true;
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        });
        poll.start(5);
        TChecksumListDialog::Open(&hashing, folder + "/SHA256SUMS");
        poll.stop();
        QVERIFY2(cancelled, "the job ended before Cancel");
        // The progress is over the bytes of the whole list: the first file and three of 4 MiB.
        QVERIFY2(progressText.contains(" з 12,0 МіБ"), qPrintable(progressText));
        TChecksumListDialog* window = ListWindow(hashing);
        const QStringList rows = Rows(*window);
        QVERIFY2(!rows.isEmpty() && rows.size() < 4, qPrintable(rows.join('\n')));
        QCOMPARE(rows.first(), QString("first.bin | SHA256 | Збігається"));
        QVERIFY2(Summary(*window).startsWith("Перевірку скасовано. Перевірено "), qPrintable(Summary(*window)));
        QCOMPARE(dialogs.Messages(), QStringList{"Скасовано"});
    }

    // A file dropped on the hashing window: a list by its name and lines, or by BSD-tag lines, is
    // checked; one that may be a list asks, and "Ні" hashes it as before; any other file is hashed.
    void aDroppedListOpensTheListWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tool"); // writes the file's lines; empty: plain text
        QTest::addColumn<QString>("type"); // of the lines the tool writes
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("checked");
        QTest::newRow("SHA256SUMS") << "SHA256SUMS"
                                    << "sha256sum"
                                    << "SHA256" << false << true << true;
        QTest::newRow("BSD tags in a .txt") << "tags.txt"
                                            << "md5sum --tag"
                                            << "MD5" << false << true << true;
        // SHA-512 alone has 128 digits: under a name that tells no type, its lines still name it.
        QTest::newRow("GNU lines in a .txt, checked") << "sums.txt"
                                                      << "sha512sum"
                                                      << "SHA512" << true << true << true;
        QTest::newRow("GNU lines in a .txt, hashed") << "sums.txt"
                                                     << "sha512sum"
                                                     << "SHA512" << true << false << false;
        QTest::newRow("a list's name, other lines") << "notes.md5"
                                                    << ""
                                                    << "" << true << true << true;
        QTest::newRow("plain text") << "notes.txt"
                                    << ""
                                    << "" << false << true << false;
    }
    void aDroppedListOpensTheListWindow()
    {
        QFETCH(QString, name);
        QFETCH(QString, tool);
        QFETCH(QString, type);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        QFETCH(bool, checked);
        const QString folder = FilesFolder(QStringLiteral("drop %1").arg(QTest::currentDataTag()));
        const QStringList words = tool.split(' ', Qt::SkipEmptyParts);
        WriteFile(folder + "/" + name, tool.isEmpty()
                                           ? QByteArray("some notes\nand more\n")
                                           : ToolOutput(folder, words.first(), words.mid(1) + QStringList{"ok.bin"}));
        ScriptedDialogs dialogs;
        dialogs.SetConfirmAnswer(answer);
        THashDialog hashing;
        const QString resultBefore = Control<QPlainTextEdit>(hashing, "ResultBox107")->toPlainText();
        QVERIFY(DropOn(Control(hashing, "TextBox102"), FileUrls({folder + "/" + name})));
        QCOMPARE(dialogs.Questions().size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(dialogs.Questions().front().contains("«" + name + "» схожий на список контрольних сум"),
                     qPrintable(dialogs.Questions().front()));
        QCOMPARE(hashing.findChildren<TChecksumListDialog*>().size(), checked ? 1 : 0);
        const QString result = Control<QPlainTextEdit>(hashing, "ResultBox107")->toPlainText();
        if (checked) {
            QCOMPARE(result, resultBefore); // the hashing window's own digest stays
            if (!tool.isEmpty())
                QCOMPARE(Rows(*ListWindow(hashing)), QStringList{"ok.bin | " + type + " | Збігається"});
        } else {
            QVERIFY2(result != resultBefore, "the dropped file was not hashed");
        }
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    // Every reason the parser gives for a line it cannot read has Ukrainian words in the window.
    void everyUnreadableLineIsToldInUkrainian_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("listName");
        const QByteArray sha256(64, 'a');
        QTest::newRow("NUL") << QByteArray("aa\0bb", 5) << "SHA256SUMS";
        QTest::newRow("empty name") << QByteArray("MD5 () = ") + QByteArray(32, '0') << "list";
        QTest::newRow("bad escape") << "\\" + sha256 + "  a\\qb"
                                    << "SHA256SUMS";
        QTest::newRow("wrong length") << QByteArray(63, 'a') + "  name"
                                      << "SHA256SUMS";
        QTest::newRow("no type of that length") << QByteArray(7, 'a') + "  name"
                                                << "list";
        QTest::newRow("several types of that length") << sha256 + "  name"
                                                      << "list";
        QTest::newRow("unknown tag") << QByteArray("WHIRLPOOL (name) = ") + sha256 << "list";
        QTest::newRow("no closing parenthesis") << QByteArray("MD5 (name = ") + QByteArray(32, '0') << "list";
        QTest::newRow("no =") << QByteArray("MD5 (name) ") + QByteArray(32, '0') << "list";
        QTest::newRow("tag digest not hex") << QByteArray("MD5 (name) = zz") << "list";
        QTest::newRow("GNU digest not hex") << QByteArray("zz  name") << "list";
        QTest::newRow("one blank") << sha256 + " name"
                                   << "SHA256SUMS";
        QTest::newRow("no checksum line") << QByteArray("hello") << "list";
    }
    void everyUnreadableLineIsToldInUkrainian()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, listName);
        const TChecksumLine parsed =
            ParseChecksumLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size())),
                              ChecksumTypesOfListName(listName.toStdString()));
        QCOMPARE(parsed.Kind, TChecksumLine::TKind::Unreadable);
        const QString text = ChecksumLineProblemText(parsed.Problem);
        QVERIFY2(text != QString::fromStdString(parsed.Problem), parsed.Problem.c_str());
        QVERIFY2(text.contains(QRegularExpression("[а-яіїєґ]")), qPrintable(text));
    }
};

VX_GUI_TEST(tst_ChecksumListDialog);
#include "tst_ChecksumListDialog.moc"
