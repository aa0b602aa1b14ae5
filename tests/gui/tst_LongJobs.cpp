// Long work in every window runs on its own thread: a slow job shows the progress window and a quick
// one does not; Cancel (the button, or Esc) leaves every file, list and memo as it was and says
// "Скасовано"; closing the window meanwhile asks first, whether by the program or by the window
// system; closing the main window ends the program whatever the other windows do; input to the
// waiting window is dropped.
#include "agefile/AgeKeys.h"
#include "gui/AllHashesDialog.h"
#include "gui/HashDialog.h"
#include "gui/LongJob.h"
#include "gui/TAgeForm.h"
#include "gui/TBlowFishForm.h"
#include "gui/TIndex.h"
#include "gui/TPassTestForm.h"
#include "gui/TRSAForm.h"
#include "gui/TRijdaelForm.h"
#include "gui/TXoRForm.h"
#include "gui/WindowSet.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ProgressWatch.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <type_traits>

namespace {

using namespace std::chrono_literals;

// One window's long job: the window made ready to start it on a big or a small input, the press
// that starts it, and what the window shows that a cancelled job must leave alone.
struct TJobCase
{
    const char* Name;
    std::function<std::unique_ptr<QWidget>(const QString& Dir, bool Big)> Make;
    const char* Start; // the button or menu item
    std::function<QString(QWidget&)> State;
    const char* DoneMessage; // after a finished job; empty for windows that show their result in place
};

QByteArray Bytes(qsizetype Size)
{
    QByteArray bytes(Size, '\0');
    for (qsizetype i = 0; i < Size; ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 977);
    return bytes;
}

// A file window with source "in" (8 MiB, or 1 KiB) and a target "out" that already holds "old".
template <class TForm>
std::unique_ptr<QWidget> FileWindow(const QString& Dir, bool Big)
{
    constexpr bool kIntegerKey = std::is_same_v<TForm, TXoRForm>;
    WriteFile(Dir + "/in", Bytes(Big ? 8 << 20 : 1024));
    WriteFile(Dir + "/out", "old");
    auto form = std::make_unique<TForm>();
    Edit(*form, "from1")->setText(Dir + "/in");
    Edit(*form, "to1")->setText(Dir + "/out");
    Edit(*form, "keyword")->setText(kIntegerKey ? "90" : "Jqx");
    return form;
}

// The files of the folder with their sizes, and the target's bytes: scratch outputs show here too.
QString FolderState(const QString& Dir)
{
    QStringList state;
    for (const QFileInfo& file : QDir(Dir).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        state << QStringLiteral("%1:%2").arg(file.fileName()).arg(file.size());
    return state.join(' ') + " out=" + QString::fromLatin1(FileBytes(Dir + "/out").left(16));
}

QString Memos(QWidget& Form, std::initializer_list<const char*> Names)
{
    QStringList texts;
    for (const char* name : Names)
        texts << Control<QPlainTextEdit>(Form, name)->toPlainText();
    return texts.join('|');
}

const TJobCase kCases[] = {
    {"Blowfish encryption", FileWindow<TBlowFishForm>, "Button1", [](QWidget&) { return QString(); }, "Готово!"},
    {"Rijndael decryption", FileWindow<TRijdaelForm>, "Button3", [](QWidget&) { return QString(); }, nullptr},
    {"XOR copy", FileWindow<TXoRForm>, "Button1", [](QWidget&) { return QString(); }, "Готово!"},
    {"dictionary",
     [](const QString& Dir, bool Big) -> std::unique_ptr<QWidget> {
         QByteArray list;
         for (int i = 0; i < (Big ? 2000000 : 10); ++i)
             list += "word" + QByteArray::number(i) + "\r\n";
         WriteFile(Dir + "/list", list);
         auto form = std::make_unique<TPassTestForm>();
         Control<QLineEdit>(*form, "Path2Dic")->setText(Dir + "/list");
         Control<QLineEdit>(*form, "Pass")->setText("absent");
         return form;
     },
     "Button1", [](QWidget& Form) { return Control<QLabel>(Form, "KolvoStrok")->text(); }, "Пароль не знайдено!"},
    {"key generation",
     [](const QString&, bool Big) -> std::unique_ptr<QWidget> {
         auto form = std::make_unique<TRSAForm>();
         Control<QAction>(*form, Big ? "N20481" : "N5121")->trigger();
         Control<QPlainTextEdit>(*form, "PublicK")->setPlainText("public before");
         Control<QPlainTextEdit>(*form, "PrivateK")->setPlainText("private before");
         return form;
     },
     "Button1",
     [](QWidget& Form) {
         return Memos(Form, {"PublicK", "PrivateK"});
     },
     nullptr},
    {"text encryption",
     [](const QString&, bool Big) -> std::unique_ptr<QWidget> {
         auto form = std::make_unique<TRSAForm>();
         Control<QAction>(*form, "N5121")->trigger();
         QTest::mouseClick(Control<QPushButton>(*form, "Button1"), Qt::LeftButton); // a 512-bit pair
         Control<QPlainTextEdit>(*form, "From1")->setPlainText(QString(Big ? 1000000 : 10, 'p'));
         Control<QPlainTextEdit>(*form, "To1")->setPlainText("cipher before");
         return form;
     },
     "DoIt",
     [](QWidget& Form) {
         return Memos(Form, {"From1", "To1"}).right(40);
     },
     nullptr},
    {"file hash",
     [](const QString& Dir, bool Big) -> std::unique_ptr<QWidget> {
         WriteFile(Dir + "/in", Bytes(Big ? 32 << 20 : 1024));
         auto form = std::make_unique<THashDialog>();
         auto* types = Control<QComboBox>(*form, "TypeList101");
         types->setCurrentIndex(types->findText("MD5"));
         return form;
     },
     "FileButton105", [](QWidget& Form) { return Control<QPlainTextEdit>(Form, "ResultBox107")->toPlainText(); },
     nullptr},
    // Every type's digest of the file whose digest the window shows, in one pass; the table opens
    // only when it is done.
    {"all digests of a file",
     [](const QString& Dir, bool Big) -> std::unique_ptr<QWidget> {
         WriteFile(Dir + "/in", Bytes(Big ? 32 << 20 : 1024));
         auto form = std::make_unique<THashDialog>();
         auto* types = Control<QComboBox>(*form, "TypeList101");
         types->setCurrentIndex(types->findText("CRC32b"));
         DropOn(form.get(), FileUrls({Dir + "/in"}));
         return form;
     },
     "AllDigestsItem",
     [](QWidget& Form) {
         return Control<QPlainTextEdit>(Form, "ResultBox107")->toPlainText() +
                QStringLiteral(", tables: %1").arg(Form.findChildren<TAllHashesDialog*>().size());
     },
     nullptr},
    // Encrypted for a recipient's key, so no passphrase work comes before the chunks.
    {"age encryption",
     [](const QString& Dir, bool Big) -> std::unique_ptr<QWidget> {
         WriteFile(Dir + "/in", Bytes(Big ? 8 << 20 : 1024));
         WriteFile(Dir + "/out", "old");
         auto form = std::make_unique<TAgeForm>();
         Control<QRadioButton>(*form, "RecipientsMode")->click();
         Control<QPlainTextEdit>(*form, "Recipients")
             ->setPlainText(QString::fromStdString(Age::RecipientText(Age::TIdentity::Generate().Recipient())));
         Edit(*form, "from1")->setText(Dir + "/in");
         Edit(*form, "to1")->setText(Dir + "/out");
         return form;
     },
     "EncryptButton", [](QWidget&) { return QString(); }, "Готово!"},
};

// The close request the window system makes when the user presses a window's close box.
void RequestClose(QWidget& Window)
{
    QWindowSystemInterface::handleCloseEvent(Window.windowHandle());
    QWindowSystemInterface::flushWindowSystemEvents();
}

THashDialog* OpenHashDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<THashDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

} // namespace

class tst_LongJobs : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    static void AddCaseRows()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
            QTest::newRow(kCases[i].Name) << i;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        SetJobStepPause(0ms);
    }
    void cleanup() { SetJobStepPause(0ms); }

    void aQuickJobShowsNoProgress_data() { AddCaseRows(); }
    void aQuickJobShowsNoProgress()
    {
        QFETCH(int, index);
        const TJobCase& job = kCases[index];
        ScriptedDialogs dialogs;
        dialogs.SetNextFileName(m_dir->filePath("in"));
        auto form = job.Make(m_dir->path(), false);
        const TProgressWatch watch(*form, TProgressWatch::TAct::Watch);
        Press(*form, job.Start);
        QVERIFY(!watch.Seen());
        QVERIFY(!LongJobRunning());
        if (job.DoneMessage)
            QCOMPARE(dialogs.LastMessage(), QString(job.DoneMessage));
        QVERIFY(!dialogs.Messages().contains("Скасовано"));
    }

    // Each report of the engine is slowed, so the job outlasts the progress window's delay.
    void cancellingASlowJobLeavesEverythingAsItWas_data() { AddCaseRows(); }
    void cancellingASlowJobLeavesEverythingAsItWas()
    {
        QFETCH(int, index);
        const TJobCase& job = kCases[index];
        ScriptedDialogs dialogs;
        dialogs.SetNextFileName(m_dir->filePath("in"));
        auto form = job.Make(m_dir->path(), true);
        const QString folderBefore = FolderState(m_dir->path()), stateBefore = job.State(*form);
        const QStringList messagesBefore = dialogs.Messages();
        SetJobStepPause(60ms);
        const TProgressWatch watch(*form,
                                   index % 2 ? TProgressWatch::TAct::PressEscape : TProgressWatch::TAct::PressCancel);
        Press(*form, job.Start);
        QVERIFY(watch.Seen());
        QVERIFY2(watch.Text().contains('\n'), qPrintable(watch.Text())); // what, then how far
        QCOMPARE(dialogs.Messages(), messagesBefore + QStringList{"Скасовано"});
        QCOMPARE(FolderState(m_dir->path()), folderBefore);
        QCOMPARE(job.State(*form), stateBefore);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Closing the window asks; "No" lets the job finish, "Yes" cancels it and the window closes
    // without a message.
    void closingTheWindowDuringAJobAsksFirst()
    {
        for (const bool cancel : {false, true}) {
            ScriptedDialogs dialogs;
            dialogs.SetConfirmAnswer(cancel);
            auto form = FileWindow<TBlowFishForm>(m_dir->path(), true);
            form->show();
            SetJobStepPause(60ms);
            QTimer::singleShot(100, form.get(), [&] { form->close(); });
            Press(*form, "Button1");
            QCOMPARE(dialogs.Questions(), QStringList{"Робота ще триває. Скасувати її?"});
            QCOMPARE(form->isVisible(), !cancel);
            QCOMPARE(dialogs.Messages(), cancel ? QStringList{} : QStringList{"Готово!"});
            QCOMPARE(FileBytes(m_dir->filePath("out")) == "old", cancel);
        }
    }

    // The close button as the window system reports it, before the progress window shows and while
    // it does, for a tool window shown modally as the main window shows it and for the hashing window:
    // asked, "Yes" cancels the job and the window closes, leaving every file as it was.
    void aCloseRequestFromTheWindowSystemDuringAJobAsksFirst_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("progressShown");
        for (const int index : {0, 6}) {
            QTest::addRow("%s, before the progress window shows", kCases[index].Name) << index << 100 << false;
            QTest::addRow("%s, while the progress window shows", kCases[index].Name) << index << 500 << true;
        }
    }
    void aCloseRequestFromTheWindowSystemDuringAJobAsksFirst()
    {
        QFETCH(int, index);
        QFETCH(int, after);
        QFETCH(bool, progressShown);
        const TJobCase& job = kCases[index];
        ScriptedDialogs dialogs;
        dialogs.SetConfirmAnswer(true);
        dialogs.SetNextFileName(m_dir->filePath("in"));
        auto form = job.Make(m_dir->path(), true);
        const QString folderBefore = FolderState(m_dir->path()), stateBefore = job.State(*form);
        if (qobject_cast<QDialog*>(form.get()) && !qobject_cast<THashDialog*>(form.get()))
            form->setWindowModality(Qt::ApplicationModal);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        SetJobStepPause(150ms);
        bool ran = false, shown = false;
        QTimer::singleShot(after, form.get(), [&] {
            ran = LongJobRunning();
            const auto* progress = form->findChild<QWidget*>("JobProgress");
            shown = progress && progress->isVisible();
            RequestClose(*form);
        });
        Press(*form, job.Start);
        QVERIFY2(ran, "the close request came after the job");
        QCOMPARE(shown, progressShown);
        QCOMPARE(dialogs.Questions(), QStringList{"Робота ще триває. Скасувати її?"});
        QVERIFY(!form->isVisible());
        QCOMPARE(dialogs.Messages(), QStringList{});
        QCOMPARE(FolderState(m_dir->path()), folderBefore);
        QCOMPARE(job.State(*form), stateBefore);
    }

    // The main window's close request ends the program (its event loop returns) in every state of the
    // hashing window, which does not hold the main window while it hashes: closed, open, or hashing,
    // when the user is asked first; "No" lets the job finish and the program goes on.
    void closingTheMainWindowEndsTheProgram_data()
    {
        QTest::addColumn<bool>("hashWindow");
        QTest::addColumn<bool>("hashing");
        QTest::addColumn<bool>("answer");
        QTest::newRow("alone") << false << false << true;
        QTest::newRow("beside the idle hashing window") << true << false << true;
        QTest::newRow("while the hashing window hashes: Yes") << true << true << true;
        QTest::newRow("while the hashing window hashes: No") << true << true << false;
    }
    void closingTheMainWindowEndsTheProgram()
    {
        QFETCH(bool, hashWindow);
        QFETCH(bool, hashing);
        QFETCH(bool, answer);
        ScriptedDialogs dialogs;
        dialogs.SetConfirmAnswer(answer);
        WriteFile(m_dir->filePath("in"), Bytes(4 << 20));
        dialogs.SetNextFileName(m_dir->filePath("in"));
        const TWindowSet windows;
        Index->show();
        QVERIFY(QTest::qWaitForWindowExposed(Index));
        SetJobStepPause(60ms);
        bool jobWhenAsked = false, timedOut = false;
        QString digestAfterNo;
        QTimer watchHashWindow, afterJob;
        connect(&watchHashWindow, &QTimer::timeout, Index, [&] {
            THashDialog* dialog = OpenHashDialog();
            if (!dialog)
                return;
            watchHashWindow.stop();
            if (!hashing) {
                RequestClose(*Index);
                return;
            }
            QTimer::singleShot(200, dialog, [&] {
                jobWhenAsked = LongJobRunning();
                RequestClose(*Index);
                SetJobStepPause(0ms); // "No": the job goes on, now at full speed
                afterJob.start(20);
            });
            Press(*dialog, "FileButton105");
        });
        // Once the job has finished, the next close request ends the program unasked.
        connect(&afterJob, &QTimer::timeout, Index, [&] {
            if (LongJobRunning())
                return;
            afterJob.stop();
            if (THashDialog* dialog = OpenHashDialog())
                digestAfterNo = Control<QPlainTextEdit>(*dialog, "ResultBox107")->toPlainText();
            RequestClose(*Index);
        });
        QTimer::singleShot(0, Index, [&] {
            if (!hashWindow) {
                RequestClose(*Index);
                return;
            }
            watchHashWindow.start(10);
            Press(*Index, "Button2");
        });
        QTimer::singleShot(30s, Index, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!timedOut);
        QVERIFY(!Index->isVisible());
        QVERIFY(!OpenHashDialog());
        QCOMPARE(dialogs.Questions(), hashing ? QStringList{"Робота ще триває. Скасувати її?"} : QStringList{});
        QCOMPARE(jobWhenAsked, hashing);
        QCOMPARE(dialogs.Messages(), QStringList{});
        QCOMPARE(digestAfterNo.size(), hashing && !answer ? 32 : 0);
    }

    // A key typed into the waiting window, or a press of its other button, does nothing.
    void inputToTheWaitingWindowIsDropped()
    {
        ScriptedDialogs dialogs;
        auto form = FileWindow<TXoRForm>(m_dir->path(), true);
        SetJobStepPause(30ms);
        bool ran = false;
        QTimer::singleShot(50, form.get(), [&] {
            ran = LongJobRunning();
            QTest::keyClicks(Edit(*form, "keyword"), "1");
            QTest::mouseClick(Control<QPushButton>(*form, "Button1"), Qt::LeftButton);
        });
        Press(*form, "Button1");
        QVERIFY2(ran, "the input came after the job");
        QCOMPARE(Edit(*form, "keyword")->text(), QString("90"));
        QCOMPARE(dialogs.Messages(), QStringList{"Готово!"});
    }
};

VX_GUI_TEST(tst_LongJobs);
#include "tst_LongJobs.moc"
