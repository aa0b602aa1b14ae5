// The age window: round trips with a passphrase and with recipients' keys, its refusals and failure
// messages, the target it proposes, and how the cipher windows and the main window open it.
#include "agefile/AgeFile.h"
#include "gui/TAgeForm.h"
#include "gui/TBlowFishForm.h"
#include "gui/TIndex.h"
#include "gui/TRijdaelForm.h"
#include "gui/WindowSet.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <functional>

namespace {

// Engine-made files use a small work factor: each unwrap at the usual one takes about a second.
constexpr int kQuickScryptLogN = 10;

// Built once, before any test. The length 150,000 is above 2 × 65,536 = 131,072, so the data fills
// two whole chunks and part of a third. Every round trip compares the result to this byte for
// byte.
const QByteArray kPlain = [] {
    QByteArray bytes;
    for (int i = 0; bytes.size() < 150'000; ++i) // past two 64 KiB chunks
        bytes += QByteArray::number(i) + ' ';
    return bytes;
}();

// QFile::encodeName gives the path in the local file-system encoding, which is the form the
// engine's std::string paths take.
std::string FileName(const QString& Name)
{
    return QFile::encodeName(Name).toStdString();
}

// Encrypts Plain into Age with the engine for Passphrase's UTF-8 bytes.
void EncryptForPassphrase(const QString& Plain, const QString& Age, const QString& Passphrase)
{
    // The engine receives the passphrase's UTF-8 bytes, which are the bytes the window must
    // produce from the same text for decryption to succeed.
    const QByteArray utf8 = Passphrase.toUtf8();
    const TSecretBytes passphrase(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    // There are no recipients and no armor, and the small work factor keeps each unwrap quick.
    Age::EncryptFile(FileName(Plain), FileName(Age),
                     {.Passphrase = &passphrase, .Recipients = {}, .Armor = false, .ScryptLogN = kQuickScryptLogN});
}

void WriteIdentityFile(const QString& Name, const Age::TIdentity& Identity)
{
    // The identity's text is written whole, so the window can load it through IdentityButton or
    // the IdentityFile field.
    const TSecretBytes text = Age::IdentityFileText(Identity, std::time(nullptr));
    WriteFile(Name, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

// Runs Action, which opens a window modally, and hands that window to Inspect before closing it. The
// window, or null when none opened.
QWidget* OpenedModally(const std::function<void()>& Action, const std::function<void(QWidget&)>& Inspect = {})
{
    // This stays null unless the timer finds an active modal widget while Action is running.
    QWidget* modal = nullptr;
    QTimer closer; // a local timer: it cannot fire after the action has returned
    // Action blocks while the modal window runs its own event loop, and that loop is what delivers
    // these timeouts.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The timer is stopped before Inspect and close, so it does not fire again on the same
        // window or on a later one.
        closer.stop();
        if (Inspect)
            Inspect(*modal);
        // Closing the window ends its event loop, so Action can return.
        modal->close();
    });
    // The timer polls every 10 ms. If Action opens no window, the timer finds nothing and the
    // function returns null.
    closer.start(10);
    Action();
    return modal;
}

} // namespace

// All tests share m_dir and the plain.txt that initTestCase writes there. Each test builds its own
// ScriptedDialogs before its form, so the form's dialogs reach the script, and the script is
// removed after the form is gone.
class tst_AgeForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each file name here becomes a path inside the shared temporary directory.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // click() changes the mode the way a user's click would, and the form switches its page in
    // response.
    static void Choose(TAgeForm& form, const char* mode) { Control<QRadioButton>(form, mode)->click(); }

    // This sets source and target directly, with no file dialog or drop involved.
    static void FillNames(TAgeForm& form, const QString& from, const QString& to)
    {
        Edit(form, "from1")->setText(from);
        Edit(form, "to1")->setText(to);
    }

private slots:
    void initTestCase()
    {
        // Every test writes into this directory, so if creating it fails, nothing else here can
        // run.
        QVERIFY(m_dir.isValid());
        WriteFile(Path("plain.txt"), kPlain);
    }

    // At the usual work factor, so the window's own files are what `age` reads: two unwraps.
    void aPassphraseRoundTrip()
    {
        ScriptedDialogs dialogs;
        TAgeForm form;
        // Encrypting is not possible until a source has been chosen.
        QVERIFY(!Control(form, "EncryptButton")->isEnabled());
        dialogs.SetNextFileName(Path("plain.txt"));
        // The scripted answer stands in for the file dialog, and the window proposes the source
        // name with ".age" added.
        Press(form, "SourceButton");
        QCOMPARE(Edit(form, "to1")->text(), Path("plain.txt.age"));
        QVERIFY(Control(form, "EncryptButton")->isEnabled());
        const QString passphrase = QString::fromUtf8("пароль ☃ with a snowman");
        // The text is typed key by key, so the form's text-change handling also receives the
        // snowman.
        Type(Edit(form, "Passphrase"), passphrase);
        QVERIFY(Control<QLabel>(form, "Strength")->text().isEmpty()); // ☃ has no Windows-1251 byte
        // Without the snowman, the strength label shows a rating.
        Edit(form, "Passphrase")->setText("пароль без сніговика");
        QVERIFY(Control<QLabel>(form, "Strength")->text().startsWith("Оцінка"));
        Edit(form, "Passphrase")->setText(passphrase);
        Edit(form, "Confirmation")->setText(passphrase);
        // Both fields stay masked while the test types into them.
        QCOMPARE(Edit(form, "Passphrase")->echoMode(), QLineEdit::Password);
        QCOMPARE(Edit(form, "Confirmation")->echoMode(), QLineEdit::Password);
        Press(form, "EncryptButton");
        QCOMPARE(dialogs.Messages(), QStringList{"Готово!"});
        // The header shows a binary, passphrase-based file, not an armored one.
        QVERIFY(FileBytes(Path("plain.txt.age")).startsWith("age-encryption.org/v1\n-> scrypt "));

        Edit(form, "Confirmation")->clear(); // decryption asks for the passphrase alone
        FillNames(form, Path("plain.txt.age"), Path("plain.back"));
        Press(form, "DecryptButton");
        // Messages accumulate on the script, so the second success appears as a second entry.
        QCOMPARE(dialogs.Messages(), QStringList({"Готово!", "Готово!"}));
        QCOMPARE(FileBytes(Path("plain.back")), kPlain);

        // A passphrase does not wait in a hidden window.
        form.show();
        // The form is shown first, so hiding it is a real change of visibility that triggers the
        // clearing.
        form.hide();
        // The concatenation is empty only when both fields are empty.
        QCOMPARE(Edit(form, "Passphrase")->text() + Edit(form, "Confirmation")->text(), QString());
    }

    // Files the engine wrote for the UTF-8 bytes of "пароль ☃": what the window says for each passphrase.
    void decryptingAPassphraseFile_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("message");
        QTest::newRow("right") << QString::fromUtf8("пароль ☃") << "Готово!";
        // Only the first word of the right passphrase is given, so the engine rejects it.
        QTest::newRow("wrong") << QString::fromUtf8("пароль") << "Неправильна парольна фраза";
        // With no passphrase at all, the window asks for one instead of attempting decryption.
        QTest::newRow("none") << QString()
                              << "Цей файл зашифровано парольною фразою. Введіть її в поле «Парольна фраза».";
    }
    void decryptingAPassphraseFile()
    {
        QFETCH(QString, passphrase);
        QFETCH(QString, message);
        // The file is encrypted again for every row, so each row starts from the same file.
        EncryptForPassphrase(Path("plain.txt"), Path("pass.age"), QString::fromUtf8("пароль ☃"));
        // A result left by an earlier row would otherwise make the "nothing written" check pass or
        // fail wrongly.
        QFile::remove(Path("pass.out"));
        ScriptedDialogs dialogs;
        TAgeForm form;
        FillNames(form, Path("pass.age"), Path("pass.out"));
        Edit(form, "Passphrase")->setText(passphrase);
        Press(form, "DecryptButton");
        QCOMPARE(dialogs.Messages(), QStringList{message});
        // A failed decryption must leave no target file at all, not even an empty or partial one.
        if (message == "Готово!")
            QCOMPARE(FileBytes(Path("pass.out")), kPlain);
        else
            QVERIFY(!QFile::exists(Path("pass.out")));
    }

