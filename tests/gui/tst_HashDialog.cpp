// The hashing window: its list and digests, the file button, the keys, opening and closing through
// RunHashDialog, and the main window's "Хешування". Expected digests come from Python's hashlib and zlib.
#include "gui/HashDialog.h"
#include "gui/RunHashDialog.h"
#include "gui/TIndex.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

const QString kTextMd2 = "f7b41e4a3a0e43d7f94c8882af31db76"; // MD2 of "Текст" in Windows-1251
const QString kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";
const QString kAbcSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";

QPlainTextEdit* TextBox(QWidget& form)
{
    return Control<QPlainTextEdit>(form, "TextBox102");
}
QString Result(QWidget& form)
{
    return Control<QPlainTextEdit>(form, "ResultBox107")->toPlainText();
}
QComboBox* TypeList(QWidget& form)
{
    return Control<QComboBox>(form, "TypeList101");
}
void ChooseType(QWidget& form, const QString& label)
{
    QComboBox* list = TypeList(form);
    const int position = list->findText(label);
    if (position < 0)
        FailAt(QStringLiteral("the type list has no \"%1\"").arg(label), std::source_location::current());
    list->setCurrentIndex(position);
}
// QTest::keyClicks takes Latin-1 only; this types any character, as a keyboard layout would.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
void ClickFileButton(QWidget& form)
{
    QTest::mouseClick(Control<QPushButton>(form, "FileButton105"), Qt::LeftButton);
}

QList<THashDialog*> OpenHashDialogs()
{
    QList<THashDialog*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<THashDialog*>(w); dialog && dialog->isVisible())
            open << dialog;
    return open;
}

// Runs Open, which returns only when the hashing window closes, and While on that window as soon as it shows.
void WhileOpen(const std::function<void()>& Open, const std::function<void(THashDialog&)>& While)
{
    QTimer poll; // a local timer: it cannot fire after the caller has returned
    bool seen = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QList<THashDialog*> open = OpenHashDialogs();
        if (open.isEmpty())
            return; // not open yet: look again at the next tick
        poll.stop();
        seen = true;
        While(*open.first());
    });
    poll.start(10);
    Open();
    QVERIFY(seen);
}

} // namespace

