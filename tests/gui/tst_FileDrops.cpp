// Files dropped on the windows: each drop does what the window's own browse or open does with that
// file, the same window state and the same messages; several files, a folder and an address that is no
// local file are refused with a message and change nothing.
#include "gui/HashDialog.h"
#include "gui/LongJob.h"
#include "gui/TBlowFishForm.h"
#include "gui/TPassTestForm.h"
#include "gui/TRSAForm.h"
#include "gui/TRijdaelForm.h"
#include "gui/TXoRForm.h"
#include "gui/WordListView.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<QWidget> MakeWindow(const QString& Kind)
{
    if (Kind == "XoR")
        return std::make_unique<TXoRForm>();
    if (Kind == "BlowFish")
        return std::make_unique<TBlowFishForm>();
    if (Kind == "Rijndael")
        return std::make_unique<TRijdaelForm>();
    if (Kind == "PassTest")
        return std::make_unique<TPassTestForm>();
    if (Kind == "Hash")
        return std::make_unique<THashDialog>();
    if (Kind == "RSA")
        return std::make_unique<TRSAForm>();
    qFatal("no window %s", qPrintable(Kind));
}

// Everything the window shows a user: the text of every edit, memo, label and combo box, the lines of
// the word list, and which menu items are checked and enabled, one line each.
QStringList Shown(QWidget& Window)
{
    QStringList lines;
    for (const QLineEdit* edit : Window.findChildren<QLineEdit*>())
        lines << "edit " + edit->objectName() + ": " + edit->text();
    for (const QPlainTextEdit* memo : Window.findChildren<QPlainTextEdit*>())
        lines << "memo " + memo->objectName() + ": " + memo->toPlainText();
    for (const QTextEdit* box : Window.findChildren<QTextEdit*>())
        lines << "box " + box->objectName() + ": " + box->toPlainText();
    for (const QLabel* label : Window.findChildren<QLabel*>())
        lines << "label " + label->objectName() + ": " + label->text();
    for (const QComboBox* combo : Window.findChildren<QComboBox*>())
        lines << "combo " + combo->objectName() + ": " + combo->currentText();
    for (const TWordListView* view : Window.findChildren<TWordListView*>())
        for (std::size_t row = 0; row < view->Lines().Count(); ++row)
            lines << "list " + view->objectName() + ": " + view->ShownText(row);
    for (const QAction* item : Window.findChildren<QAction*>())
        lines << QStringLiteral("item %1: %2%3")
                     .arg(item->objectName(), item->isChecked() ? "checked " : "", item->isEnabled() ? "on" : "off");
    return lines;
}

// The control named Name in Window, or the window itself for an empty name.
QWidget* Place(QWidget& Window, const QString& Name)
{
    return Name.isEmpty() ? &Window : Control(Window, qPrintable(Name));
}

// A file dropped on Target (on the window itself when empty) against what the user presses instead,
// the file dialog naming the file.
struct TDropCase
{
    const char* Row;
    const char* Window;
    const char* Target;
    const char* Browse;
};

const TDropCase kDropCases[] = {
    // A file field takes the file; anywhere else in a file window, the source does.
    {.Row = "XoR source", .Window = "XoR", .Target = "from1", .Browse = "Button3"},
    {.Row = "XoR target", .Window = "XoR", .Target = "to1", .Browse = "Button4"},
    {.Row = "XoR key", .Window = "XoR", .Target = "keyword", .Browse = "Button3"},
    {.Row = "XoR label", .Window = "XoR", .Target = "Label2", .Browse = "Button3"},
    {.Row = "XoR disabled button", .Window = "XoR", .Target = "Button1", .Browse = "Button3"},
    {.Row = "XoR window", .Window = "XoR", .Target = "", .Browse = "N3"},
    {.Row = "BlowFish source", .Window = "BlowFish", .Target = "from1", .Browse = "Button3"},
    {.Row = "BlowFish target", .Window = "BlowFish", .Target = "to1", .Browse = "Button4"},
    {.Row = "BlowFish key", .Window = "BlowFish", .Target = "keyword", .Browse = "Button3"},
    {.Row = "BlowFish window", .Window = "BlowFish", .Target = "", .Browse = "Button3"},
    {.Row = "Rijndael source", .Window = "Rijndael", .Target = "from1", .Browse = "Button4"},
    {.Row = "Rijndael target", .Window = "Rijndael", .Target = "to1", .Browse = "Button5"},
    {.Row = "Rijndael key size", .Window = "Rijndael", .Target = "keysize", .Browse = "Button4"},
    {.Row = "Rijndael window", .Window = "Rijndael", .Target = "", .Browse = "Button4"},
    // The word-list path takes the file; anywhere else the list is chosen and searched.
    {.Row = "dictionary path", .Window = "PassTest", .Target = "Path2Dic", .Browse = "Button2"},
    {.Row = "dictionary list", .Window = "PassTest", .Target = "DictText", .Browse = "Button2 Button1"},
    {.Row = "dictionary password", .Window = "PassTest", .Target = "Pass", .Browse = "Button2 Button1"},
    {.Row = "dictionary window", .Window = "PassTest", .Target = "", .Browse = "Button2 Button1"},
    // Anywhere in the hashing window, the text box included, the file is hashed.
    {.Row = "hash text box", .Window = "Hash", .Target = "TextBox102", .Browse = "FileButton105"},
    {.Row = "hash result box", .Window = "Hash", .Target = "ResultBox107", .Browse = "FileButton105"},
    {.Row = "hash type list", .Window = "Hash", .Target = "TypeList101", .Browse = "FileButton105"},
    {.Row = "hash window", .Window = "Hash", .Target = "", .Browse = "FileButton105"},
    // Each memo of the RSA window loads the file as its own load item does.
    {.Row = "RSA text", .Window = "RSA", .Target = "From1", .Browse = "N7"},
    {.Row = "RSA cipher text", .Window = "RSA", .Target = "To1", .Browse = "N8"},
    {.Row = "RSA public key", .Window = "RSA", .Target = "PublicK", .Browse = "PublicKey2"},
    {.Row = "RSA private key", .Window = "RSA", .Target = "PrivateK", .Browse = "PrivateKey2"},
};

