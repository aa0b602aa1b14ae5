// The RSA window: enabling rules, the wiring of its buttons and menu items to RSA1, and the files
// of its eight load and save items.
#include "common/Random.h"
#include "gui/LongJob.h"
#include "gui/TRSAForm.h"
#include "rsa/Der.h"
#include "rsa/PemKeys.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/NoteMemory.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

// Qt Test case object: each private slot is a test and initTestCase runs once before all of them.
// Every test builds its own TRSAForm and reads the shared pair and cipher text without changing
// them.
class tst_TRSAForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_publicKey, m_privateKey; // a 512-bit pair made once, by the window itself
    QString m_cipher;                  // "plain" encrypted with it

    // Puts Text into the key memo Memo as the user would: loaded with its item, dropped as a file, or
    // pasted. The window's answer to a paste comes after it, once the paste has ended.
    void GiveKey(TRSAForm& form, ScriptedDialogs& dialogs, const QString& how, const char* memo, const QString& text)
    {
        // Only load and drop use this file. Paste returns before it is written. The name follows
        // the memo, so giving a key to PublicK uses "given PublicK.txt" in the temporary
        // directory.
        const QString file = Path(QString("given ") + memo + ".txt");
        if (how == "paste") {
            QGuiApplication::clipboard()->setText(text);
            Memo(form, memo)->paste();
            // Flushing the queue lets callers check messages, questions and the size items right
            // after GiveKey returns, for paste just as for load and drop.
            QCoreApplication::processEvents();
            return;
        }
        // The file is written before the drop or load branch, so both read the same bytes.
        WriteFile(file, text.toLatin1());
        if (how == "drop") {
            // A failed QVERIFY here returns from GiveKey only, and the calling test goes on
            // although it is already marked failed.
            QVERIFY(DropOn(Memo(form, memo), FileUrls({file})));
            return;
        }
        // The file name is queued before the item is triggered, because the item's file dialog
        // takes the next queued answer.
        dialogs.SetNextFileName(file);
        // Any memo name other than "PublicK" loads through PrivateKey2.
        Item(form, qstrcmp(memo, "PublicK") == 0 ? "PublicKey2" : "PrivateKey2")->trigger();
    }

    // Runs the direction of the key memo Memo on "plain" or on its cipher text made with the 512-bit
    // pair, and gives the output: 86 characters of cipher text, or "plain" again.
    static QString UseKey(TRSAForm& form, const char* memo, const QString& cipher)
    {
        // The memo name picks the direction: the public key encrypts and any other memo decrypts.
        const bool encrypt = qstrcmp(memo, "PublicK") == 0;
        // The output memo is emptied first, so a failed run leaves "" and cannot pass for a result
        // left over from earlier.
        Memo(form, "From1")->setPlainText(encrypt ? "plain" : "");
        Memo(form, "To1")->setPlainText(encrypt ? "" : cipher);
        Control<QRadioButton>(form, encrypt ? "Encrypt" : "Decrypt")->setChecked(true);
        Click(form, "DoIt");
        // The output is read from To1 after encrypting and from From1 after decrypting.
        return Memo(form, encrypt ? "To1" : "From1")->toPlainText();
    }
    static bool Worked(const char* memo, const QString& output)
    {
        // A 512-bit block of 64 bytes shows as 86 characters, and a failed run leaves the emptied
        // output at size 0, so each direction succeeds only on its own exact result.
        return qstrcmp(memo, "PublicK") == 0 ? output.size() == 86 : output == "plain";
    }

    // Joins the names of every checked size item with spaces, for example "N5121". Two checked
    // items would give "N5121 N10241" and none would give "", so one comparison also checks that
    // exactly one item is checked.
    static QString CheckedKeySize(TRSAForm& form)
    {
        QStringList checked;
        for (const char* name : {"N5121", "N10241", "N20481"})
            if (Item(form, name)->isChecked())
                checked << name;
        return checked.join(' ');
    }

    // Typed lookups by object name, so tests can address controls by the names the window gives
    // them.
    static QPlainTextEdit* Memo(TRSAForm& form, const char* name) { return Control<QPlainTextEdit>(form, name); }
    static QAction* Item(TRSAForm& form, const char* name) { return Control<QAction>(form, name); }
    static void Click(TRSAForm& form, const char* button)
    {
        // A real mouse event through QTest, which goes through the input path, unlike
        // QAbstractButton::click used by the press lambda below.
        QTest::mouseClick(Control<QPushButton>(form, button), Qt::LeftButton);
    }

    // Files live in m_dir, which QTemporaryDir removes with its contents when the test object is
    // destroyed.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Puts the 512-bit pair from initTestCase straight into the memos. That matches N5121, which a
    // new window starts with checked.
    void LoadKeys(TRSAForm& form) const
    {
        Memo(form, "PrivateK")->setPlainText(m_privateKey);
        Memo(form, "PublicK")->setPlainText(m_publicKey);
    }

    // The controls that follow the key memos, as "Encrypt N10 Decrypt N11 DoIt" with the enabled ones named.
    static QString Enabled(TRSAForm& form) { return EnabledOf(form, {"Encrypt", "N10", "Decrypt", "N11", "DoIt"}); }

