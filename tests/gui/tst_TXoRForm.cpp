// The "XoR" window: its enabling rule, the checks before the copy and their messages, the dialogs,
// "Очистити", and files that come back on a second run.
#include "gui/TXoRForm.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <unistd.h>

namespace {

// The action controls that are enabled: "Button1 N7", one of them, or "".
QString Enabled(QWidget& form)
{
    return EnabledOf(form, {"Button1", "N7"});
}

} // namespace

class tst_TXoRForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A window with its source, destination and key filled in, which enables the action.
    static std::unique_ptr<TXoRForm> Filled(const QString& from, const QString& to, const QString& key = "7")
    {
        auto form = std::make_unique<TXoRForm>();
        Edit(*form, "from1")->setText(from);
        Edit(*form, "to1")->setText(to);
        Edit(*form, "keyword")->setText(key);
        return form;
    }

    static void AddActionRows()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("Button1") << "Button1";
        QTest::newRow("N7") << "N7";
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void startsWithTheActionDisabledUntilAnEditChanges()
    {
        TXoRForm form;
        QCOMPARE(form.windowTitle(), QString("XoR"));
        QCOMPARE(Control(form, "Client")->size(), QSize(402, 117));
        QVERIFY(form.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(form.maximumSize() != form.minimumSize());
        QCOMPARE(Edit(form, "keyword")->text(), QString("7"));
        QCOMPARE(Enabled(form), QString());
        QTest::keyClick(Edit(form, "from1"), Qt::Key_A);
        QCOMPARE(Enabled(form), QString());
        QTest::keyClick(Edit(form, "to1"), Qt::Key_B);
        QCOMPARE(Enabled(form), QString("Button1 N7"));
    }

    void emptyingAnyEditDisablesBoth_data()
    {
        QTest::addColumn<QString>("edit");
        for (const char* edit : {"from1", "to1", "keyword"})
            QTest::newRow(edit) << edit;
    }
    void emptyingAnyEditDisablesBoth()
    {
        QFETCH(QString, edit);
        auto form = Filled("a", "b");
        QCOMPARE(Enabled(*form), QString("Button1 N7"));
        Edit(*form, qPrintable(edit))->clear();
        QCOMPARE(Enabled(*form), QString());
    }

    void theMenusHoldTheirItemsInOrder()
    {
        TXoRForm form;
        QCOMPARE(MenuLines(form), QStringList({"Файл: Початковий | Кінцевий | - | Вихід",
                                               "Дії: Зашифрувати/Розшифрувати | - | Очистити"}));
    }

    // Both controls refuse with the window's texts, before any file is created or emptied.
    void refusalsComeBeforeAnyFileIsTouched_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        for (const char* control : {"Button1", "N7"}) {
            QTest::addRow("%s same name, no file", control) << control << "nowhere"
                                                            << "nowhere"
                                                            << "Файли не можуть співпадати";
            QTest::addRow("%s missing source", control) << control << "missing"
                                                        << "out"
                                                        << "Файл не знайдено!";
            QTest::addRow("%s directory", control) << control << "dir"
                                                   << "out"
                                                   << "Файл не знайдено!";
            QTest::addRow("%s same name", control) << control << "source"
                                                   << "source"
                                                   << "Файли не можуть співпадати";
            QTest::addRow("%s link", control) << control << "source"
                                              << "link"
                                              << "Файли не можуть співпадати";
            QTest::addRow("%s hard link", control) << control << "source"
                                                   << "hard"
                                                   << "Файли не можуть співпадати";
            QTest::addRow("%s dot-dot", control) << control << "source"
                                                 << "dir/../source"
                                                 << "Файли не можуть співпадати";
        }
    }
    void refusalsComeBeforeAnyFileIsTouched()
    {
        QFETCH(QString, control);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        const QTemporaryDir dir(m_dir.filePath("refusedXXXXXX"));
        WriteFile(dir.filePath("source"), "precious");
        QVERIFY(QDir(dir.path()).mkdir("dir"));
        QVERIFY(QFile::link(dir.filePath("source"), dir.filePath("link")));
        QCOMPARE(::link(QFile::encodeName(dir.filePath("source")).constData(),
                        QFile::encodeName(dir.filePath("hard")).constData()),
                 0);
        ScriptedDialogs dialogs;
        auto form = Filled(dir.filePath(from), dir.filePath(to));
        Press(*form, qPrintable(control));
        QCOMPARE(dialogs.Messages(), QStringList{message});
        QCOMPARE(FileBytes(dir.filePath("source")), QByteArray("precious"));
        QVERIFY(!QFile::exists(dir.filePath("out")));
    }

    // A relative name that reaches the source is refused too, however the texts differ.
    void aRelativeNameOfTheSourceIsRefused()
    {
        WriteFile(Path("relative"), "precious");
        ScriptedDialogs dialogs;
        auto form = Filled(Path("relative"), QDir::current().relativeFilePath(Path("relative")));
        Press(*form, "Button1");
        QCOMPARE(dialogs.Messages(), QStringList{"Файли не можуть співпадати"});
        QCOMPARE(FileBytes(Path("relative")), QByteArray("precious"));
    }

    void filesComeBackOnASecondRun_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("4096") << 4096;
        QTest::newRow("1 000 001") << 1000001;
    }
    void filesComeBackOnASecondRun()
    {
        QFETCH(int, length);
        QByteArray plain(length, '\0'), inverted(length, '\0');
        for (int i = 0; i < length; ++i) {
            plain[i] = static_cast<char>(i * 131 + i / 509);
            inverted[i] = static_cast<char>(~plain[i]);
        }
        WriteFile(Path("plain"), plain);
        ScriptedDialogs dialogs;
        auto form = Filled(Path("plain"), Path("inverted"), "-1");
        Press(*form, "Button1");
        QCOMPARE(FileBytes(Path("inverted")), inverted);
        Edit(*form, "from1")->setText(Path("inverted"));
        Edit(*form, "to1")->setText(Path("back"));
        Edit(*form, "keyword")->setText("$FF");
        Press(*form, "N7");
        QCOMPARE(FileBytes(Path("back")), plain);
        QCOMPARE(dialogs.Messages(), QStringList({"Готово!", "Готово!"}));
    }

    // The key is converted at the first byte, after both files are open: an empty source never converts
    // it and gives an empty destination; a refused key leaves the destination as it was, with no "Готово!".
    void anInvalidKeyLeavesTheDestinationAndNoDone_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QByteArray>("destination");
        QTest::newRow("bytes") << QByteArray("some bytes") << QStringList{"'12 ' is not a valid integer value"}
                               << QByteArray("former content");
        QTest::newRow("empty") << QByteArray() << QStringList{"Готово!"} << QByteArray();
    }
    void anInvalidKeyLeavesTheDestinationAndNoDone()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, messages);
        QFETCH(QByteArray, destination);
        WriteFile(Path("keyed"), source);
        WriteFile(Path("keyed.out"), "former content");
        ScriptedDialogs dialogs;
        auto form = Filled(Path("keyed"), Path("keyed.out"), "12 ");
        Press(*form, "Button1");
        QCOMPARE(dialogs.Messages(), messages);
        QCOMPARE(FileBytes(Path("keyed.out")), destination);
    }

    void aFailedWriteIsShownWithoutDone()
    {
        WriteFile(Path("plain"), "some bytes");
        ScriptedDialogs dialogs;
        auto form = Filled(Path("plain"), "/dev/full");
        Press(*form, "Button1");
        QCOMPARE(dialogs.Messages(), QStringList{"Cannot write file \"/dev/full\": No space left on device"});
    }

    void cancelledDialogsLeaveTheEdits_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* control : {"Button3", "Button4", "N3", "N4"})
            QTest::newRow(control) << control;
    }
    void cancelledDialogsLeaveTheEdits()
    {
        QFETCH(QString, control);
        ScriptedDialogs dialogs;
        auto form = Filled("from", "to");
        Press(*form, qPrintable(control));
        QCOMPARE(dialogs.Messages(), QStringList{"Ви не вибрали файл!"});
        QCOMPARE(Edit(*form, "from1")->text(), QString("from"));
        QCOMPARE(Edit(*form, "to1")->text(), QString("to"));
    }

    // Each dialog proposes the name last chosen in it; a cancel keeps that name.
    void dialogsFillTheirEditsAndProposeTheLastChoice()
    {
        ScriptedDialogs dialogs;
        TXoRForm form;
        dialogs.SetNextFileName("/data/source.bin");
        Press(form, "Button3");
        dialogs.SetNextFileName("/data/secret.txt");
        Press(form, "N4");
        QCOMPARE(Edit(form, "from1")->text(), QString("/data/source.bin"));
        QCOMPARE(Edit(form, "to1")->text(), QString("/data/secret.txt"));
        dialogs.SetNextFileName("");
        Press(form, "N3");
        Press(form, "Button4");
        QCOMPARE(dialogs.Messages(), QStringList({"Ви не вибрали файл!", "Ви не вибрали файл!"}));

        const QList<TFileDialogOptions>& shown = dialogs.FileDialogs();
        QCOMPARE(shown.size(), 4);
        const TFileDialogOptions open = shown[0], save = shown[1];
        QCOMPARE(open.FileName, QString());
        QCOMPARE(open.Filter, QString());
        QCOMPARE(save.FileName, QString("1"));
        QCOMPARE(save.DefaultExt, QString("txt"));
        QCOMPARE(save.Filter, QString("Блокнот (*.txt);;Все файлы (*)"));
        QCOMPARE(shown[2].FileName, QString("/data/source.bin"));
        QCOMPARE(shown[3].FileName, QString("/data/secret.txt"));
    }

    void clearEmptiesTheFileNamesAndKeepsTheKey()
    {
        auto form = Filled("a", "b", "42");
        Press(*form, "N10");
        QCOMPARE(Edit(*form, "from1")->text(), QString());
        QCOMPARE(Edit(*form, "to1")->text(), QString());
        QCOMPARE(Edit(*form, "keyword")->text(), QString("42"));
        QCOMPARE(Enabled(*form), QString());
    }

    void exitClosesTheWindow()
    {
        TXoRForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Press(form, "N6");
        QVERIFY(!form.isVisible());
    }

    // A press that arrives while a file is copied (while the window waits for its job) is ignored.
    void aSecondPressDuringTheCopyIsIgnored()
    {
        WriteFile(Path("busy"), QByteArray(1 << 20, 'b'));
        auto form = Filled(Path("busy"), Path("busy.out"));
        ScriptedDialogs dialogs;
        bool pressedDuringCopy = false, busyCursor = false;
        QTimer::singleShot(0, form.get(), [&] {
            pressedDuringCopy = true;
            busyCursor = QGuiApplication::overrideCursor() != nullptr;
            Press(*form, "Button1");
        });
        Press(*form, "N7");
        QVERIFY(pressedDuringCopy);
        QVERIFY(busyCursor);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(dialogs.Messages(), QStringList{"Готово!"});
    }
};

VX_GUI_TEST(tst_TXoRForm);
#include "tst_TXoRForm.moc"
