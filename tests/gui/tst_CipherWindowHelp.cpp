// The "Довідка" menu of the BlowFish and Rijndael windows: the openssl command for the key typed
// and the names chosen, its copy, the reason when openssl cannot take the key, and the note on ECB
// that shows by itself on a window's first opening only.
#include "ciphers/OpenSslCommand.h"
#include "gui/ErrorExplanations.h"
#include "gui/TBlowFishForm.h"
#include "gui/TRijdaelForm.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/NoteMemory.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

std::unique_ptr<QDialog> MakeWindow(const QString& Name)
{
    if (Name == "BlowFish")
        return std::make_unique<TBlowFishForm>();
    return std::make_unique<TRijdaelForm>();
}

// What the command dialog showed, read while it was open.
struct TShownCommand
{
    bool Opened = false;
    QString Intro, Command;
    bool CopyVisible = false, WarningVisible = false;
    QString Copied; // the clipboard after "Копіювати", when it was visible
};

// Triggers OpenSslItem in Form and reads the modal dialog it opens, pressing its copy button.
TShownCommand ShowCommand(QWidget& Form)
{
    TShownCommand shown;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == &Form)
            return;
        reader.stop();
        shown.Opened = true;
        shown.Intro = Control<QLabel>(*dialog, "Intro")->text();
        shown.Command = Control<QPlainTextEdit>(*dialog, "Command")->toPlainText();
        shown.CopyVisible = Control<QPushButton>(*dialog, "CopyButton")->isVisibleTo(dialog);
        shown.WarningVisible = Control<QLabel>(*dialog, "KeyWarning")->isVisibleTo(dialog);
        if (shown.CopyVisible) {
            QApplication::clipboard()->clear();
            QTest::mouseClick(Control<QPushButton>(*dialog, "CopyButton"), Qt::LeftButton);
            shown.Copied = QApplication::clipboard()->text();
        }
        QTest::mouseClick(Control<QPushButton>(*dialog, "CloseButton"), Qt::LeftButton);
    });
    reader.start(10);
    Press(Form, "OpenSslItem");
    return shown;
}

} // namespace

class tst_CipherWindowHelp : public QObject
{
    Q_OBJECT

private slots:
    void theHelpMenuHoldsBothItems_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("BlowFish") << "BlowFish";
        QTest::newRow("Rijndael") << "Rijndael";
    }
    void theHelpMenuHoldsBothItems()
    {
        QFETCH(QString, window);
        auto form = MakeWindow(window);
        QCOMPARE(MenuLines(*form).last(), QString("Довідка: Як відкрити цей файл іншими програмами… | Про безпеку"));
    }

    // The window's own key size counts, and names with a blank and a quote are quoted for the shell.
    void theCommandIsTheEnginesForTheTypedKeyAndIsCopied_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const std::string from = "/tmp/my file's.bin", to = "/tmp/back out.txt";
        QTest::newRow("BlowFish 16 bytes")
            << "BlowFish"
            << "0123456789abcdef"
            << QString::fromStdString(Blowfish::OpenSslCommand("0123456789abcdef", from, to).Line);
        QTest::newRow("Rijndael 256 Cyrillic")
            << "Rijndael"
            << "Ключ"
            << QString::fromStdString(
                   Rijndael::OpenSslCommand("\xCA\xEB\xFE\xF7", Rijndael::Large256, from, to).Line); // "Ключ" in 1251
    }
    void theCommandIsTheEnginesForTheTypedKeyAndIsCopied()
    {
        QFETCH(QString, window);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        auto form = MakeWindow(window);
        Edit(*form, "from1")->setText("/tmp/my file's.bin");
        Edit(*form, "to1")->setText("/tmp/back out.txt");
        Edit(*form, "keyword")->setText(key);
        if (window == "Rijndael")
            Control<QComboBox>(*form, "keysize")->setCurrentIndex(2);
        const TShownCommand shown = ShowCommand(*form);
        QVERIFY2(shown.Opened, "no dialog opened");
        QCOMPARE(shown.Command, expected);
        QVERIFY2(shown.Command.contains("-in '/tmp/my file'\\''s.bin' -out '/tmp/back out.txt'"),
                 qPrintable(shown.Command));
        QVERIFY(shown.WarningVisible);
        QCOMPARE(shown.Copied, expected);
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    void emptyNamesStandAsPlaceholders()
    {
        auto form = MakeWindow("Rijndael");
        const TShownCommand shown = ShowCommand(*form);
        QVERIFY2(shown.Command.endsWith("-in 'ЗАШИФРОВАНИЙ_ФАЙЛ' -out 'РОЗШИФРОВАНИЙ_ФАЙЛ'"),
                 qPrintable(shown.Command));
        QVERIFY2(shown.Command.startsWith("openssl enc -d -aes-192-ecb -K 4a7178"), qPrintable(shown.Command));
    }

    // The window's starting key "Jqx" is three bytes, which openssl cannot take for Blowfish.
    void aBlowfishKeyOpenSslCannotTakeIsExplained()
    {
        auto form = MakeWindow("BlowFish");
        const TShownCommand shown = ShowCommand(*form);
        QVERIFY2(shown.Opened, "no dialog opened");
        QVERIFY2(shown.Intro.contains(ExplainError(Ciphers::kBlowfishKeyNotForOpenSsl)), qPrintable(shown.Intro));
        QVERIFY(!ExplainError(Ciphers::kBlowfishKeyNotForOpenSsl).isEmpty());
        QVERIFY(!shown.CopyVisible);
        QVERIFY(!shown.WarningVisible);
    }

    void anEmptyKeyGetsTheComponentsMessage()
    {
        ScriptedDialogs dialogs;
        auto form = MakeWindow("BlowFish");
        Edit(*form, "keyword")->clear();
        Press(*form, "OpenSslItem");
        QCOMPARE(dialogs.Messages(), QStringList{Blowfish::kKeyLengthMessage});
    }

    // Each window's note shows by itself once ever, however often and in however many instances it
    // opens; its menu item shows it every time.
    void theSecurityNoteShowsOnTheFirstOpeningOnly()
    {
        ScriptedDialogs dialogs;
        TNoteMemory memory;
        QStringList expected;
        for (const char* window : {"BlowFish", "Rijndael"}) {
            for (int opening = 0; opening < 2; ++opening) {
                auto form = MakeWindow(window);
                form->show();
                QTest::qWait(20);
                if (opening == 0) {
                    expected << dialogs.LastMessage();
                    QVERIFY2(dialogs.LastMessage().contains("ECB") && dialogs.LastMessage().contains("age"),
                             qPrintable(dialogs.LastMessage()));
                }
                QCOMPARE(dialogs.Messages(), expected);
                form->hide();
                form->show();
                QTest::qWait(20);
                QCOMPARE(dialogs.Messages(), expected);
                Press(*form, "SecurityItem");
                expected << expected.first();
                QCOMPARE(dialogs.Messages(), expected);
            }
        }
        QCOMPARE(dialogs.Messages().size(), 6);
    }
};

VX_GUI_TEST(tst_CipherWindowHelp);
#include "tst_CipherWindowHelp.moc"