private slots:
    // Runs once before every test. The pair is made by the window itself at its starting size of
    // 512 bits.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        TRSAForm form;
        Click(form, "Button1");
        m_privateKey = Memo(form, "PrivateK")->toPlainText();
        m_publicKey = Memo(form, "PublicK")->toPlainText();
        QVERIFY(!m_privateKey.isEmpty() && !m_publicKey.isEmpty());
        Memo(form, "From1")->setPlainText("plain");
        // Encrypt is the checked direction in a new window, so this DoIt encrypts "plain" into
        // m_cipher.
        Click(form, "DoIt");
        m_cipher = Memo(form, "To1")->toPlainText();
        QVERIFY(!m_cipher.isEmpty());
    }

    void startsWithOnlyKeyGenerationAndTheMenusWorking()
    {
        TRSAForm form;
        // An empty result means none of the five direction controls is enabled while both key
        // memos are empty.
        QCOMPARE(Enabled(form), QString());
        QVERIFY(Control<QRadioButton>(form, "Encrypt")->isChecked());
        QVERIFY(Control(form, "Button1")->isEnabled());
        QVERIFY(Item(form, "N5121")->isChecked() && !Item(form, "N10241")->isChecked() &&
                !Item(form, "N20481")->isChecked());
        QVERIFY(Item(form, "N16")->isChecked());
        QCOMPARE(form.windowTitle(), QString("RSAForm"));
        // The client area keeps its size below the menu bar.
        QWidget* client = Control(form, "Client");
        // The client area has a fixed size. It sits directly under the menu bar, so its top equals
        // the bar's height.
        QCOMPARE(client->size(), QSize(591, 448));
        QCOMPARE(client->y(), Control(form, "MainMenu1")->height());
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(Memo(form, "From1")->font().pixelSize(), 11);
        QCOMPARE(Memo(form, "From1")->font().family(), QString("MS Sans Serif"));
    }

    void theMenusHoldTheirItemsInOrder()
    {
        TRSAForm form;
        // Each string gives a menu's title and then its items in order, with "-" for a separator.
        // The texts are compared exactly, including the ellipsis characters.
        QCOMPARE(MenuLines(form),
                 QStringList({
                     "Файл: Завантажити текст | Завантажити зашифрований | Завантажити Public Key | "
                     "Завантажити Private Key | - | Зберегти текст | Зберегти зашифрований | Зберегти Public Key | "
                     "Зберегти Private Key | - | Експорт у PEM… | Імпорт з PEM… | - | Вихід",
                     "Дії: Зашифрувати | Розшифрувати | - | Очистити всі поля",
                     "Розмір ключа: 512 біт | 1024 біт | 2048 біт",
                     "Формат: Перенос по рядкам | Шрифт",
                     "Довідка: Про безпеку",
                 }));
    }

    void generatingFillsThePrivateKeyFirstAndEnablesEverything()
    {
        TRSAForm form;
        QStringList changes;
        // Recording each textChanged in a list shows the order in which generation fills the two
        // memos, not only that both changed.
        for (const char* name : {"PrivateK", "PublicK"})
            connect(Memo(form, name), &QPlainTextEdit::textChanged, &form, [&changes, name] { changes << name; });
        Click(form, "Button1");
        QCOMPARE(changes, QStringList({"PrivateK", "PublicK"}));
        // After generation both directions and DoIt are enabled.
        QCOMPARE(Enabled(form), QString("Encrypt N10 Decrypt N11 DoIt"));
        // E (four bytes, six characters), then a 512-bit modulus: 64 bytes, 86 characters.
        const QStringList publicParts = Memo(form, "PublicK")->toPlainText().split(':');
        QCOMPARE(publicParts.size(), 2);
        // The counts fit four characters for each three bytes with no padding: ceil(4·4/3) = 6 for
        // E and ceil(64·4/3) = 86 for the modulus.
        QCOMPARE(publicParts[0].size(), 6);
        QCOMPARE(publicParts[1].size(), 86);
        // The private key text begins with the same modulus as the public key's second field,
        // followed by ':'.
        QVERIFY(Memo(form, "PrivateK")->toPlainText().startsWith(publicParts.value(1) + ':'));
        // The wait cursor set during generation is gone once Click returns.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void keysDoNotDependOnTheTimeOfTheClick()
    {
        // With the clock stopped, only the seeds can tell two generations apart.
        SetTimeOfDayClock([]() -> std::uint32_t { return 12345678; });
        TRSAForm form;
        Click(form, "Button1");
        const QString first = Memo(form, "PublicK")->toPlainText();
        Click(form, "Button1");
        // The clock is restored before the check, so a failing QVERIFY cannot leave the stub in
        // place for later tests.
        SetTimeOfDayClock(nullptr);
        QVERIFY(first != Memo(form, "PublicK")->toPlainText());
    }

    void aPressDuringGenerationIsIgnoredAndTheWindowStaysAlive()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        Item(form, "N20481")->trigger(); // long enough a search for the press to come while it runs
        int privateKeyChanges = 0;
        connect(Memo(form, "PrivateK"), &QPlainTextEdit::textChanged, &form, [&] { ++privateKeyChanges; });
        bool ranDuringGeneration = false;
        // A zero-time single shot fires only when events are processed. It can therefore run
        // inside the Click below only if generation processes events while it works.
        QTimer::singleShot(0, &form, [&] {
            ranDuringGeneration = true;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            QVERIFY(cursor && cursor->shape() == Qt::WaitCursor);
            Click(form, "Button1");
            Item(form, "N5121")->trigger(); // the size of the keys being made stays until they are done
        });
        Click(form, "Button1");
        // Proves the press really came during generation, so the checks that follow are not
        // passing against a finished job.
        QVERIFY(ranDuringGeneration);
        // Exactly one change of PrivateK means the second press did not start another generation.
        QCOMPARE(privateKeyChanges, 1);
        QVERIFY(!QGuiApplication::overrideCursor());
        // The size chosen during generation did not take hold, and N20481 stays the only checked
        // item.
        QVERIFY(Item(form, "N20481")->isChecked() && !Item(form, "N5121")->isChecked());
        // 256 bytes give ceil(256·4/3) = 342 characters, so the keys were made at 2048 bits.
        QCOMPARE(Memo(form, "PublicK")->toPlainText().split(':').value(1).size(), 342); // 256 bytes
        Memo(form, "From1")->setPlainText("after");
        Click(form, "DoIt");
        // A DoIt after the busy period runs without any message, so the window still works.
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    // A press that reaches the window while a text is encrypted or decrypted, even one that no input
    // filter sees (a click from code), does nothing: the memos get the first press's result alone.
    void aPressDuringATextJobIsIgnored_data()
    {
        // Each name is either a menu item or a push button, and the press lambda tries the item
        // first.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("again");
        QTest::newRow("DoIt, then DoIt") << "DoIt"
                                         << "DoIt";
        QTest::newRow("encrypt item, then DoIt") << "N10"
                                                 << "DoIt";
        QTest::newRow("DoIt, then decrypt item") << "DoIt"
                                                 << "N11";
        QTest::newRow("DoIt, then key generation") << "DoIt"
                                                   << "Button1";
    }
    void aPressDuringATextJobIsIgnored()
    {
        QFETCH(QString, start);
        QFETCH(QString, again);
        // findChild looks for a QAction first. Names with no action fall back to a QPushButton
        // clicked from code, which sends no mouse event through any input filter.
        const auto press = [](TRSAForm& form, const QString& name) {
            if (auto* item = form.findChild<QAction*>(name))
                item->trigger();
            else
                Control<QPushButton>(form, qPrintable(name))->click();
        };
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        // A long input keeps the job running when the zero timer fires. To1 starts as m_cipher, so
        // the first press's result can be told apart from what was there before.
        Memo(form, "From1")->setPlainText(QString(3000, 'p'));
        Memo(form, "To1")->setPlainText(m_cipher);
        int outputChanges = 0;
        for (const char* memo : {"From1", "To1", "PublicK", "PrivateK"})
            connect(Memo(form, memo), &QPlainTextEdit::textChanged, &form, [&] { ++outputChanges; });
        bool ran = false;
        QTimer::singleShot(0, &form, [&] {
            // Samples at the moment of the second press whether the first job is still running. If
            // not, the test would prove nothing, so it fails with that message.
            ran = LongJobRunning();
            press(form, again);
        });
        press(form, start);
        QVERIFY2(ran, "the second press came after the job");
        QCOMPARE(outputChanges, 1);
        // The encryption of the long text replaced m_cipher in To1.
        QVERIFY(Memo(form, "To1")->toPlainText() != m_cipher);
        // An unchanged public key shows that a key-generation press in the second column did
        // nothing.
        QCOMPARE(Memo(form, "PublicK")->toPlainText(), m_publicKey);
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    void keyMemosEnableTheirDirection_data()
    {
        QTest::addColumn<bool>("withPublic");
        QTest::addColumn<bool>("withPrivate");
        QTest::addColumn<QString>("enabled");
        // Each row names the controls expected to be enabled, in the order Enabled reports them.
        QTest::newRow("public key only") << true << false << "Encrypt N10 DoIt";
        QTest::newRow("private key only") << false << true << "Decrypt N11 DoIt";
        QTest::newRow("both") << true << true << "Encrypt N10 Decrypt N11 DoIt";
    }
    void keyMemosEnableTheirDirection()
    {
        QFETCH(bool, withPublic);
        QFETCH(bool, withPrivate);
        QFETCH(QString, enabled);
        TRSAForm form;
        if (withPublic)
            Memo(form, "PublicK")->setPlainText(m_publicKey);
        if (withPrivate)
            Memo(form, "PrivateK")->setPlainText(m_privateKey);
        // setPlainText alone, with no button press, is enough to update the enabled state.
        QCOMPARE(Enabled(form), enabled);
        // Emptying one memo leaves DoIt to the other; emptying both turns everything off.
        Memo(form, "PublicK")->clear();
        // With the public memo empty, only the private key's direction stays enabled, and with no
        // private key nothing does.
        QCOMPARE(Enabled(form), withPrivate ? QString("Decrypt N11 DoIt") : QString());
        Memo(form, "PrivateK")->clear();
        QCOMPARE(Enabled(form), QString());
    }

    void doItWithNothingToDoClearsTheOtherMemo_data()
    {
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("output");
        // Each row names the memo the direction writes to: To1 for encrypt, From1 for decrypt.
        QTest::newRow("encrypt") << true << "To1";
        QTest::newRow("decrypt") << false << "From1";
    }
    void doItWithNothingToDoClearsTheOtherMemo()
    {
        QFETCH(bool, encrypt);
        QFETCH(QString, output);
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        Control<QRadioButton>(form, encrypt ? "Encrypt" : "Decrypt")->setChecked(true);
        Memo(form, qPrintable(output))->setPlainText("old output");
        // The input memo of the chosen direction is empty in a new window. Unlike the menu items
        // in the next test, DoIt then only empties the output memo and shows no message.
        Click(form, "DoIt");
        QCOMPARE(Memo(form, qPrintable(output))->toPlainText(), QString());
        QCOMPARE(Memo(form, "PublicK")->toPlainText(), m_publicKey);
        QCOMPARE(Memo(form, "PrivateK")->toPlainText(), m_privateKey);
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    void theMenuEncryptsAnEmptyTextIntoOneBlock()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        Control<QRadioButton>(form, "Decrypt")->setChecked(true);
        // With Decrypt checked, the encrypt item still encrypts and switches the radio to Encrypt.
        // An empty text becomes one 64-byte block, which shows as 86 characters.
        Item(form, "N10")->trigger();
        QCOMPARE(Memo(form, "To1")->toPlainText().size(), 86); // one 64-byte block
        QVERIFY(Control<QRadioButton>(form, "Encrypt")->isChecked());
        Memo(form, "From1")->setPlainText("replaced");
        // Decrypting that block gives back the empty text, which replaces "replaced" in From1 and
        // switches the radio to Decrypt.
        Item(form, "N11")->trigger();
        QCOMPARE(Memo(form, "From1")->toPlainText(), QString());
        QVERIFY(Control<QRadioButton>(form, "Decrypt")->isChecked());
        QCOMPARE(dialogs.Messages(), QStringList());
        // The menu decrypts an empty cipher text too, and RSA1 refuses it.
        Memo(form, "To1")->clear();
        Item(form, "N11")->trigger();
        QCOMPARE(dialogs.LastMessage(), QString("String has incorrect length"));
    }

    void aTwoLineCyrillicTextComesBackUnchanged()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        const QString text = "Привіт, світе! Ґанок, їжак, єнот\nДругий рядок: № 1 — «лапки»";
        Memo(form, "From1")->setPlainText(text);
        Click(form, "DoIt");
        const QString cipher = Memo(form, "To1")->toPlainText();
        // Checks that the first six characters of the input do not appear in the cipher text.
        QVERIFY(!cipher.isEmpty() && !cipher.contains(text.left(6)));
        Memo(form, "From1")->clear();
        Control<QRadioButton>(form, "Decrypt")->setChecked(true);
        Click(form, "DoIt");
        QCOMPARE(Memo(form, "From1")->toPlainText(), text);
        // Decrypting leaves the cipher text memo as it was.
        QCOMPARE(Memo(form, "To1")->toPlainText(), cipher);
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    void anotherKeySizeMakesTheKeysFailToLoad_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("message");
        // The keys are 512-bit, so any other size item makes them fail. The message names the key
        // the chosen direction uses.
        QTest::newRow("1024, encrypt") << "N10241" << true << "Public key has incorrect length";
        QTest::newRow("2048, encrypt") << "N20481" << true << "Public key has incorrect length";
        QTest::newRow("1024, decrypt") << "N10241" << false << "Private key has incorrect length";
    }
    void anotherKeySizeMakesTheKeysFailToLoad()
    {
        QFETCH(QString, item);
        QFETCH(bool, encrypt);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        Memo(form, "From1")->setPlainText("plain");
        Memo(form, "To1")->setPlainText("earlier output");
        Control<QRadioButton>(form, encrypt ? "Encrypt" : "Decrypt")->setChecked(true);
        Item(form, qPrintable(item))->trigger();
        QStringList checked;
        for (const char* name : {"N5121", "N10241", "N20481"})
            if (Item(form, name)->isChecked())
                checked << name;
        // The size items are exclusive: after the trigger only the chosen one is checked.
        QCOMPARE(checked, QStringList{item});
        Click(form, "DoIt");
        QCOMPARE(dialogs.LastMessage(), message);
        // The output memo of a refused run keeps its text: To1 keeps "earlier output" on encrypt,
        // and From1 keeps "plain" on decrypt.
        QCOMPARE(Memo(form, encrypt ? "To1" : "From1")->toPlainText(),
                 encrypt ? QString("earlier output") : QString("plain"));
        // Back at 512 bits the same keys work again.
        Item(form, "N5121")->trigger();
        Control<QRadioButton>(form, "Encrypt")->setChecked(true);
        Click(form, "DoIt");
        // The count stays at one, so the run at 512 bits added no message and produced a full
        // 86-character block.
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(Memo(form, "To1")->toPlainText().size(), 86);
    }

    void clearAllFieldsEmptiesTheMemosAndDisablesTheDirections()
    {
        TRSAForm form;
        LoadKeys(form);
        Memo(form, "From1")->setPlainText("plain");
        Memo(form, "To1")->setPlainText("cipher");
        Item(form, "N12")->trigger();
        for (const char* name : {"PublicK", "PrivateK", "From1", "To1"})
            QVERIFY2(Memo(form, name)->toPlainText().isEmpty(), name);
        // With both key memos emptied, the direction controls follow the same rule as when the
        // memos are cleared by hand.
        QCOMPARE(Enabled(form), QString());
    }

    void wordWrapItemTogglesTheTextMemosOnly()
    {
        TRSAForm form;
        // Wrapping means lines fold at the widget's width with no horizontal scroll bar.
        const auto wraps = [&](const char* name) {
            QPlainTextEdit* memo = Memo(form, name);
            return memo->lineWrapMode() == QPlainTextEdit::WidgetWidth &&
                   memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
        };
        // Unwrapped means no folding, with both scroll bars always shown.
        const auto unwrapped = [&](const char* name) {
            QPlainTextEdit* memo = Memo(form, name);
            return memo->lineWrapMode() == QPlainTextEdit::NoWrap &&
                   memo->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn &&
                   memo->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        };
        QVERIFY(wraps("From1") && wraps("To1"));
        Item(form, "N16")->trigger();
        QVERIFY(!Item(form, "N16")->isChecked());
        QVERIFY(unwrapped("From1") && unwrapped("To1"));
        // The key memos keep wrapping whatever the item's state.
        QVERIFY(wraps("PrivateK") && wraps("PublicK"));
        Item(form, "N16")->trigger();
        QVERIFY(Item(form, "N16")->isChecked());
        QVERIFY(wraps("From1") && wraps("To1"));
    }

    void fontItemChangesTheTextMemosOnly()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        const QFont keyFont = Memo(form, "PublicK")->font();
        // No font is queued, so the dialog is cancelled. Its first offered font is the text memo's
        // current font.
        Item(form, "N17")->trigger(); // cancelled: nothing changes
        QCOMPARE(dialogs.OfferedFonts().value(0), Memo(form, "From1")->font());
        // Before any choice the text memos and the key memos share one font. The later checks rely
        // on this to show that only the text memos changed.
        QCOMPARE(Memo(form, "To1")->font(), keyFont);
        QFont chosen("Liberation Serif", 14);
        chosen.setItalic(true);
        dialogs.SetNextFont(chosen);
        Item(form, "N17")->trigger();
        QCOMPARE(Memo(form, "From1")->font(), chosen);
        QCOMPARE(Memo(form, "To1")->font(), chosen);
        QCOMPARE(Memo(form, "PublicK")->font(), keyFont);
        QCOMPARE(Memo(form, "PrivateK")->font(), keyFont);
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    // The window's files are the engine's PEM texts, and a PEM file brings the pair back into the
    // memos with the key size it has, the fingerprint following the public key.
    void pemExportAndImportGoThroughTheMenu()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        // Two names are queued in the order the export asks for them: the public key's file first,
        // then the private key's.
        dialogs.SetNextFileName(Path("window-public.pem"));
        dialogs.SetNextFileName(Path("window-private.pem"));
        Item(form, "ExportPem")->trigger();
        QCOMPARE(dialogs.Messages(), QStringList());
        QCOMPARE(dialogs.FileDialogs().size(), 2);
        QCOMPARE(dialogs.FileDialogs()[0].DefaultExt, QString("pem"));
        const std::string publicKey = m_publicKey.toStdString();
        // The files must match the engine's PEM encoders byte for byte, so the window adds nothing
        // of its own.
        QCOMPARE(FileBytes(Path("window-public.pem")), QByteArray::fromStdString(PublicKeyPem(publicKey)));
        const TSecretBytes privatePem = PrivateKeyPem(publicKey, m_privateKey.toStdString(), TPrivateKeyForm::Pkcs1);
        // The private PEM is held as TSecretBytes and compared as a QByteArray built from its data
        // and size.
        QCOMPARE(FileBytes(Path("window-private.pem")), QByteArray(privatePem.data(), qsizetype(privatePem.size())));
        struct stat info
        {};
        QCOMPARE(::stat(qPrintable(Path("window-private.pem")), &info), 0);
        // Mode 0600: only the owner may read or write the private key file.
        QCOMPARE(info.st_mode & 0777, 0600u);

        TRSAForm other;
        // The second window starts at 1024 bits, so the import has to switch it back to 512.
        Item(other, "N10241")->trigger(); // the import chooses the key's own size
        dialogs.SetNextFileName(Path("window-private.pem"));
        Item(other, "ImportPem")->trigger();
        QCOMPARE(dialogs.Messages(), QStringList());
        QCOMPARE(Memo(other, "PublicK")->toPlainText(), m_publicKey);
        QCOMPARE(Memo(other, "PrivateK")->toPlainText(), m_privateKey);
        QCOMPARE(CheckedKeySize(other), QString("N5121"));
        // The imported private key decrypts the cipher text made in initTestCase.
        QCOMPARE(UseKey(other, "PrivateK", m_cipher), QString("plain"));
        const QString digest = QString::fromStdString(*PublicKeyFingerprint(publicKey));
        const QString shown = Control<QLabel>(other, "Fingerprint")->text();
        // The label shows the digest with a "SHA-256: " prefix and whitespace inside it. Removing
        // both must leave exactly the engine's fingerprint text.
        QVERIFY2(shown.startsWith("SHA-256: ") && QString(shown).remove(QRegularExpression("^SHA-256: |\\s")) == digest,
                 qPrintable(shown));
    }

    void pemRefusalsAndCancelsLeaveTheMemos()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        Item(form, "ExportPem")->trigger(); // cancelled at the public key's dialog
        // A single message shows that the export stopped at its first cancelled dialog.
        QCOMPARE(dialogs.Messages(), QStringList{"Ви не зберегли файл!"});
        // The armour is a public key's, but the body is not a valid key. The refusal must come
        // from Der's own message.
        WriteFile(Path("not-a-key.pem"), "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n");
        dialogs.SetNextFileName(Path("not-a-key.pem"));
        Item(form, "ImportPem")->trigger();
        QCOMPARE(dialogs.Messages().size(), 2);
        QCOMPARE(dialogs.Messages().value(1), QString(Der::kNotValid));
        // A failed import leaves both key memos as they were.
        QCOMPARE(Memo(form, "PublicK")->toPlainText(), m_publicKey);
        QCOMPARE(Memo(form, "PrivateK")->toPlainText(), m_privateKey);
    }

    void fingerprintFollowsThePublicKeyMemo()
    {
        TRSAForm form;
        auto* label = Control<QLabel>(form, "Fingerprint");
        // An empty public memo gives an empty label.
        QCOMPARE(label->text(), QString());
        Memo(form, "PublicK")->setPlainText(m_publicKey);
        // "SHA-256:" and sixteen groups of four, in two lines.
        QCOMPARE(label->text().split(QRegularExpression("\\s+")).size(), 17);
        QCOMPARE(label->text().count('\n'), 1);
        // A key cut to 20 characters gives no fingerprint, and the label is emptied rather than
        // keeping the old one.
        Memo(form, "PublicK")->setPlainText(m_publicKey.left(20));
        QCOMPARE(label->text(), QString());
    }

    // Once for the user, ever: a second window, as on the next start, shows nothing, and the menu
    // shows the note any time.
    void safetyNoteShowsOnTheFirstOpeningOnly()
    {
        ScriptedDialogs dialogs;
        // Declared before both windows, so it lives longer than each of them.
        TNoteMemory memory;
        {
            TRSAForm form;
            form.show();
            // QTRY_COMPARE waits for the note, because it appears after show() returns rather than
            // during it.
            QTRY_COMPARE(dialogs.Messages().size(), 1);
            QVERIFY(dialogs.LastMessage().contains("512"));
            QVERIFY(dialogs.LastMessage().contains("не для таємниць"));
            form.hide();
            form.show();
            // The wait gives a queued note time to appear before the count is checked.
            QTest::qWait(50);
            QCOMPARE(dialogs.Messages().size(), 1);
        }
        // The first window is destroyed at the end of the block above, so this one acts as a new
        // start.
        TRSAForm later;
        later.show();
        QTest::qWait(50);
        QCOMPARE(dialogs.Messages().size(), 1);
        Item(later, "SafetyNote")->trigger();
        QCOMPARE(dialogs.Messages().size(), 2);
        // The menu item shows the same text as the note did at the first opening.
        QCOMPARE(dialogs.Messages()[1], dialogs.Messages()[0]);
    }

    void exitItemClosesTheWindow()
    {
        TRSAForm form;
        // Shown first, because a window that was never shown is not visible anyway, and the check
        // would then pass without the item doing anything.
        form.show();
        Item(form, "N6")->trigger();
        QVERIFY(!form.isVisible());
    }

    void cancelledFileDialogsGiveTheirMessages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        // Load items and save items each have their own message. Texts are compared exactly,
        // character for character.
        QTest::newRow("N7") << "N7"
                            << "Ви не вибрали файл!";
        QTest::newRow("N8") << "N8"
                            << "Ви не вибрали файл!";
        QTest::newRow("PublicKey2") << "PublicKey2"
                                    << "Ви не вибрали файл!";
        QTest::newRow("PrivateKey2") << "PrivateKey2"
                                     << "Ви не вибрали файл!";
        QTest::newRow("N3") << "N3"
                            << "Ви не зберегли файл!";
        QTest::newRow("N2") << "N2"
                            << "Ви не зберигли файл!";
        QTest::newRow("PublicKey1") << "PublicKey1"
                                    << "Вы не зберегли файл!";
        QTest::newRow("PrivateKey1") << "PrivateKey1"
                                     << "Вы не зберегли файл!";
    }
    void cancelledFileDialogsGiveTheirMessages()
    {
        QFETCH(QString, item);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        Memo(form, "From1")->setPlainText("plain");
        Memo(form, "To1")->setPlainText("cipher");
        // No file name is queued, so the single file dialog is cancelled.
        Item(form, qPrintable(item))->trigger();
        QCOMPARE(dialogs.Messages(), QStringList{message});
        QCOMPARE(dialogs.FileDialogs().size(), 1);
        // Every one of these items offers the same filter and default extension.
        QCOMPARE(dialogs.FileDialogs()[0].Filter, QString("Блокнот (*.txt);;Все файлы (*)"));
        QCOMPARE(dialogs.FileDialogs()[0].DefaultExt, QString("txt"));
        // A cancelled dialog changes none of the four memos.
        QCOMPARE(Memo(form, "From1")->toPlainText(), QString("plain"));
        QCOMPARE(Memo(form, "To1")->toPlainText(), QString("cipher"));
        QCOMPARE(Memo(form, "PublicK")->toPlainText(), m_publicKey);
        QCOMPARE(Memo(form, "PrivateK")->toPlainText(), m_privateKey);
    }

    // Each item reaches its own memo: a file saved from it and loaded into a cleared window lands there again.
    void eachFileItemSavesAndLoadsItsOwnMemo_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("memo");
        // Each row pairs a save item with its load item and the memo both should reach.
        QTest::newRow("text") << "N3"
                              << "N7"
                              << "From1";
        QTest::newRow("cipher text") << "N2"
                                     << "N8"
                                     << "To1";
        QTest::newRow("public key") << "PublicKey1"
                                    << "PublicKey2"
                                    << "PublicK";
        QTest::newRow("private key") << "PrivateKey1"
                                     << "PrivateKey2"
                                     << "PrivateK";
    }
    void eachFileItemSavesAndLoadsItsOwnMemo()
    {
        QFETCH(QString, save);
        QFETCH(QString, load);
        QFETCH(QString, memo);
        ScriptedDialogs dialogs;
        TRSAForm form;
        // Each memo holds its own text, so a file saved from the wrong memo, or loaded into the
        // wrong one, shows at once.
        for (const char* name : {"From1", "To1", "PublicK", "PrivateK"})
            Memo(form, name)->setPlainText(QString("text of ") + name);
        const QString file = Path(memo + ".txt");
        dialogs.SetNextFileName(file);
        Item(form, qPrintable(save))->trigger();
        QCOMPARE(FileBytes(file), ("text of " + memo).toLatin1()); // no line break added
        // Clearing all memos before the load means text found afterwards can only come from the
        // file.
        Item(form, "N12")->trigger();
        dialogs.SetNextFileName(file);
        Item(form, qPrintable(load))->trigger();
        for (const char* name : {"From1", "To1", "PublicK", "PrivateK"})
            QCOMPARE(Memo(form, name)->toPlainText(), name == memo ? "text of " + memo : QString());
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    void savedKeysLoadBackAndWork()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        // Names are queued in the order the two saves ask for them.
        for (const char* item : {"PublicKey1", "PrivateKey1"})
            dialogs.SetNextFileName(Path(QString(item) + ".txt"));
        Item(form, "PublicKey1")->trigger();
        Item(form, "PrivateKey1")->trigger();
        QCOMPARE(FileBytes(Path("PublicKey1.txt")), m_publicKey.toLatin1());
        // The saved private key file has no read permission for the group or for others.
        QCOMPARE(QFile::permissions(Path("PrivateKey1.txt")) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        Item(form, "N12")->trigger();
        for (const char* item : {"PublicKey1", "PrivateKey1"})
            dialogs.SetNextFileName(Path(QString(item) + ".txt"));
        Item(form, "PublicKey2")->trigger();
        Item(form, "PrivateKey2")->trigger();
        QCOMPARE(Memo(form, "PublicK")->toPlainText(), m_publicKey);
        // Loading both keys from their files enables both directions.
        QCOMPARE(Enabled(form), QString("Encrypt N10 Decrypt N11 DoIt"));
        Memo(form, "From1")->setPlainText("secret");
        Click(form, "DoIt");
        Memo(form, "From1")->clear();
        Control<QRadioButton>(form, "Decrypt")->setChecked(true);
        Click(form, "DoIt");
        // The loaded pair works: "secret" encrypts and decrypts back to itself.
        QCOMPARE(Memo(form, "From1")->toPlainText(), QString("secret"));
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    void aKeyFileWithALineBreakAtItsEndFails_data()
    {
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void aKeyFileWithALineBreakAtItsEndFails()
    {
        QFETCH(QByteArray, lineBreak);
        ScriptedDialogs dialogs;
        TRSAForm form;
        WriteFile(Path("public.txt"), m_publicKey.toLatin1() + lineBreak);
        dialogs.SetNextFileName(Path("public.txt"));
        // Loading a file keeps its trailing line break, unlike a paste into a key memo. The key
        // then fails as not valid, and To1 stays empty.
        Item(form, "PublicKey2")->trigger();
        Memo(form, "From1")->setPlainText("plain");
        Click(form, "DoIt");
        QCOMPARE(dialogs.Messages(), QStringList{"Public key not valid"});
        QCOMPARE(Memo(form, "To1")->toPlainText(), QString());
    }

    void loadedLineBreaksAreSavedAsCrLfAndBytesAsWindows1251()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        // CR LF, a lone CR, a lone LF; then "При" and a no-break space in Windows-1251.
        WriteFile(Path("in.txt"), "one\r\ntwo\rthree\nfour \xCF\xF0\xE8\xA0!\r\n");
        dialogs.SetNextFileName(Path("in.txt"));
        // Loading turns CR LF, a lone CR and a lone LF each into one line break in the memo, and
        // decodes the bytes as Windows-1251.
        Item(form, "N7")->trigger();
        QVERIFY(Memo(form, "From1")->toPlainText().startsWith("one\ntwo\nthree\nfour При"));
        dialogs.SetNextFileName(Path("out.txt"));
        Item(form, "N3")->trigger();
        // Saving writes each line break as CR LF and encodes in Windows-1251. Only the lone CR and
        // lone LF therefore differ from the input file.
        QCOMPARE(FileBytes(Path("out.txt")), QByteArray("one\r\ntwo\r\nthree\r\nfour \xCF\xF0\xE8\xA0!\r\n"));
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    void filesThatCannotBeReadOrWrittenAreReported()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        Memo(form, "From1")->setPlainText("kept");
        dialogs.SetNextFileName(Path("missing.txt"));
        Item(form, "N7")->trigger();
        // The message gives the quoted path and the system's error text, and the memo keeps its
        // text.
        QCOMPARE(dialogs.LastMessage(), "Cannot open file \"" + Path("missing.txt") + "\": No such file or directory");
        QCOMPARE(Memo(form, "From1")->toPlainText(), QString("kept"));
        // A full disk fails at the flush; the save must not pass for a success.
        dialogs.SetNextFileName("/dev/full");
        Item(form, "N3")->trigger();
        QCOMPARE(dialogs.LastMessage(), QString("Cannot write file \"/dev/full\": No space left on device"));
        // Each failed file gives exactly one message.
        QCOMPARE(dialogs.Messages().size(), 2);
    }

    void textsWithoutWindows1251BytesAreRefused()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        LoadKeys(form);
        // '中' has no Windows-1251 code. The message names the character and its code point.
        const QString refused = "The character '中' (U+4E2D) has no Windows-1251 code";
        Memo(form, "From1")->setPlainText("中");
        Memo(form, "To1")->setPlainText("earlier output");
        Click(form, "DoIt");
        QCOMPARE(dialogs.LastMessage(), refused);
        // The refused encryption leaves the earlier output in place.
        QCOMPARE(Memo(form, "To1")->toPlainText(), QString("earlier output"));
        WriteFile(Path("existing.txt"), "old content");
        dialogs.SetNextFileName(Path("existing.txt"));
        Item(form, "N3")->trigger();
        QCOMPARE(dialogs.Messages(), QStringList({refused, refused}));
        // The refused save repeats the same message and leaves the existing file's old content as
        // it was.
        QCOMPARE(FileBytes(Path("existing.txt")), QByteArray("old content"));
    }

    // A key of another size than the chosen one: RSA1's own message, then the window's offer of that
    // size. Yes chooses it and the key works at once; No leaves the size, and the key fails as before.
    void aKeyOfAnotherSizeOffersToChooseThatSize_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<bool>("yes");
        // Three ways, times two memos, times two answers, gives twelve rows named like "load
        // PublicK, Yes".
        for (const char* how : {"load", "drop", "paste"})
            for (const char* memo : {"PublicK", "PrivateK"})
                for (const bool yes : {true, false})
                    QTest::addRow("%s %s, %s", how, memo, yes ? "Yes" : "No") << how << memo << yes;
    }
    void aKeyOfAnotherSizeOffersToChooseThatSize()
    {
        QFETCH(QString, how);
        QFETCH(QString, memo);
        QFETCH(bool, yes);
        const bool isPublic = memo == "PublicK";
        const QString key = isPublic ? m_publicKey : m_privateKey;
        const QString lengthMessage = isPublic ? "Public key has incorrect length" : "Private key has incorrect length";
        ScriptedDialogs dialogs;
        dialogs.SetConfirmAnswer(yes);
        TRSAForm form;
        // The 512-bit keys arrive while 1024 bits is chosen, so every row has a key of another
        // size.
        Item(form, "N10241")->trigger();
        GiveKey(form, dialogs, how, qPrintable(memo), key);
        // The memo keeps the key whatever the answer.
        QCOMPARE(Memo(form, qPrintable(memo))->toPlainText(), key);
        QCOMPARE(dialogs.Messages(), QStringList{lengthMessage});
        QCOMPARE(dialogs.Questions(), QStringList{"Цей ключ має довжину ключа 512 біт, а в меню «Розмір ключа» вибрано "
                                                  "1024 біт. Перемкнути розмір ключа на 512 біт?"});
        QCOMPARE(CheckedKeySize(form), yes ? QString("N5121") : QString("N10241"));
        const QString output = UseKey(form, qPrintable(memo), m_cipher);
        QCOMPARE(Worked(qPrintable(memo), output), yes);
        // After Yes the key works and no message is added. After No, UseKey adds a second length
        // message.
        QCOMPARE(dialogs.Messages(), yes ? QStringList{lengthMessage} : QStringList({lengthMessage, lengthMessage}));
    }

    void aKeyOfTheChosenSizeOrOfNoSizeAsksNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        for (const char* how : {"load", "drop", "paste"}) {
            // The data function runs after initTestCase, so m_publicKey already holds the pair
            // made there.
            QTest::addRow("%s, a key of the chosen size", how) << how << m_publicKey;
            // Text with no key size in it should raise neither a message nor a question.
            QTest::addRow("%s, no key", how) << how << "not a key:at all";
        }
    }
    void aKeyOfTheChosenSizeOrOfNoSizeAsksNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, text);
        ScriptedDialogs dialogs;
        TRSAForm form;
        GiveKey(form, dialogs, how, "PublicK", text);
        QCOMPARE(Memo(form, "PublicK")->toPlainText(), text);
        QCOMPARE(dialogs.Messages(), QStringList());
        QCOMPARE(dialogs.Questions(), QStringList());
        // Nothing changes the size, so N5121 stays checked as in a new window.
        QCOMPARE(CheckedKeySize(form), QString("N5121"));
    }

    // As key files are read by vexilock-cli: one line break at the end, LF or CR LF, goes; more stays.
    void aPastedKeyLosesOneTrailingLineBreak_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("lineBreaks");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("messages");
        for (const char* memo : {"PublicK", "PrivateK"}) {
            const QString notValid = qstrcmp(memo, "PublicK") == 0 ? "Public key not valid" : "Private key not valid";
            // The third column is what remains after the key. One LF or one CR LF leaves nothing,
            // and of two LFs one remains.
            QTest::addRow("%s, LF", memo) << memo << "\n"
                                          << "" << QStringList();
            QTest::addRow("%s, CR LF", memo) << memo << "\r\n"
                                             << "" << QStringList();
            QTest::addRow("%s, two LF", memo) << memo << "\n\n"
                                              << "\n"
                                              << QStringList{notValid};
        }
    }
    void aPastedKeyLosesOneTrailingLineBreak()
    {
        QFETCH(QString, memo);
        QFETCH(QString, lineBreaks);
        QFETCH(QString, kept);
        QFETCH(QStringList, messages);
        const QString key = memo == "PublicK" ? m_publicKey : m_privateKey;
        ScriptedDialogs dialogs;
        TRSAForm form;
        GiveKey(form, dialogs, "paste", qPrintable(memo), key + lineBreaks);
        // The memo holds the key plus whatever line break was kept.
        QCOMPARE(Memo(form, qPrintable(memo))->toPlainText(), key + kept);
        const QString output = UseKey(form, qPrintable(memo), m_cipher);
        QCOMPARE(dialogs.Messages(), messages);
        // The key works exactly when no message came, so the kept "\n" makes the key invalid.
        QCOMPARE(Worked(qPrintable(memo), output), messages.isEmpty());
    }

    // The rule is the key memos': a text pasted into a text memo keeps its line break.
    void aPastedTextKeepsItsTrailingLineBreak()
    {
        TRSAForm form;
        QGuiApplication::clipboard()->setText("plain\n");
        Memo(form, "From1")->paste();
        // A text memo keeps the pasted line break.
        QCOMPARE(Memo(form, "From1")->toPlainText(), QString("plain\n"));
    }
};

VX_GUI_TEST(tst_TRSAForm);
#include "tst_TRSAForm.moc"
