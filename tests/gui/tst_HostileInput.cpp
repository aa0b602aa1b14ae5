// Every window against what a user may point it at by mistake: a FIFO or a directory as the file to
// read, a full device or a FIFO without a reader as the file to write, a key with no Windows-1251
// byte, and RSA texts of hostile sizes. Each is refused with a message, without waiting on the FIFO,
// without "Готово!", and the files that were there keep their bytes.
#include "gui/HashDialog.h"
#include "gui/TBlowFishForm.h"
#include "gui/TPassTestForm.h"
#include "gui/TRSAForm.h"
#include "gui/TRijdaelForm.h"
#include "gui/TXoRForm.h"
#include "hash/CryptoAPI.h"
#include "hash/HashTypeList.h"
#include "rsa/Base64.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

const QByteArray kPlain = "plain text that must survive";

QPlainTextEdit* Memo(QWidget& form, const char* name)
{
    return Control<QPlainTextEdit>(form, name);
}

// A file window with its three edits filled in, which enables its actions.
template <class TForm>
std::unique_ptr<QDialog> Filled(const QString& from, const QString& to, const QString& key)
{
    auto form = std::make_unique<TForm>();
    Edit(*form, "from1")->setText(from);
    Edit(*form, "to1")->setText(to);
    Edit(*form, "keyword")->setText(key);
    return form;
}

// The windows that write a file from another: how to make one filled in, and its encrypt and decrypt
// menu items.
struct TFileWindow
{
    std::function<std::unique_ptr<QDialog>(const QString& From, const QString& To, const QString& Key)> Make;
    const char* Encrypt = "N7";
    const char* Decrypt = "N8"; // the XoR window's one action enciphers and deciphers alike
};

const TFileWindow& FileWindow(const QString& name)
{
    static const TFileWindow blowfish{Filled<TBlowFishForm>}, rijndael{Filled<TRijdaelForm>},
        xorWindow{Filled<TXoRForm>, "N7", "N7"};
    return name == "BlowFish" ? blowfish : name == "Rijndael" ? rijndael : xorWindow;
}

} // namespace