class tst_HashDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void opensWithTextMd2AndTheListInItsOrder()
    {
        THashDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Алгоритми отримання хешу"));
        QVERIFY(dialog.windowFlags() & Qt::Tool);
        QCOMPARE(TextBox(dialog)->toPlainText(), QString("Текст"));
        QCOMPARE(TypeList(dialog)->currentText(), QString("MD2"));
        QCOMPARE(Result(dialog), kTextMd2);
        QStringList labels;
        for (int i = 0; i < TypeList(dialog)->count(); ++i)
            labels << TypeList(dialog)->itemText(i);
        QCOMPARE(labels,
                 QStringList({"MD2",      "MD4",      "MD5",        "SHA1",       "SHA256",   "SHA384", "SHA512",
                              "HAVAL128", "HAVAL160", "HAVAL192",   "HAVAl224",   "HAVAL256", "GOST",   "TIGER128",
                              "TIGER160", "TIGER192", "RIPE-MD128", "RIPE-MD160", "CRC32",    "CRC32b", "Adler32"}));
    }

    // Typed as the user types, Enter included; the list positions are spread over the table.
    void typedTextIsHashedAsWindows1251WithCrLf_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("MD2, cleared") << "MD2" << QStringList{""} << "8350e5a3e24c153df2275c9f80692773";
        QTest::newRow("MD5, abc") << "MD5" << QStringList{"abc"} << kAbcMd5;
        QTest::newRow("MD5, a CR LF b") << "MD5" << QStringList{"a", "b"} << "65d5f03c46e62e3f2babbe712d2ce464";
        QTest::newRow("MD5, Cyrillic") << "MD5" << QStringList{"Текст"} << "9060504455dbad1cf8d0a2a22de3be29";
        QTest::newRow("SHA1, abc") << "SHA1" << QStringList{"abc"} << kAbcSha1;
        QTest::newRow("SHA512, abc") << "SHA512" << QStringList{"abc"}
                                     << "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                        "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f";
        // zlib's CRC-32 written least significant byte first, as the library writes its CRCs
        QTest::newRow("CRC32b, abc") << "CRC32b" << QStringList{"abc"} << "c2412435";
        QTest::newRow("Adler32, abc") << "Adler32" << QStringList{"abc"} << "024d0127";
    }
    void typedTextIsHashedAsWindows1251WithCrLf()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        THashDialog dialog;
        ChooseType(dialog, type);
        TextBox(dialog)->selectAll();
        QTest::keyClick(TextBox(dialog), Qt::Key_Delete);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(TextBox(dialog), Qt::Key_Return);
            Type(TextBox(dialog), lines[i]);
        }
        QCOMPARE(Result(dialog), expected);
    }

    void aCharacterWithoutAWindows1251ByteIsReportedInTheResultBox()
    {
        THashDialog dialog;
        TextBox(dialog)->setPlainText("a中");
        QCOMPARE(Result(dialog), QString("Error: The character '中' (U+4E2D) has no Windows-1251 code"));
    }

    void anEntryPastTheTableIsAnUnknownType()
    {
        THashDialog dialog;
        TypeList(dialog)->addItem("extra");
        TypeList(dialog)->setCurrentIndex(21);
        QCOMPARE(Result(dialog), QString("Error: Unknown hash type"));
    }

    void theFileButtonHashesTheChosenFile()
    {
        ScriptedDialogs dialogs;
        THashDialog dialog;
        ChooseType(dialog, "MD5");
        const QString path = WriteFile("abc.bin", "abc");
        dialogs.SetNextFileName(path);
        ClickFileButton(dialog);
        QCOMPARE(Result(dialog), kAbcMd5);
        QCOMPARE(dialogs.FileDialogs().size(), 1);
        QCOMPARE(dialogs.FileDialogs().last().Filter, QString("Any file (*)"));
        QCOMPARE(dialogs.FileDialogs().last().Title, QString());

        dialogs.SetNextFileName(QString()); // cancelled: the file's digest stays, and so does the name
        ClickFileButton(dialog);
        QCOMPARE(Result(dialog), kAbcMd5);
        QCOMPARE(dialogs.FileDialogs().last().FileName, path);
    }

    void aFileThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.bin";
        QTest::newRow("a directory") << ".";
    }
    void aFileThatCannotBeOpenedIsReported()
    {
        QFETCH(QString, name);
        ScriptedDialogs dialogs;
        THashDialog dialog;
        dialogs.SetNextFileName(m_dir.filePath(name));
        ClickFileButton(dialog);
        QCOMPARE(Result(dialog), QString("Error: Could not open file"));
    }

    // After a file's digest, each of these shows the text's digest again; typing into the list's
    // own field does not.
    void theTextDigestComesBackAfterAFileDigest_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        QTest::newRow("focus enters the text box") << "focus in"
                                                   << "9060504455dbad1cf8d0a2a22de3be29";
        QTest::newRow("focus leaves the text box") << "focus out"
                                                   << "9060504455dbad1cf8d0a2a22de3be29";
        QTest::newRow("another type is chosen") << "choose SHA1"
                                                << "eaa81a2f34699d11ab9da43ff054bf19887c8be9";
        QTest::newRow("typing into the list's field") << "type into list" << kAbcMd5;
    }
    void theTextDigestComesBackAfterAFileDigest()
    {
        QFETCH(QString, action);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        THashDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(!QApplication::focusWidget() || QApplication::focusWidget() == &dialog); // no control has it yet
        ChooseType(dialog, "MD5");
        if (action == "focus out") {
            TextBox(dialog)->setFocus();
            QVERIFY(TextBox(dialog)->hasFocus());
        }
        dialogs.SetNextFileName(WriteFile("abc.bin", "abc"));
        Control<QPushButton>(dialog, "FileButton105")->click(); // leaves the focus where it was
        QCOMPARE(Result(dialog), kAbcMd5);

        if (action == "focus in")
            QTest::mouseClick(TextBox(dialog)->viewport(), Qt::LeftButton);
        else if (action == "focus out")
            TypeList(dialog)->setFocus();
        else if (action == "choose SHA1")
            ChooseType(dialog, "SHA1");
        else
            QTest::keyClicks(TypeList(dialog)->lineEdit(), "SHA1");
        QCOMPARE(Result(dialog), expected);
        QCOMPARE(TypeList(dialog)->itemText(TypeList(dialog)->currentIndex()),
                 QString(action == "choose SHA1" ? "SHA1" : "MD5"));
    }

    // The keyboard works here as in the other windows: Tab leaves the text box without typing a tab,
    // Enter presses the focused button, Esc closes the window.
    void keysMoveTheFocusPressAndClose()
    {
        ScriptedDialogs dialogs;
        THashDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QPlainTextEdit* text = TextBox(dialog);
        text->setFocus();
        text->clear();
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(text->toPlainText(), QString());
        QCOMPARE(dialog.focusWidget(), Control(dialog, "ResultBox107"));

        auto* button = Control<QPushButton>(dialog, "FileButton105");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(dialogs.FileDialogs().size(), 1);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(button, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // While a file is read, events are processed: the windows repaint, and the commands that
    // arrive meanwhile change nothing.
    void commandsWaitWhileAFileIsHashed()
    {
        ScriptedDialogs dialogs;
        THashDialog dialog;
        ChooseType(dialog, "MD5");
        const QString textDigest = Result(dialog);
        dialogs.SetNextFileName(WriteFile("abc.bin", "abc"));
        bool ranDuringHashing = false;
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                ranDuringHashing = true;
                QVERIFY(QGuiApplication::overrideCursor() &&
                        QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
                QTest::keyClicks(TextBox(dialog), "x");
                QTest::keyClick(TypeList(dialog), Qt::Key_Down);
                dialogs.SetNextFileName(WriteFile("x.bin", "x"));
                ClickFileButton(dialog);
                QCOMPARE(Result(dialog), textDigest);
            },
            Qt::QueuedConnection);
        ClickFileButton(dialog);
        QVERIFY(ranDuringHashing);
        QCOMPARE(Result(dialog), kAbcMd5);
        QCOMPARE(TypeList(dialog)->currentText(), QString("MD5"));
        QCOMPARE(dialogs.FileDialogs().size(), 1);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void closingReturnsAndReopeningStartsAgainButForTheFileName()
    {
        ScriptedDialogs dialogs;
        const QString path = WriteFile("abc.bin", "abc");
        WhileOpen(RunHashDialog, [&](THashDialog& dialog) {
            TextBox(dialog)->setPlainText("abc");
            ChooseType(dialog, "MD5");
            dialogs.SetNextFileName(path);
            ClickFileButton(dialog);
            dialog.close();
        });
        QVERIFY(OpenHashDialogs().isEmpty());
        WhileOpen(RunHashDialog, [&](THashDialog& dialog) {
            QCOMPARE(TextBox(dialog)->toPlainText(), QString("Текст"));
            QCOMPARE(TypeList(dialog)->currentText(), QString("MD2"));
            QCOMPARE(Result(dialog), kTextMd2);
            ClickFileButton(dialog); // cancelled
            QCOMPARE(dialogs.FileDialogs().last().FileName, path);
            dialog.close();
        });
    }

    void aFailedSelfTestIsReportedAndEndsTheProgram()
    {
        ScriptedDialogs dialogs;
        int ends = 0;
        SetHashSelfTest([] { return 6; });
        SetEndProgram([&] { ++ends; });
        RunHashDialog();
        SetHashSelfTest({});
        SetEndProgram({});
        QCOMPARE(dialogs.Messages(), QStringList{"Помилка в бібліотеці: Hash test failed"});
        QCOMPARE(ends, 1);
        QVERIFY(OpenHashDialogs().isEmpty());
    }

    void theMainWindowStaysUsableAndASecondPressRaisesTheOpenWindow()
    {
        ScriptedDialogs dialogs;
        TIndex index;
        index.show();
        QVERIFY(QTest::qWaitForWindowExposed(&index));
        auto* button2 = Control<QPushButton>(index, "Button2");
        WhileOpen([&] { QTest::mouseClick(button2, Qt::LeftButton); },
                  [&](THashDialog& dialog) {
                      QVERIFY(index.isEnabled());
                      index.activateWindow();
                      QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&index));
                      QTest::mouseClick(button2, Qt::LeftButton);
                      QCOMPARE(OpenHashDialogs().size(), 1);
                      QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
                      dialog.close();
                  });
        QVERIFY(OpenHashDialogs().isEmpty());
        QVERIFY(dialogs.Messages().isEmpty());
    }
};

QTEST_MAIN(tst_HashDialog)
#include "tst_HashDialog.moc"