    void aRecipientsRoundTripWithItsIdentityFile()
    {
        // A fresh key pair is made on each run, so no stored key is involved.
        const Age::TIdentity identity = Age::TIdentity::Generate();
        WriteIdentityFile(Path("key.txt"), identity);
        // The recipients file also holds a comment line, which is why the loaded text is checked
        // with contains rather than equality.
        WriteFile(Path("recipients.txt"),
                  "# a recipients file\n" + QByteArray::fromStdString(Age::RecipientText(identity.Recipient())) + "\n");
        ScriptedDialogs dialogs;
        TAgeForm form;
        Choose(form, "RecipientsMode");
        // Choosing the mode switches the stacked pages to the recipients page.
        QCOMPARE(Control<QStackedWidget>(form, "Pages")->currentWidget(), Control(form, "RecipientsPage"));
        dialogs.SetNextFileName(Path("recipients.txt"));
        Press(form, "LoadRecipients");
        QVERIFY(Control<QPlainTextEdit>(form, "Recipients")
                    ->toPlainText()
                    .contains(QString::fromStdString(Age::RecipientText(identity.Recipient()))));
        // A second recipients file dropped on the list joins it.
        const std::string second = Age::RecipientText(Age::TIdentity::Generate().Recipient());
        WriteFile(Path("second.txt"), QByteArray::fromStdString(second));
        // A QPlainTextEdit receives drops through its viewport, so the drag is aimed there.
        QVERIFY(DropOn(Control<QPlainTextEdit>(form, "Recipients")->viewport(), FileUrls({Path("second.txt")})));
        // The dropped key is appended after the loaded one rather than replacing it.
        QVERIFY(Control<QPlainTextEdit>(form, "Recipients")->toPlainText().endsWith(QString::fromStdString(second)));
        Control<QCheckBox>(form, "Armor")->setChecked(true);
        FillNames(form, Path("plain.txt"), Path("keyed.age"));
        // The file is encrypted for both recipients, and armor is on.
        Press(form, "EncryptButton");
        QCOMPARE(dialogs.Messages(), QStringList{"Готово!"});
        QVERIFY(FileBytes(Path("keyed.age")).startsWith("-----BEGIN AGE ENCRYPTED FILE-----"));

        FillNames(form, Path("keyed.age"), Path("keyed.out"));
        dialogs.SetNextFileName(Path("key.txt"));
        // The identity file is picked through the scripted file dialog, ahead of decrypting.
        Press(form, "IdentityButton");
        Press(form, "DecryptButton");
        // LastMessage is used because messages from the encryption step are still in the list.
        QCOMPARE(dialogs.LastMessage(), QString("Готово!"));
        QCOMPARE(FileBytes(Path("keyed.out")), kPlain);

        // Another key, and none: no target either time.
        QFile::remove(Path("keyed.out"));
        WriteIdentityFile(Path("other key.txt"), Age::TIdentity::Generate());
        // This identity belongs to neither recipient.
        Edit(form, "IdentityFile")->setText(Path("other key.txt"));
        Press(form, "DecryptButton");
        QCOMPARE(dialogs.LastMessage(), QString("Жоден ключ не підходить до цього файла"));
        Edit(form, "IdentityFile")->clear();
        // Passphrase mode is chosen with no identity given, against a file made for recipients.
        Choose(form, "PassphraseMode");
        Press(form, "DecryptButton");
        QVERIFY2(dialogs.LastMessage().startsWith("Цей файл зашифровано для ключів отримувачів"),
                 qPrintable(dialogs.LastMessage()));
        // Besides explaining, the window switches itself back to recipients mode.
        QVERIFY(Control<QRadioButton>(form, "RecipientsMode")->isChecked());
        QVERIFY(!QFile::exists(Path("keyed.out")));
    }

