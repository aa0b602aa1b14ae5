// The "BlowFish" and "Rijndael" windows: enabling rules, the checks before the component is called,
// their messages, the key-size box, and files that match vexilock-cli's.
#include "cli/Cli.h"
#include "gui/TBlowFishForm.h"
#include "gui/TRijdaelForm.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// What a test needs to know of one window.
struct TWindow
{
    QString Title;
    QSize Client;
    const char* EncryptButton;
    const char* DecryptButton;
    const char* SourceButton;
    const char* TargetButton;
    std::function<std::unique_ptr<QDialog>()> Make;
};

const TWindow& Window(const QString& title)
{
    static const TWindow blowfish{"BlowFish",
                                  {402, 117},
                                  "Button1",
                                  "Button2",
                                  "Button3",
                                  "Button4",
                                  [] { return std::make_unique<TBlowFishForm>(); }};
    static const TWindow rijndael{"Rijndael",
                                  {421, 142},
                                  "Button2",
                                  "Button3",
                                  "Button4",
                                  "Button5",
                                  [] { return std::make_unique<TRijdaelForm>(); }};
    return title == "BlowFish" ? blowfish : rijndael;
}

// The action controls that are enabled, in the order encrypt button, decrypt button, N7, N8.
QString Enabled(QWidget& form, const TWindow& window)
{
    return EnabledOf(form, {window.EncryptButton, window.DecryptButton, "N7", "N8"});
}

// Runs vexilock-cli in-process; its messages are appended to the failure text.
int Cli(const std::vector<std::string>& args)
{
    const TCliResult result = RunCliWith(args);
    if (result.Status != kExitOk)
        qWarning("vexilock-cli: %s", result.Err.c_str());
    return result.Status;
}

} // namespace