class tst_HostileInput : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;  // "plain", "dir", and "fifo", which no program ever opens from the other end
    QString m_privateKey; // made once, by the RSA window itself

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // What each window shows for Input given as the file to read: its messages, or the hashing
    // window's result box. A window that writes is given "out" as its target.
    QStringList ReadBy(const QString& window, const QString& input) const
    {
        ScriptedDialogs dialogs;
        if (window == "dictionary") {
            TPassTestForm form;
            Edit(form, "Path2Dic")->setText(input);
            Edit(form, "Pass")->setText("a");
            Press(form, "Button1");
            return dialogs.Messages();
        }
        if (window == "RSA") {
            dialogs.SetNextFileName(input);
            TRSAForm form;
            Memo(form, "From1")->setPlainText("kept");
            Press(form, "N7");
            return QStringList(dialogs.Messages()) << Memo(form, "From1")->toPlainText();
        }
        if (window == "hashing") {
            dialogs.SetNextFileName(input);
            THashDialog dialog;
            Press(dialog, "FileButton105");
            return {Control<QPlainTextEdit>(dialog, "ResultBox107")->toPlainText()};
        }
        auto form = FileWindow(window).Make(input, Path("out"), "7");
        Press(*form, FileWindow(window).Encrypt);
        return dialogs.Messages();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        WriteFile(Path("plain"), kPlain);
        QVERIFY(QDir(m_dir.path()).mkdir("dir"));
        QCOMPARE(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
        TRSAForm form;
        Press(form, "Button1");
        m_privateKey = Memo(form, "PrivateK")->toPlainText();
    }

    void init() { QFile::remove(Path("out")); }

    // Opening a FIFO for reading waits for a writer, which never comes here: a window that got that
    // far would hang the test.
    void inputsThatAreNoRegularFileAreRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("shown");
        for (const char* input : {"fifo", "dir"}) {
            QTest::addRow("BlowFish %s", input) << "BlowFish" << input << QStringList{"Файл не знайдено"};
            QTest::addRow("Rijndael %s", input) << "Rijndael" << input << QStringList{"Файл не знайдено"};
            QTest::addRow("XoR %s", input) << "XoR" << input << QStringList{"Файл не знайдено!"};
            QTest::addRow("dictionary %s", input) << "dictionary" << input << QStringList{"Словник не знайдено!"};
            QTest::addRow("hashing %s", input) << "hashing" << input << QStringList{"Error: Could not open file"};
        }
        QTest::addRow("RSA fifo") << "RSA"
                                  << "fifo" << QStringList{"Cannot open file \"%1\": Not a regular file", "kept"};
        QTest::addRow("RSA dir") << "RSA"
                                 << "dir" << QStringList{"Cannot open file \"%1\": Is a directory", "kept"};
    }
    void inputsThatAreNoRegularFileAreRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, input);
        QFETCH(QStringList, shown);
        shown.replaceInStrings("%1", Path(input));
        QCOMPARE(ReadBy(window, Path(input)), shown);
        QVERIFY(!QFile::exists(Path("out")));
    }

    // A file that is shorter than its size says without shrinking (a kernel file claims a page and gives
    // a few bytes) shows the digest of what it holds, in the type the window starts with.
    void aFileShorterThanItsSizeShowsTheDigestOfWhatItHolds()
    {
        const QString shorter = "/sys/devices/system/cpu/online";
        const QByteArray bytes = FileBytes(shorter);
        if (!QFileInfo(shorter).isFile() || QFileInfo(shorter).size() <= bytes.size())
            QSKIP("no kernel file that is shorter than its size");
        std::string digest;
        QCOMPARE(HashStr(kHashTypeList.front().HashType, std::string_view(bytes.constData(), bytes.size()), digest),
                 HASH_NOERROR);
        QCOMPARE(ReadBy("hashing", shorter), QStringList{QString::fromLatin1(digest)});
    }

    // A full disk, and a FIFO that nobody reads (whose open would otherwise wait for a reader), fail
    // with the component's or the system's message; "Готово!" is not shown and the source keeps its bytes.
    void targetsThatCannotBeWrittenFailWithoutDone_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        for (const QString target : {"/dev/full", "fifo"}) {
            // A FIFO without a reader cannot be opened for writing; /dev/full fails the first write.
            const QString failure = target == "fifo" ? "Could not open output file" : "Error writing output file";
            for (const bool encrypt : {true, false}) {
                const QString action = encrypt ? "encrypt" : "decrypt";
                QTest::newRow(qPrintable("BlowFish " + action + " " + target))
                    << "BlowFish" << encrypt << target << "Blowfish: " + failure;
                QTest::newRow(qPrintable("Rijndael " + action + " " + target))
                    << "Rijndael" << encrypt << target << "Rijndael: " + failure;
            }
        }
        QTest::addRow("XoR fifo") << "XoR" << true << "fifo"
                                  << "Cannot create file \"%1\": No such device or address";
    }
    void targetsThatCannotBeWrittenFailWithoutDone()
    {
        QFETCH(QString, window);
        QFETCH(bool, encrypt);
        QFETCH(QString, target);
        QFETCH(QString, message);
        const QString to = target.startsWith('/') ? target : Path(target);
        ScriptedDialogs dialogs;
        QString source = Path("plain");
        if (!encrypt) { // a cipher text of the plain file, made by the window itself
            source = Path("cipher");
            Press(*FileWindow(window).Make(Path("plain"), source, "7"), FileWindow(window).Encrypt);
        }
        const QByteArray sourceBytes = FileBytes(source);
        auto form = FileWindow(window).Make(source, to, "7");
        Press(*form, encrypt ? FileWindow(window).Encrypt : FileWindow(window).Decrypt);
        QCOMPARE(dialogs.LastMessage(), message.replace("%1", to));
        QVERIFY(!dialogs.Messages().endsWith("Готово!"));
        QCOMPARE(FileBytes(source), sourceBytes);
        QCOMPARE(FileBytes(Path("plain")), kPlain);
    }

    void savingAMemoToAFifoWithoutAReaderFails()
    {
        ScriptedDialogs dialogs;
        TRSAForm form;
        Memo(form, "From1")->setPlainText("text");
        dialogs.SetNextFileName(Path("fifo"));
        Press(form, "N3");
        QCOMPARE(dialogs.Messages(),
                 QStringList{"Cannot create file \"" + Path("fifo") + "\": No such device or address"});
    }

    // The XOR key is converted at the first byte, once the destination exists; a character with no
    // Windows-1251 byte is refused before that, so nothing is created.
    void anXorKeyWithNoWindows1251ByteChangesNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Button1") << "Button1";
        QTest::newRow("N7") << "N7";
    }
    void anXorKeyWithNoWindows1251ByteChangesNothing()
    {
        QFETCH(QString, control);
        ScriptedDialogs dialogs;
        auto form = FileWindow("XoR").Make(Path("plain"), Path("out"), "5中");
        Press(*form, control.toLatin1().constData());
        QCOMPARE(dialogs.Messages(), QStringList{"The character '中' (U+4E2D) has no Windows-1251 code"});
        QVERIFY(!QFile::exists(Path("out")));
        QCOMPARE(FileBytes(Path("plain")), kPlain);
    }

    // Key texts of 10 MB pasted into the key memos fail with the component's message: every step of
    // the window and the component is linear in the text's length. The memos they would have filled
    // keep their text.
    void keyTextsOfTenMegabytesAreRefused_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        const int tenMegabytes = 10 << 20;
        const QString half = QString::fromLatin1(EncodeBase64(std::string(tenMegabytes / 8 * 3, 'Z')));
        // Each row costs seconds of the memo's own layout of one 10 MB line; the command-line test takes the rest.
        QTest::newRow("public, parts too long") << "PublicK" << half + ":" + half << "Public key has incorrect length";
        QTest::newRow("private, undecodable")
            << "PrivateK" << QString(tenMegabytes / 2, '!') + ":" + half << "Private key not valid";
    }
    void keyTextsOfTenMegabytesAreRefused()
    {
        QFETCH(QString, memo);
        QFETCH(QString, key);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        TRSAForm form;
        Memo(form, "From1")->setPlainText("plain");
        Memo(form, "To1")->setPlainText("cipher");
        Memo(form, memo.toLatin1().constData())->setPlainText(key);
        Press(form, memo == "PublicK" ? "N10" : "N11");
        QCOMPARE(dialogs.Messages(), QStringList{message});
        QCOMPARE(Memo(form, "From1")->toPlainText(), QString("plain"));
        QCOMPARE(Memo(form, "To1")->toPlainText(), QString("cipher"));
    }

    // A cipher text one byte longer than whole cipher blocks is refused before any block is decrypted,
    // even when it holds a great many of them; the plain text memo keeps its text.
    void cipherTextsOfWholeBlocksAndOneByteAreRefused_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::newRow("one block") << 1;
        QTest::newRow("two blocks") << 2;
        QTest::newRow("20 000 blocks") << 20000;
    }
    void cipherTextsOfWholeBlocksAndOneByteAreRefused()
    {
        QFETCH(int, blocks);
        ScriptedDialogs dialogs;
        TRSAForm form;
        Memo(form, "PrivateK")->setPlainText(m_privateKey);
        Memo(form, "From1")->setPlainText("kept");
        // The modulus, before the colon, is as long as one cipher block.
        const std::size_t blockBytes = DecodeBase64(m_privateKey.section(':', 0, 0).toStdString()).size();
        const std::string cipher = EncodeBase64(std::string(blockBytes * static_cast<std::size_t>(blocks) + 1, '\x01'));
        Memo(form, "To1")->setPlainText(QString::fromLatin1(cipher));
        Press(form, "N11");
        QCOMPARE(dialogs.Messages(), QStringList{"String has incorrect length"});
        QCOMPARE(Memo(form, "From1")->toPlainText(), QString("kept"));
    }
};

VX_GUI_TEST(tst_HostileInput);
#include "tst_HostileInput.moc"