    // Each refusal comes before anything is written, and names what to fix.
    void encryptionRefusesWhatItCannotUse_data()
    {
        QTest::addColumn<bool>("recipients");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // Under a component's English message, its Ukrainian explanation; none under the window's own.
        QTest::addColumn<QString>("explanation");
        // The confirmation differs from the passphrase by a single letter.
        QTest::newRow("mismatched confirmation") << false << "один"
                                                 << "одын"
                                                 << ""
                                                 << "refused.age"
                                                 << "Парольна фраза і її підтвердження не збігаються"
                                                 << "";
        QTest::newRow("no passphrase") << false << ""
                                       << ""
                                       << ""
                                       << "refused.age"
                                       << "Введіть парольну фразу"
                                       << "";
        // Keys made only of blanks and a newline count as no keys at all.
        QTest::newRow("no recipients") << true << ""
                                       << ""
                                       << "  \n"
                                       << "refused.age"
                                       << "Вставте ключі отримувачів (age1…) або завантажте їх із файла"
                                       << "";
        // Only this row comes from a component: its message carries a newline, and the Ukrainian
        // explanation names the faulty line and its text.
        QTest::newRow("no key")
            << true << ""
            << ""
            << "age1notakey"
            << "refused.age"
            << "Неправильний ключ age\n"
            << "Помилка в рядку 1. «age1notakey» — не ключ отримувача age. Такий ключ починається з age1…; "
               "перевірте, чи його скопійовано повністю.";
        // "./" turns this target into a second spelling of the source's own path, so the refusal
        // must come from comparing the files themselves, not the strings.
        QTest::newRow("the source itself") << false << "один"
                                           << "один"
                                           << ""
                                           << "./refused.txt"
                                           << "Файли не можуть співпадати"
                                           << "";
    }
    void encryptionRefusesWhatItCannotUse()
    {
        QFETCH(bool, recipients);
        QFETCH(QString, passphrase);
        QFETCH(QString, confirmation);
        QFETCH(QString, keys);
        QFETCH(QString, target);
        QFETCH(QString, message);
        QFETCH(QString, explanation);
        // The source is rewritten for every row, so each row begins from the same content.
        const QByteArray source = "the source stays as it was";
        WriteFile(Path("refused.txt"), source);
        ScriptedDialogs dialogs;
        TAgeForm form;
        Choose(form, recipients ? "RecipientsMode" : "PassphraseMode");
        Edit(form, "Passphrase")->setText(passphrase);
        Edit(form, "Confirmation")->setText(confirmation);
        Control<QPlainTextEdit>(form, "Recipients")->setPlainText(keys);
        FillNames(form, Path("refused.txt"),
                  target.startsWith("./") ? m_dir.path() + "/./" + target.mid(2) : Path(target));
        // The file listing is taken before pressing, so any file written, temporary ones included,
        // shows up as a difference afterwards.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        Press(form, "EncryptButton");
        // Exactly one message is allowed per refusal.
        QCOMPARE(dialogs.Messages().size(), 1);
        // The check uses startsWith because a component's message may carry more after its first
        // line.
        QVERIFY2(dialogs.LastMessage().startsWith(message), qPrintable(dialogs.LastMessage()));
        QCOMPARE(dialogs.LastExplanation(), explanation);
        // Nothing new appears in the directory.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        QCOMPARE(FileBytes(Path("refused.txt")), source);
    }