// What a window shows and said after one way of giving it a file.
struct TOutcome
{
    QStringList Shown, Messages, Questions;
    QString NextProposal; // the name the browse dialog proposes next
};

} // namespace

class tst_FileDrops : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // A new file for each case, so that no dialog proposes a name left by an earlier one.
    QString NewFile()
    {
        const QString name = m_dir.filePath(QStringLiteral("dropped %1.txt").arg(++m_files));
        WriteFile(name, "abc\r\nAbc\r\n");
        return name;
    }

    // What Window shows and what was said to the user; then the browse control First is pressed once
    // more and cancelled, since the name its dialog proposes is part of what the window keeps.
    static TOutcome Outcome(QWidget& Window, ScriptedDialogs& Dialogs, const QString& First)
    {
        TOutcome outcome{Shown(Window), Dialogs.Messages(), Dialogs.Questions(), {}};
        Press(Window, qPrintable(First));
        outcome.NextProposal = Dialogs.FileDialogs().isEmpty() ? QString() : Dialogs.FileDialogs().last().FileName;
        return outcome;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        SetProgressDelay(std::chrono::hours(1)); // no progress window: the jobs here are quick
    }

    void aDroppedFileDoesWhatTheWindowsOwnBrowseDoes_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("browse");
        for (const TDropCase& row : kDropCases)
            QTest::newRow(row.Row) << row.Window << row.Target << row.Browse;
    }
    void aDroppedFileDoesWhatTheWindowsOwnBrowseDoes()
    {
        QFETCH(QString, window);
        QFETCH(QString, target);
        QFETCH(QString, browse);
        const QString file = NewFile();
        const QStringList presses = browse.split(' ');

        TOutcome dropped;
        QStringList before;
        {
            ScriptedDialogs dialogs;
            const std::unique_ptr<QWidget> form = MakeWindow(window);
            before = Shown(*form);
            QVERIFY2(DropOn(Place(*form, target), FileUrls({file})), "the drag was not taken");
            QCOMPARE(dialogs.FileDialogs().size(), 0); // no dialog: the drop named the file
            dropped = Outcome(*form, dialogs, presses.first());
        }
        TOutcome browsed;
        {
            ScriptedDialogs dialogs;
            const std::unique_ptr<QWidget> form = MakeWindow(window);
            dialogs.SetNextFileName(file);
            for (const QString& press : presses)
                Press(*form, qPrintable(press));
            browsed = Outcome(*form, dialogs, presses.first());
        }
        QVERIFY2(dropped.Shown != before, "the drop changed nothing");
        QCOMPARE(dropped.Shown, browsed.Shown);
        QCOMPARE(dropped.Messages, browsed.Messages);
        QCOMPARE(dropped.Questions, browsed.Questions);
        QCOMPARE(dropped.NextProposal, browsed.NextProposal);
    }

    void whatIsNoSingleLocalFileIsRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("dropped"); // "folder", "two files" or "address"
        for (const auto& [window, target] :
             {std::pair{"XoR", "from1"}, std::pair{"XoR", ""}, std::pair{"BlowFish", "to1"}, std::pair{"Rijndael", ""},
              std::pair{"PassTest", "Path2Dic"}, std::pair{"PassTest", "DictText"}, std::pair{"Hash", ""},
              std::pair{"RSA", "PublicK"}, std::pair{"RSA", "From1"}})
            for (const char* dropped : {"folder", "two files", "address"})
                QTest::addRow("%s %s, %s", window, *target ? target : "window", dropped) << window << target << dropped;
    }
    void whatIsNoSingleLocalFileIsRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, target);
        QFETCH(QString, dropped);
        QList<QUrl> urls;
        QString message;
        if (dropped == "folder") {
            urls = FileUrls({m_dir.path()});
            message = "«" + m_dir.path() + "» — це папка. Перетягніть один файл.";
        } else if (dropped == "two files") {
            urls = FileUrls({NewFile(), NewFile()});
            message = "Можна перетягнути лише один файл.";
        } else {
            urls = {QUrl("https://example.org/words.txt")};
            message = "«https://example.org/words.txt» — не локальний файл. Перетягніть файл з цього комп’ютера.";
        }
        ScriptedDialogs dialogs;
        const std::unique_ptr<QWidget> form = MakeWindow(window);
        const QStringList before = Shown(*form);
        QVERIFY2(DropOn(Place(*form, target), urls), "the drag was not taken, so nothing could say why");
        QCOMPARE(dialogs.Messages(), QStringList{message});
        QCOMPARE(dialogs.Questions(), QStringList());
        QCOMPARE(Shown(*form), before);
    }

    // Outside its memos the RSA window has no place for a file: the drag is not taken there.
    void theRsaWindowTakesFilesOnItsMemosOnly()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        const QStringList before = Shown(form);
        for (const char* place : {"Button1", "Label1", "Encrypt"})
            QVERIFY2(!DropOn(Control(form, place), FileUrls({NewFile()})), place);
        QVERIFY(!DropOn(&form, FileUrls({NewFile()})));
        QCOMPARE(Shown(form), before);
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    // A drag of text, not of files, stays the edit's own: the text goes into it.
    void draggedTextStillGoesIntoTheEdits()
    {
        ScriptedDialogs dialogs;
        TXoRForm form;
        QLineEdit* key = Edit(form, "keyword");
        key->clear();
        QMimeData text;
        text.setText("123");
        QVERIFY(DropOn(key, text));
        QCOMPARE(key->text(), QString("123"));
        QCOMPARE(Edit(form, "from1")->text(), QString());
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    // While a window's job runs, a file dropped on it is not taken: the job's own file stays the one
    // the window works on.
    void aDropOnAWindowWhoseJobRunsIsNotTaken_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("watched"); // what must not change
        QTest::addColumn<int>("mebibytes");   // of the job's file: a job of some tenths of a second
        QTest::newRow("hashing") << QString("Hash") << QString("TextBox102") << QString("FileButton105")
                                 << QString("ResultBox107") << 1;
        QTest::newRow("XoR") << QString("XoR") << QString("from1") << QString("Button1") << QString("from1") << 8;
    }
    void aDropOnAWindowWhoseJobRunsIsNotTaken()
    {
        QFETCH(QString, window);
        QFETCH(QString, target);
        QFETCH(QString, start);
        QFETCH(QString, watched);
        QFETCH(int, mebibytes);
        const QString big = m_dir.filePath("big.bin");
        WriteFile(big, QByteArray(mebibytes << 20, 'x'));
        const QString other = NewFile();
        const auto result = [&](QWidget& Form) {
            QWidget* control = Control(Form, qPrintable(watched));
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                return edit->text();
            return qobject_cast<QPlainTextEdit*>(control)->toPlainText();
        };
        QString quiet; // what the job alone leaves
        for (const bool dropMeanwhile : {false, true}) {
            ScriptedDialogs dialogs;
            const std::unique_ptr<QWidget> form = MakeWindow(window);
            if (window == "XoR") {
                Edit(*form, "from1")->setText(big);
                Edit(*form, "to1")->setText(m_dir.filePath("xored.bin"));
            } else {
                dialogs.SetNextFileName(big);
            }
            bool taken = false, ran = false;
            if (dropMeanwhile) {
                SetJobStepPause(std::chrono::milliseconds(40));
                QTimer::singleShot(30, form.get(), [&] {
                    ran = LongJobRunning();
                    taken = DropOn(Place(*form, target), FileUrls({other}));
                });
            }
            Press(*form, qPrintable(start));
            SetJobStepPause(std::chrono::milliseconds(0));
            if (!dropMeanwhile) {
                quiet = result(*form);
                QVERIFY(!quiet.isEmpty());
                continue;
            }
            QVERIFY2(ran, "the drop came after the job");
            QVERIFY(!taken);
            QCOMPARE(result(*form), quiet);
            QVERIFY(!dialogs.Messages().contains("Скасовано"));
        }
    }

    // What the drop leaves in a file window is what a chosen name leaves: the action runs on it.
    void aDroppedSourceIsEncrypted()
    {
        ScriptedDialogs dialogs;
        TXoRForm form;
        const QString source = NewFile();
        const QString target = m_dir.filePath("xored.bin");
        QVERIFY(DropOn(Edit(form, "from1"), FileUrls({source})));
        Edit(form, "to1")->setText(target);
        Edit(form, "keyword")->setText("32");
        Press(form, "Button1");
        QCOMPARE(dialogs.Messages(), QStringList{"Готово!"});
        QCOMPARE(FileBytes(target), QByteArray("ABC-*aBC-*")); // "abc\r\nAbc\r\n" with every byte XOR 32
    }
};

VX_GUI_TEST(tst_FileDrops);
#include "tst_FileDrops.moc"