class tst_CipherForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A window with its source, target and key filled in, which enables the actions.
    std::unique_ptr<QDialog> Filled(const TWindow& window, const QString& from, const QString& to,
                                    const QString& key = "Jqx") const
    {
        auto form = window.Make();
        Edit(*form, "from1")->setText(from);
        Edit(*form, "to1")->setText(to);
        Edit(*form, "keyword")->setText(key);
        return form;
    }

    static void AddWindowRows()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("BlowFish") << "BlowFish";
        QTest::newRow("Rijndael") << "Rijndael";
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void startsWithTheActionsDisabledUntilAnEditChanges_data() { AddWindowRows(); }
    void startsWithTheActionsDisabledUntilAnEditChanges()
    {
        QFETCH(QString, window);
        const TWindow& w = Window(window);
        auto form = w.Make();
        QCOMPARE(form->windowTitle(), w.Title);
        QCOMPARE(Control(*form, "Client")->size(), w.Client);
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(Edit(*form, "keyword")->text(), QString("Jqx"));
        QCOMPARE(Edit(*form, "keyword")->echoMode(), QLineEdit::Normal);
        QCOMPARE(Enabled(*form, w), QString());
        QTest::keyClick(Edit(*form, "from1"), Qt::Key_A);
        QCOMPARE(Enabled(*form, w), QString());
        QTest::keyClick(Edit(*form, "to1"), Qt::Key_B);
        QCOMPARE(Enabled(*form, w), QString("%1 %2 N7 N8").arg(w.EncryptButton, w.DecryptButton));
    }

    void emptyingAnyEditDisablesAllFour_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("edit");
        for (const char* window : {"BlowFish", "Rijndael"})
            for (const char* edit : {"from1", "to1", "keyword"})
                QTest::addRow("%s %s", window, edit) << window << edit;
    }
    void emptyingAnyEditDisablesAllFour()
    {
        QFETCH(QString, window);
        QFETCH(QString, edit);
        const TWindow& w = Window(window);
        auto form = Filled(w, "a", "b");
        QVERIFY(!Enabled(*form, w).isEmpty());
        Edit(*form, qPrintable(edit))->clear();
        QCOMPARE(Enabled(*form, w), QString());
    }

    void theMenusHoldTheirItemsInOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("source");
        QTest::newRow("BlowFish") << "BlowFish"
                                  << "Початковий";
        QTest::newRow("Rijndael") << "Rijndael"
                                  << "Поточний";
    }
    void theMenusHoldTheirItemsInOrder()
    {
        QFETCH(QString, window);
        QFETCH(QString, source);
        auto form = Window(window).Make();
        QCOMPARE(MenuLines(*form), QStringList({"Файл: " + source + " | Кінцевий | - | Вихід",
                                                "Дії: Зашифрувати | Розшифрувати | - | Очистити | - | "
                                                "Сучасний формат (age)…",
                                                "Довідка: Як відкрити цей файл іншими програмами… | Про безпеку"}));
    }

    void aMissingSourceIsReportedByTheActionsOwnText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message");
        QTest::newRow("BlowFish encrypt button") << "BlowFish"
                                                 << "Button1"
                                                 << "Файл не знайдено!";
        QTest::newRow("BlowFish encrypt item") << "BlowFish"
                                               << "N7"
                                               << "Файл не знайдено";
        QTest::newRow("BlowFish decrypt button") << "BlowFish"
                                                 << "Button2"
                                                 << "Файл не знайдено";
        QTest::newRow("BlowFish decrypt item") << "BlowFish"
                                               << "N8"
                                               << "Файл не знайдено";
        QTest::newRow("Rijndael encrypt button") << "Rijndael"
                                                 << "Button2"
                                                 << "Файл не знайдено";
        QTest::newRow("Rijndael encrypt item") << "Rijndael"
                                               << "N7"
                                               << "Файл не знайдено";
        QTest::newRow("Rijndael decrypt button") << "Rijndael"
                                                 << "Button3"
                                                 << "Файл не знайдено";
        QTest::newRow("Rijndael decrypt item") << "Rijndael"
                                               << "N8"
                                               << "Файл не знайдено";
    }
    void aMissingSourceIsReportedByTheActionsOwnText()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        auto form = Filled(Window(window), Path("missing"), Path("missing.out"));
        Press(*form, qPrintable(control));
        QCOMPARE(dialogs.Messages(), QStringList{message});
        QVERIFY(!QFile::exists(Path("missing.out")));
    }

    void equalNamesAreComparedFirstOnlyInBlowFish_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("BlowFish") << "BlowFish"
                                  << "Файли не можуть співпадати";
        QTest::newRow("Rijndael") << "Rijndael"
                                  << "Файл не знайдено";
    }
    void equalNamesAreComparedFirstOnlyInBlowFish()
    {
        QFETCH(QString, window);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        auto form = Filled(Window(window), Path("nowhere"), Path("nowhere"));
        Press(*form, Window(window).EncryptButton);
        QCOMPARE(dialogs.Messages(), QStringList{message});
    }

    // However the target names the source, the source is refused as a target and keeps its bytes.
    void aTargetThatIsTheSourceIsRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("encrypt");
        for (const char* window : {"BlowFish", "Rijndael"})
            for (const char* target : {"same", "link", "hard", "sub/../same", "relative"})
                for (const bool encrypt : {true, false})
                    QTest::addRow("%s %s %s", window, target, encrypt ? "encrypt" : "decrypt")
                        << window << target << encrypt;
    }
    void aTargetThatIsTheSourceIsRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, target);
        QFETCH(bool, encrypt);
        const QTemporaryDir dir(m_dir.filePath("sameXXXXXX"));
        const QString source = dir.filePath("same");
        const QByteArray bytes(64, 'x'); // whole blocks of both ciphers, so a decryption would run
        WriteFile(source, bytes);
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QVERIFY(QFile::link(source, dir.filePath("link")));
        QCOMPARE(::link(QFile::encodeName(source).constData(), QFile::encodeName(dir.filePath("hard")).constData()), 0);
        QString to = dir.filePath(target);
        if (target == "relative")
            to = QDir::current().relativeFilePath(source);
        ScriptedDialogs dialogs;
        const TWindow& w = Window(window);
        auto form = Filled(w, source, to);
        Press(*form, encrypt ? w.EncryptButton : w.DecryptButton);
        QCOMPARE(dialogs.Messages(), QStringList{"Файли не можуть співпадати"});
        QCOMPARE(FileBytes(source), bytes);
    }

    void componentErrorsShowTheirMessageAndNoOutput_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("BlowFish 57 characters")
            << "BlowFish" << QString(57, 'k') << "Blowfish: Key must be between 1 and 56 bytes";
        QTest::newRow("Rijndael 256 characters")
            << "Rijndael" << QString(256, 'k') << "Rijndael: Key must be between 1 and 255 bytes";
        const QString noByte = "The character '中' (U+4E2D) has no Windows-1251 code";
        QTest::newRow("BlowFish no Windows-1251 byte") << "BlowFish"
                                                       << "ключ€中" << noByte;
        QTest::newRow("Rijndael no Windows-1251 byte") << "Rijndael"
                                                       << "ключ€中" << noByte;
    }
    void componentErrorsShowTheirMessageAndNoOutput()
    {
        QFETCH(QString, window);
        QFETCH(QString, key);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        WriteFile(Path("plain"), "some text");
        QFile::remove(Path("refused.out"));
        auto form = Filled(Window(window), Path("plain"), Path("refused.out"), key);
        Press(*form, Window(window).EncryptButton);
        QCOMPARE(dialogs.Messages(), QStringList{message});
        QVERIFY(!QFile::exists(Path("refused.out")));
    }

    // A wrong key's decryption is reported, and the file it would have replaced keeps its bytes.
    void aWrongKeyIsReportedWithoutDone_data() { AddWindowRows(); }
    void aWrongKeyIsReportedWithoutDone()
    {
        QFETCH(QString, window);
        const TWindow& w = Window(window);
        ScriptedDialogs dialogs;
        WriteFile(Path("secret"), QByteArray(5000, 's'));
        WriteFile(Path("secret.dec"), "an earlier decryption");
        auto form = Filled(w, Path("secret"), Path("secret.enc"), "right");
        Press(*form, w.EncryptButton);
        Edit(*form, "from1")->setText(Path("secret.enc"));
        Edit(*form, "to1")->setText(Path("secret.dec"));
        Edit(*form, "keyword")->setText("wrong");
        Press(*form, w.DecryptButton);
        QCOMPARE(dialogs.Messages(), QStringList({"Готово!", (window == "BlowFish" ? "Blowfish" : "Rijndael") +
                                                                 QString(": Wrong key or damaged input")}));
        QCOMPARE(FileBytes(Path("secret.dec")), QByteArray("an earlier decryption"));
    }

    // Each window's file equals vexilock-cli's for the same key (and key size), and decrypts back in the window.
    void filesMatchTheCommandLineAndComeBack_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("listEntry"); // -1: the box as the window starts
        QTest::addColumn<QString>("cliKeySize");
        QTest::addColumn<int>("length");
        QTest::newRow("BlowFish empty") << "BlowFish" << -1 << "" << 0;
        QTest::newRow("BlowFish 4097") << "BlowFish" << -1 << "" << 4097;
        QTest::newRow("Rijndael as started") << "Rijndael" << -1 << "192" << 4096;
        QTest::newRow("Rijndael Small(128)") << "Rijndael" << 0 << "128" << 1;
        QTest::newRow("Rijndael Medium (192)") << "Rijndael" << 1 << "192" << 15;
        QTest::newRow("Rijndael Large (256)") << "Rijndael" << 2 << "256" << 100000;
    }
    void filesMatchTheCommandLineAndComeBack()
    {
        QFETCH(QString, window);
        QFETCH(int, listEntry);
        QFETCH(QString, cliKeySize);
        QFETCH(int, length);
        const TWindow& w = Window(window);
        QByteArray plain(length, '\0');
        for (int i = 0; i < length; ++i)
            plain[i] = static_cast<char>(i * 7 + i / 251);
        WriteFile(Path("plain"), plain);
        const QString key = "Ключ к файлу";
        auto form = Filled(w, Path("plain"), Path("window.enc"), key);
        if (listEntry >= 0)
            Control<QComboBox>(*form, "keysize")->setCurrentIndex(listEntry);
        ScriptedDialogs dialogs;
        Press(*form, w.EncryptButton);

        std::vector<std::string> args{window.toLower().toStdString(), "encrypt", "--key", key.toStdString()};
        if (!cliKeySize.isEmpty())
            args.insert(args.end(), {"--key-size", cliKeySize.toStdString()});
        args.insert(args.end(), {Path("plain").toStdString(), Path("cli.enc").toStdString()});
        QCOMPARE(Cli(args), kExitOk);
        QCOMPARE(FileBytes(Path("window.enc")), FileBytes(Path("cli.enc")));
        QCOMPARE(FileBytes(Path("window.enc")).size(),
                 (length / (window == "BlowFish" ? 8 : 16) + 1) * (window == "BlowFish" ? 8 : 16));

        Edit(*form, "from1")->setText(Path("window.enc"));
        Edit(*form, "to1")->setText(Path("window.dec"));
        Press(*form, "N8");
        QCOMPARE(FileBytes(Path("window.dec")), plain);
        QCOMPARE(dialogs.Messages(), QStringList({"Готово!", "Готово!"}));
    }

    void typedKeySizeTextLeavesTheChosenSize()
    {
        auto form = Filled(Window("Rijndael"), Path("plain"), Path("typed.enc"));
        WriteFile(Path("plain"), "sized by the list");
        auto* keysize = Control<QComboBox>(*form, "keysize");
        QCOMPARE(keysize->currentText(), QString("Medium (192)"));
        keysize->setCurrentIndex(2);
        keysize->lineEdit()->clear();
        QTest::keyClicks(keysize->lineEdit(), "Small(128");
        ScriptedDialogs dialogs;
        Press(*form, "Button2");
        QCOMPARE(Cli({"rijndael", "encrypt", "--key", "Jqx", "--key-size", "256", Path("plain").toStdString(),
                      Path("typed.cli").toStdString()}),
                 kExitOk);
        QCOMPARE(FileBytes(Path("typed.enc")), FileBytes(Path("typed.cli")));
    }

    void cancelledDialogsGiveTheWindowsTexts_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("message");
        for (const char* control : {"Button3", "Button4", "N3", "N4"})
            QTest::addRow("BlowFish %s", control) << "BlowFish" << control << "Ви не вибрали файл!";
        QTest::newRow("Rijndael Button4") << "Rijndael"
                                          << "Button4"
                                          << "Ви не вибрали файл!";
        QTest::newRow("Rijndael Button5") << "Rijndael"
                                          << "Button5"
                                          << "Ви не вибрали файл!";
        QTest::newRow("Rijndael N3") << "Rijndael"
                                     << "N3"
                                     << "Вы не выбрали файл!";
        QTest::newRow("Rijndael N4") << "Rijndael"
                                     << "N4"
                                     << "Вы не выбрали файл!";
    }
    void cancelledDialogsGiveTheWindowsTexts()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        auto form = Filled(Window(window), "from", "to");
        Press(*form, qPrintable(control));
        QCOMPARE(dialogs.Messages(), QStringList{message});
        QCOMPARE(Edit(*form, "from1")->text(), QString("from"));
        QCOMPARE(Edit(*form, "to1")->text(), QString("to"));
    }

    void chosenFilesFillTheirEdits_data() { AddWindowRows(); }
    void chosenFilesFillTheirEdits()
    {
        QFETCH(QString, window);
        const TWindow& w = Window(window);
        ScriptedDialogs dialogs;
        auto form = w.Make();
        dialogs.SetNextFileName("/data/source.bin");
        Press(*form, w.SourceButton);
        dialogs.SetNextFileName("/data/1.txt");
        Press(*form, "N4");
        QCOMPARE(Edit(*form, "from1")->text(), QString("/data/source.bin"));
        QCOMPARE(Edit(*form, "to1")->text(), QString("/data/1.txt"));
        QCOMPARE(dialogs.Messages(), QStringList());
        const TFileDialogOptions open = dialogs.FileDialogs().value(0), save = dialogs.FileDialogs().value(1);
        QCOMPARE(open.Filter, QString());
        QCOMPARE(save.FileName, QString("1"));
        QCOMPARE(save.DefaultExt, QString("txt"));
        QCOMPARE(save.Filter, QString("Блокнот (*.txt);;Все файлы (*)"));
    }

    void clearEmptiesTheEditsAndKeepsTheKeySize()
    {
        auto form = Filled(Window("Rijndael"), "a", "b");
        Control<QComboBox>(*form, "keysize")->setCurrentIndex(0);
        Press(*form, "N10");
        for (const char* edit : {"from1", "to1", "keyword"})
            QCOMPARE(Edit(*form, edit)->text(), QString());
        QCOMPARE(Enabled(*form, Window("Rijndael")), QString());
        QCOMPARE(Control<QComboBox>(*form, "keysize")->currentText(), QString("Small(128)"));
    }

    // A press that arrives while a file is being encrypted (while the window waits for its job) is ignored.
    void aSecondPressDuringAnActionIsIgnored_data() { AddWindowRows(); }
    void aSecondPressDuringAnActionIsIgnored()
    {
        QFETCH(QString, window);
        const TWindow& w = Window(window);
        WriteFile(Path("busy"), QByteArray(1 << 20, 'b'));
        auto form = Filled(w, Path("busy"), Path("busy.enc"));
        ScriptedDialogs dialogs;
        bool pressedDuringAction = false, busyCursor = false;
        QTimer::singleShot(0, form.get(), [&] {
            pressedDuringAction = true;
            busyCursor = QGuiApplication::overrideCursor() != nullptr;
            Press(*form, w.EncryptButton);
        });
        Press(*form, w.EncryptButton);
        QVERIFY(pressedDuringAction);
        QVERIFY(busyCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(dialogs.Messages(), QStringList{"Готово!"});
    }
};

VX_GUI_TEST(tst_CipherForms);
#include "tst_CipherForms.moc"