    // A source that is an age file is being decrypted, any other is being encrypted; a target typed
    // already stays.
    void theTargetIsProposedFromTheSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain") << "notes.txt" << QByteArray("notes") << ""
                               << "notes.txt.age";
        // Both the header and the extension mark this source as an age file, so the proposal drops
        // ".age".
        QTest::newRow("binary age") << "notes.txt.age" << QByteArray("age-encryption.org/v1\n") << ""
                                    << "notes.txt";
        // An armored file with an upper-case ".AGE" extension also loses its extension, leaving
        // "notes".
        QTest::newRow("armored age") << "notes.AGE" << QByteArray("-----BEGIN AGE ENCRYPTED FILE-----\n") << ""
                                     << "notes";
        // A target that is already typed is kept as it is.
        QTest::newRow("typed target") << "notes.txt" << QByteArray("notes") << "mine"
                                      << "mine";
    }
    void theTargetIsProposedFromTheSource()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, content);
        QFETCH(QString, typed);
        QFETCH(QString, proposed);
        WriteFile(Path(source), content);
        ScriptedDialogs dialogs;
        TAgeForm form;
        // An empty value in the "typed" column means the target field starts empty.
        Edit(form, "to1")->setText(typed.isEmpty() ? QString() : Path(typed));
        // The source arrives by a drop on the field, not by a file dialog.
        QVERIFY(DropOn(Edit(form, "from1"), FileUrls({Path(source)})));
        QCOMPARE(Edit(form, "from1")->text(), Path(source));
        QCOMPARE(Edit(form, "to1")->text(), Path(proposed));
        // Proposing a target raises no message.
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // An age file given to a block cipher window: Yes opens the age window ready to decrypt it into
    // the same target, No does nothing; neither runs the cipher or calls the key wrong.
    void theCipherWindowsOfferTheAgeWindowForAnAgeFile_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("decrypt");
        QTest::addColumn<bool>("yes");
        for (const bool yes : {true, false}) {
            // The Rijndael window decrypts with Button3, and the BlowFish window with Button2.
            QTest::addRow("Rijndael, %s", yes ? "yes" : "no") << "Rijndael"
                                                              << "Button3" << yes;
            QTest::addRow("BlowFish, %s", yes ? "yes" : "no") << "BlowFish"
                                                              << "Button2" << yes;
        }
    }
    void theCipherWindowsOfferTheAgeWindowForAnAgeFile()
    {
        QFETCH(QString, window);
        QFETCH(QString, decrypt);
        QFETCH(bool, yes);
        // The passphrase does not matter here; only the fact that the file is in age format does.
        EncryptForPassphrase(Path("plain.txt"), Path("offered.age"), "x");
        ScriptedDialogs dialogs;
        dialogs.SetConfirmAnswer(yes);
        // TWindowSet provides the global windows RijdaelForm, BlowFishForm and AgeForm used below.
        TWindowSet windows;
        QWidget& form = window == "Rijndael" ? static_cast<QWidget&>(*RijdaelForm) : *BlowFishForm;
        Edit(form, "from1")->setText(Path("offered.age"));
        Edit(form, "to1")->setText(Path("offered.out"));
        QString from, to;
        // On Yes the age window opens modally, and its fields are read before it closes. On No,
        // nothing opens and opened stays null.
        QWidget* opened = OpenedModally([&] { Press(form, qPrintable(decrypt)); },
                                        [&](QWidget& age) {
                                            from = Edit(age, "from1")->text();
                                            to = Edit(age, "to1")->text();
                                        });
        QCOMPARE(dialogs.Questions().size(), 1);
        QVERIFY2(dialogs.Questions().front().contains("у форматі age"), qPrintable(dialogs.Questions().front()));
        // No message appears at all, so the cipher did not report a wrong key.
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.Messages().join(" | ")));
        // The block cipher never ran, so no output was written.
        QVERIFY(!QFile::exists(Path("offered.out")));
        QCOMPARE(opened, yes ? static_cast<QWidget*>(AgeForm) : nullptr);
        // Yes carries both the source and the target over into the age window.
        if (yes) {
            QCOMPARE(from, Path("offered.age"));
            QCOMPARE(to, Path("offered.out"));
        }
    }

    void theAgeWindowOpensFromTheCipherWindowsAndTheMainWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("BlowFish") << "BlowFish";
        QTest::newRow("Rijndael") << "Rijndael";
        QTest::newRow("main") << "main";
    }
    void theAgeWindowOpensFromTheCipherWindowsAndTheMainWindow()
    {
        QFETCH(QString, window);
        TWindowSet windows;
        // The test picks one of the two cipher windows, or the main window.
        QWidget& from = window == "BlowFish"   ? static_cast<QWidget&>(*BlowFishForm)
                        : window == "Rijndael" ? static_cast<QWidget&>(*RijdaelForm)
                                               : static_cast<QWidget&>(*Index);
        // The main window offers its actions as a context menu, not as a menu bar, so only the
        // cipher windows' menus are read.
        if (window == "main")
            QCOMPARE(Index->contextMenuPolicy(), Qt::ActionsContextMenu);
        else
            QCOMPARE(MenuLines(from).at(1), QString("Дії: Зашифрувати | Розшифрувати | - | Очистити | - | "
                                                    "Сучасний формат (age)…"));
        QString title;
        // AgeItem is a menu action, which Press triggers directly.
        QWidget* opened =
            OpenedModally([&] { Press(from, "AgeItem"); }, [&](QWidget& age) { title = age.windowTitle(); });
        QCOMPARE(opened, static_cast<QWidget*>(AgeForm));
        // The window that opens has the age window's own title.
        QCOMPARE(title, QString("Сучасне шифрування (age)"));
    }
};

// This registers the class under "tst_AgeForm", the name that main() looks up from its first
// argument.
VX_GUI_TEST(tst_AgeForm);
#include "tst_AgeForm.moc"
