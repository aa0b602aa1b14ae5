// Writing a checksum list from the hashing window: the lists of a folder verify with the tools that
// know their type (sha256sum -c, md5sum -c, rhash -c) run in the list's folder, whatever the names
// hold; the list never names itself; chosen files outside the list's folder are named through "..";
// a file that cannot be read, or Cancel, leaves no list and no scratch file.
#include "gui/ChecksumListWriterDialog.h"
#include "gui/HashDialog.h"
#include "gui/LongJob.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ProgressWatch.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Every file under Dir (links and FIFOs too), relative to it, with its size: what a job left behind.
QStringList Tree(const QString& Dir)
{
    QStringList entries;
    for (QDirIterator it(Dir, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo entry = it.nextFileInfo();
        entries << QDir(Dir).relativeFilePath(entry.filePath()) + ':' + QString::number(entry.size());
    }
    entries.sort();
    return entries;
}

// Runs Program with Arguments in Folder; its exit code, and what it printed when it failed.
int RunIn(const QString& Folder, const QString& Program, const QStringList& Arguments, QString& Output)
{
    QProcess tool;
    tool.setWorkingDirectory(Folder);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(Program, Arguments);
    if (!tool.waitForFinished(60000)) {
        Output = Program + ": " + tool.errorString();
        return -1;
    }
    Output = QString::fromUtf8(tool.readAll());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

} // namespace

class tst_ChecksumListWriter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<THashDialog> m_hashing;

    QString Path(const QString& Name) const { return m_dir->filePath(Name); }

    // The folder "tree" with nested files, names that coreutils must escape, and what a walk passes
    // over (a FIFO, a link to nothing, a link to a folder); a link to a file is listed under its name.
    // WithBackslash: rhash 1.4 does not find a file whose name it had to unescape from "\\".
    void MakeTree(bool WithBackslash)
    {
        QVERIFY(QDir().mkpath(Path("tree/sub/deep")));
        WriteFile(Path("tree/top.txt"), "top\n");
        WriteFile(Path("tree/sub/deep/nested.bin"), QByteArray(70000, '\x5a'));
        WriteFile(Path("tree/with space.txt"), "space");
        WriteFile(Path("tree/line\nfeed.txt"), "line feed");
        if (WithBackslash)
            WriteFile(Path("tree/back\\slash.txt"), "backslash");
        QVERIFY(QFile::link("top.txt", Path("tree/link to top")));
        QVERIFY(QFile::link("nowhere", Path("tree/dangling")));
        QVERIFY(QFile::link("sub", Path("tree/link to sub")));
        QCOMPARE(::mkfifo(QFile::encodeName(Path("tree/fifo")).constData(), 0600), 0);
    }

    TChecksumListWriterDialog* OpenWriter()
    {
        const QList<TChecksumListWriterDialog*> before = m_hashing->findChildren<TChecksumListWriterDialog*>();
        Press(*m_hashing, "WriteChecksumListItem");
        for (TChecksumListWriterDialog* writer : m_hashing->findChildren<TChecksumListWriterDialog*>())
            if (!before.contains(writer) && writer->isVisible())
                return writer;
        FailAt("the menu item opened no list writer", std::source_location::current());
        return new TChecksumListWriterDialog(m_hashing.get());
    }

    // Checks exactly the types of Labels.
    static void ChooseTypes(TChecksumListWriterDialog& Writer, const QStringList& Labels)
    {
        for (QCheckBox* box : Writer.findChildren<QCheckBox*>())
            box->setChecked(Labels.contains(box->text()));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_hashing = std::make_unique<THashDialog>();
        m_hashing->show();
        SetJobStepPause(0ms);
    }
    void cleanup()
    {
        SetJobStepPause(0ms);
        m_hashing.reset();
    }

    void aFoldersListVerifiesWithTheToolsThatKnowItsType_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<bool>("bsd");
        QTest::addColumn<QString>("listName"); // as the save dialog proposes it
        QTest::addColumn<QStringList>("tools");
        QTest::newRow("SHA256, GNU") << QStringList{"SHA256"} << false << "SHA256SUMS" << QStringList{"sha256sum"};
        QTest::newRow("MD5, GNU") << QStringList{"MD5"} << false << "MD5SUMS" << QStringList{"md5sum"};
        QTest::newRow("SHA256, BSD") << QStringList{"SHA256"} << true << "SHA256SUMS"
                                     << QStringList{"sha256sum", "rhash"};
        QTest::newRow("MD5 and SHA1, BSD") << QStringList{"MD5", "SHA1"} << true << "CHECKSUMS" << QStringList{"rhash"};
        // Tagged with the names rhash gives them ("CRC32", "TIGER"), in its byte order.
        QTest::newRow("CRC32b and TIGER192, BSD")
            << QStringList{"CRC32b", "TIGER192"} << true << "CHECKSUMS" << QStringList{"rhash"};
    }
    // The list lies inside the folder it lists, and is written twice: the second run finds the first
    // list there, and neither names the list or its scratch file.
    void aFoldersListVerifiesWithTheToolsThatKnowItsType()
    {
        QFETCH(QStringList, types);
        QFETCH(bool, bsd);
        QFETCH(QString, listName);
        QFETCH(QStringList, tools);
        MakeTree(!tools.contains("rhash"));
        const int filesListed = tools.contains("rhash") ? 5 : 6;
        ScriptedDialogs dialogs;
        TChecksumListWriterDialog* writer = OpenWriter();
        dialogs.SetNextFileName(Path("tree"));
        Press(*writer, "AddFolderButton");
        ChooseTypes(*writer, types);
        auto* gnu = Control<QRadioButton>(*writer, "GnuButton");
        QCOMPARE(gnu->isEnabled(), types.size() == 1); // several types are always BSD tags
        (bsd ? Control<QRadioButton>(*writer, "BsdButton") : gnu)->setChecked(true);
        const QString list = Path("tree/" + listName);
        QByteArray first;
        for (int run = 0; run < 2; ++run) {
            dialogs.SetNextFileName(list);
            Press(*writer, "WriteButton");
            QCOMPARE(dialogs.FileDialogs().last().FileName, list);
            QCOMPARE(dialogs.LastMessage(), QString("Список «%1» записано: %2 файлів.").arg(listName).arg(filesListed));
            QVERIFY(dialogs.LastExplanation().startsWith("Пропущено"));
            QCOMPARE(dialogs.LastExplanation().count('\n'), 3); // the FIFO and two links
            if (run == 0)
                first = FileBytes(list);
        }
        QCOMPARE(FileBytes(list), first);
        QCOMPARE(first.count('\n'), filesListed * types.size()); // a line feed in a name is escaped
        QVERIFY2(!first.contains(listName.toUtf8() + ")") && !first.contains(" " + listName.toUtf8() + "\n"),
                 first.constData());
        QVERIFY2(first.contains("sub/deep/nested.bin"), first.constData());
        for (const QString& tool : tools) {
            QString output;
            QVERIFY2(RunIn(Path("tree"), tool, {"-c", listName}, output) == 0, qPrintable(tool + ": " + output));
        }
    }

    // Files chosen one by one, the list in a folder beside them: "../" leads to them, and the tool
    // run in the list's folder finds them.
    void chosenFilesAreNamedRelativeToTheListsFolder()
    {
        QVERIFY(QDir().mkpath(Path("lists")));
        WriteFile(Path("a.txt"), "a");
        WriteFile(Path("b c.txt"), "b");
        ScriptedDialogs dialogs;
        TChecksumListWriterDialog* writer = OpenWriter();
        dialogs.SetNextFileNames({Path("a.txt"), Path("b c.txt")});
        Press(*writer, "AddFilesButton");
        QCOMPARE(Control<QListWidget>(*writer, "SourceList")->count(), 2);
        dialogs.SetNextFileName(Path("lists/SHA256SUMS"));
        Press(*writer, "WriteButton");
        QCOMPARE(dialogs.FileDialogs().last().FileName, Path("SHA256SUMS")); // beside the first file
        QCOMPARE(FileBytes(Path("lists/SHA256SUMS")),
                 "ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb  ../a.txt\n"
                 "3e23e8160039594a33894f6564e1b1348bbd7a0088d42c4acb73eeaed59c009d  ../b c.txt\n");
        QString output;
        QVERIFY2(RunIn(Path("lists"), "sha256sum", {"-c", "SHA256SUMS"}, output) == 0, qPrintable(output));
    }

    // A file that cannot be read fails the job with its name (here a link to a kernel file that gives
    // an error when read, which even root cannot read), and leaves no list and no scratch file; an
    // earlier list stays as it was.
    void aFileThatCannotBeReadLeavesNoList()
    {
        MakeTree(true);
        QVERIFY(QFile::link("/proc/self/mem", Path("tree/unreadable")));
        WriteFile(Path("tree/SHA256SUMS"), "earlier list\n");
        const QStringList before = Tree(Path("tree"));
        ScriptedDialogs dialogs;
        TChecksumListWriterDialog* writer = OpenWriter();
        dialogs.SetNextFileName(Path("tree"));
        Press(*writer, "AddFolderButton");
        dialogs.SetNextFileName(Path("tree/SHA256SUMS"));
        Press(*writer, "WriteButton");
        QVERIFY2(dialogs.LastMessage().startsWith("Cannot read file \"" + QDir(Path("tree")).canonicalPath() +
                                                  "/unreadable\": "),
                 qPrintable(dialogs.LastMessage()));
        QCOMPARE(dialogs.MessageKinds().last(), TMessageKind::Error);
        QVERIFY(!dialogs.LastExplanation().isEmpty());
        QCOMPARE(Tree(Path("tree")), before);
    }

    // A folder that holds nothing but an earlier list and a FIFO has nothing to list: an error, and the
    // earlier list stays.
    void aFolderWithNothingToListLeavesNoList()
    {
        QVERIFY(QDir().mkpath(Path("tree")));
        WriteFile(Path("tree/MD5SUMS"), "earlier list\n");
        QCOMPARE(::mkfifo(QFile::encodeName(Path("tree/fifo")).constData(), 0600), 0);
        const QStringList before = Tree(Path("tree"));
        ScriptedDialogs dialogs;
        TChecksumListWriterDialog* writer = OpenWriter();
        dialogs.SetNextFileName(Path("tree"));
        Press(*writer, "AddFolderButton");
        ChooseTypes(*writer, {"MD5"});
        dialogs.SetNextFileName(Path("tree/MD5SUMS"));
        Press(*writer, "WriteButton");
        QCOMPARE(dialogs.LastMessage(), QString("No regular files to list"));
        QVERIFY(!dialogs.LastExplanation().isEmpty());
        QCOMPARE(Tree(Path("tree")), before);
    }

    // Cancel (the progress window's button) mid-way leaves the folder as it was: no list, no scratch
    // file, an earlier list untouched.
    void cancelLeavesNoListAndNoScratchFile()
    {
        for (const bool earlier : {false, true}) {
            m_dir = std::make_unique<QTemporaryDir>();
            QVERIFY(QDir().mkpath(Path("tree")));
            WriteFile(Path("tree/big.bin"), QByteArray(8 << 20, '\x01'));
            if (earlier)
                WriteFile(Path("tree/SHA256SUMS"), "earlier list\n");
            const QStringList before = Tree(Path("tree"));
            ScriptedDialogs dialogs;
            TChecksumListWriterDialog* writer = OpenWriter();
            dialogs.SetNextFileName(Path("tree"));
            Press(*writer, "AddFolderButton");
            dialogs.SetNextFileName(Path("tree/SHA256SUMS"));
            SetJobStepPause(60ms);
            const TProgressWatch watch(*writer, TProgressWatch::TAct::PressCancel);
            Press(*writer, "WriteButton");
            SetJobStepPause(0ms);
            QVERIFY(watch.Seen());
            QCOMPARE(dialogs.LastMessage(), QString("Скасовано"));
            QCOMPARE(Tree(Path("tree")), before);
            if (earlier)
                QCOMPARE(FileBytes(Path("tree/SHA256SUMS")), QByteArray("earlier list\n"));
            writer->close();
        }
    }
};

VX_GUI_TEST(tst_ChecksumListWriter);
#include "tst_ChecksumListWriter.moc"
