// The hashing window: its list and digests, the file button, the keys, the result box's menu with the
// table of every type's digest and the comparison with the clipboard, opening and closing through
// RunHashDialog, and the main window's "Хешування". Expected digests come from Python's hashlib and
// zlib, coreutils and the Tiger authors' published vectors.
#include "gui/AllHashesDialog.h"
#include "gui/HashDialog.h"
#include "gui/RunHashDialog.h"
#include "gui/TIndex.h"
#include "hash/CryptoAPI.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

const QString kTextMd2 = "f7b41e4a3a0e43d7f94c8882af31db76"; // MD2 of "Текст" in Windows-1251
// Digests of "abc", reused by the typing, file, table and comparison tests.
const QString kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";
const QString kAbcSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
// Tiger of "abc" as its authors (and rhash) print it: each 64-bit word least significant byte first.
const QString kAbcTigerAsPublished = "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93";
const QString kMessageDigestMd5 = "f96b697d7cb7938d525a2f31aaf161d0"; // of the file content "message digest"

// These helpers reach the window's controls through Control by object name. The names must match
// the form's, or every test using them fails.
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
    // findText gives -1 for a label the list lacks. That case is reported with the label's text
    // rather than choosing an entry.
    QComboBox* list = TypeList(form);
    const int position = list->findText(label);
    if (position < 0)
        FailAt(QStringLiteral("the type list has no \"%1\"").arg(label), std::source_location::current());
    list->setCurrentIndex(position);
}
void ClickFileButton(QWidget& form)
{
    // A real mouse click, so the file dialog opens as it does for the user and ScriptedDialogs
    // answers it.
    QTest::mouseClick(Control<QPushButton>(form, "FileButton105"), Qt::LeftButton);
}

// Opens the table of every type's digest from the window's menu item, and returns it; null when none opened.
TAllHashesDialog* OpenAllDigests(THashDialog& dialog)
{
    // Children that existed before the press are remembered. Only a table that is new and visible
    // after it counts as opened by this press. A press that opens nothing, as after a file error,
    // returns null.
    const QList<TAllHashesDialog*> before = dialog.findChildren<TAllHashesDialog*>();
    Press(dialog, "AllDigestsItem");
    for (TAllHashesDialog* table : dialog.findChildren<TAllHashesDialog*>())
        if (!before.contains(table) && table->isVisible())
            return table;
    return nullptr;
}
QTableWidget* Table(TAllHashesDialog& table)
{
    return Control<QTableWidget>(table, "DigestTable");
}
// The table's row of Label: its digest.
QString DigestOf(TAllHashesDialog& table, const QString& label)
{
    // Column 0 holds the type's label and column 1 its digest. A missing row yields a marker
    // string, so QCOMPARE prints which label was absent.
    QTableWidget* rows = Table(table);
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->item(row, 0)->text() == label)
            return rows->item(row, 1)->text();
    return "<no row " + label + ">";
}
// The labels of the rows the paste box marks.
QStringList MarkedRows(TAllHashesDialog& table)
{
    QStringList marked;
    QTableWidget* rows = Table(table);
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->item(row, 0)->background().style() != Qt::NoBrush)
            marked << rows->item(row, 0)->text();
    return marked;
}
// What the comparison with the clipboard says when the clipboard holds Clipboard.
QString CompareWith(THashDialog& dialog, ScriptedDialogs& dialogs, const QString& Clipboard)
{
    // Set before the press, because the comparison reads the clipboard when the item is triggered.
    QApplication::clipboard()->setText(Clipboard);
    // Counting messages before and after confirms that exactly one box was shown. Anything else
    // returns a marker string that every expected message rejects.
    const qsizetype before = dialogs.Messages().size();
    Press(dialog, "CompareClipboardItem");
    if (dialogs.Messages().size() != before + 1)
        return "<not one message>";
    return dialogs.LastMessage();
}

// Opens the result box's context menu as a right click does, and runs Use on it while it shows.
void WithResultBoxMenu(THashDialog& dialog, const std::function<void(QMenu&)>& Use)
{
    auto* box = Control<QPlainTextEdit>(dialog, "ResultBox107");
    QTimer poll; // the menu runs its own loop: use it once it shows
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The context menu runs its own event loop, so it is found here as the active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        Use(*menu);
        // Closing the menu ends its loop, which lets sendEvent return.
        menu->close();
    });
    poll.start(10);
    // The event goes to the viewport, where a QPlainTextEdit receives mouse-driven events. It is
    // aimed at the viewport's centre with the matching screen position.
    const QPoint middle = box->viewport()->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, middle, box->viewport()->mapToGlobal(middle));
    // sendEvent is synchronous, so the menu, and Use on it, run before this returns.
    QApplication::sendEvent(box->viewport(), &click);
}

QList<THashDialog*> OpenHashDialogs()
{
    // Only visible top-level THashDialog windows count. One that has closed but still exists is
    // skipped.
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
        // The first visible window is used. The callers expect at most one.
        While(*open.first());
    });
    poll.start(10);
    Open();
    // False when Open returned without the window ever showing, so While never ran.
    QVERIFY(seen);
}

} // namespace

class tst_HashDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A failed or short write ends the run with qFatal, because each caller relies on the file's
    // exact bytes.
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Every file the tests write lives in this directory, so an invalid one is caught once, before
    // any test runs.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void opensWithTextMd2AndTheListInItsOrder()
    {
        THashDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Алгоритми отримання хешу"));
        // Opens as a tool window.
        QVERIFY(dialog.windowFlags() & Qt::Tool);
        QCOMPARE(TextBox(dialog)->toPlainText(), QString("Текст"));
        QCOMPARE(TypeList(dialog)->currentText(), QString("MD2"));
        QCOMPARE(Result(dialog), kTextMd2);
        QStringList labels;
        for (int i = 0; i < TypeList(dialog)->count(); ++i)
            labels << TypeList(dialog)->itemText(i);
        // Compared exactly, spelling of each label included. The table test below expects the same
        // 21 labels in the same order.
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
        // Select-all and Delete leave no text at all, so this row's value is MD2 of zero bytes.
        QTest::newRow("MD2, cleared") << "MD2" << QStringList{""} << "8350e5a3e24c153df2275c9f80692773";
        QTest::newRow("MD5, abc") << "MD5" << QStringList{"abc"} << kAbcMd5;
        // Return between the two lines puts CR LF between "a" and "b", so the digest is of four
        // bytes, not three.
        QTest::newRow("MD5, a CR LF b") << "MD5" << QStringList{"a", "b"} << "65d5f03c46e62e3f2babbe712d2ce464";
        // The Cyrillic word is hashed as its Windows-1251 bytes, so this digest differs from the
        // digest of its UTF-8 form.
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
        // Clears the default "Текст" by keystrokes, so the result box follows typed input just as
        // it does for the user.
        TextBox(dialog)->selectAll();
        QTest::keyClick(TextBox(dialog), Qt::Key_Delete);
        // Return goes between lines, never after the last, so n lines give n − 1 breaks.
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
        // The first character with no Windows-1251 byte is named with its code point in place of
        // any digest.
        QCOMPARE(Result(dialog), QString("Error: The character '中' (U+4E2D) has no Windows-1251 code"));
    }

    void anEntryPastTheTableIsAnUnknownType()
    {
        THashDialog dialog;
        // The list has 21 entries, indices 0 to 20. An added entry at index 21 has no algorithm
        // behind it.
        TypeList(dialog)->addItem("extra");
        TypeList(dialog)->setCurrentIndex(21);
        QCOMPARE(Result(dialog), QString("Error: Unknown hash type"));
    }

    void theFileButtonHashesTheChosenFile()
    {
        // ScriptedDialogs answers the file dialog with the name given to SetNextFileName. It
        // records each dialog shown, with its filter, title and file name.
        ScriptedDialogs dialogs;
        THashDialog dialog;
        ChooseType(dialog, "MD5");
        const QString path = WriteFile("abc.bin", "abc");
        dialogs.SetNextFileName(path);
        ClickFileButton(dialog);
        QCOMPARE(Result(dialog), kAbcMd5);
        QCOMPARE(dialogs.FileDialogs().size(), 1);
        QCOMPARE(dialogs.FileDialogs().last().Filter, QString("Any file (*)"));
        // The file dialog is shown with an empty title.
        QCOMPARE(dialogs.FileDialogs().last().Title, QString());

        dialogs.SetNextFileName(QString()); // cancelled: the file's digest stays, and so does the name
        ClickFileButton(dialog);
        QCOMPARE(Result(dialog), kAbcMd5);
        // The cancelled dialog's record holds the earlier path, so the dialog opens on the last
        // file chosen.
        QCOMPARE(dialogs.FileDialogs().last().FileName, path);
    }

    void aFileThatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.bin";
        // "." is the temporary directory itself. A directory gives the same error as a missing
        // file.
        QTest::newRow("a directory") << ".";
    }
    void aFileThatCannotBeOpenedIsReported()
    {
        QFETCH(QString, name);
        ScriptedDialogs dialogs;
        THashDialog dialog;
        // Neither path can be opened as a file to hash.
        dialogs.SetNextFileName(m_dir.filePath(name));
        ClickFileButton(dialog);
        QCOMPARE(Result(dialog), QString("Error: Could not open file"));
    }

    // Right-clicking the result box shows Qt's own entries, then the window's; the tooltip
    // tells where they are.
    void theResultBoxMenuOffersEveryDigestAndTheComparison()
    {
        THashDialog dialog;
        dialog.show();
        // The context menu is opened on an exposed window, as a right click would be.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* box = Control<QPlainTextEdit>(dialog, "ResultBox107");
        QStringList items;
        WithResultBoxMenu(dialog, [&](QMenu& menu) {
            for (const QAction* item : menu.actions())
                items << (item->isSeparator() ? QString("-") : item->objectName() + ": " + item->text());
        });
        QVERIFY2(items.size() > 5, qPrintable(items.join(" | ")));
        // The standard edit entries come first, led by edit-copy.
        QVERIFY2(items.first().startsWith("edit-copy: "), qPrintable(items.first()));
        // The last five items are a separator and the window's four entries, in this order.
        QCOMPARE(items.mid(items.size() - 5),
                 QStringList({"-", "AllDigestsItem: Усі алгоритми…", "CompareClipboardItem: Порівняти з буфером обміну",
                              "CheckListItem: Перевірити список контрольних сум…",
                              "WriteChecksumListItem: Створити список контрольних сум…"}));
        // The tooltip must mention each of the four entries.
        QVERIFY(box->toolTip().contains("Усі алгоритми…") && box->toolTip().contains("Порівняти з буфером обміну") &&
                box->toolTip().contains("Перевірити список контрольних сум…") &&
                box->toolTip().contains("Створити список контрольних сум…"));
    }

    // "Копіювати" copies the whole box when nothing is selected, and the selection when something is.
    void copyTakesTheWholeDigestWhenNothingIsSelected_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("copied");
        // `selected` is how many characters are selected from the start of the digest. 0 leaves
        // the selection empty.
        QTest::newRow("nothing selected") << 0 << kAbcMd5;
        QTest::newRow("the first four digits") << 4 << kAbcMd5.left(4);
    }
    void copyTakesTheWholeDigestWhenNothingIsSelected()
    {
        QFETCH(int, selected);
        QFETCH(QString, copied);
        THashDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ChooseType(dialog, "MD5");
        // Setting the text recomputes the result box, here to MD5 of "abc".
        TextBox(dialog)->setPlainText("abc");
        auto* box = Control<QPlainTextEdit>(dialog, "ResultBox107");
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(0);
        // The anchor stays at 0 and the position moves to `selected`. With 0 the cursor has no
        // selection.
        cursor.setPosition(selected, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        // A known value beforehand, so a copy that writes nothing fails the comparison.
        QApplication::clipboard()->setText("before");
        bool enabled = false;
        WithResultBoxMenu(dialog, [&](QMenu& menu) {
            for (QAction* item : menu.actions())
                if (item->objectName() == "edit-copy" && item->isEnabled()) {
                    enabled = true;
                    item->trigger();
                }
        });
        QVERIFY(enabled);
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    // After a file's digest, or its error, the caption names the file; the text's digest brings the
    // form's caption back. The controls keep their places.
    void theCaptionNamesTheFileTheResultBoxSpeaksOf_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("chosen") << "file button"
                                << "abc.bin" << kAbcMd5;
        QTest::newRow("dropped") << "drop"
                                 << "abc.bin" << kAbcMd5;
        QTest::newRow("a name with a blank, Cyrillic, no dot") << "file button"
                                                               << "мій файл" << kAbcMd5;
        QTest::newRow("could not be opened") << "file button"
                                             << "missing.bin"
                                             << "Error: Could not open file";
    }
    void theCaptionNamesTheFileTheResultBoxSpeaksOf()
    {
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QString, result);
        ScriptedDialogs dialogs;
        THashDialog dialog;
        ChooseType(dialog, "MD5");
        // Only rows that expect a digest get a file. The "could not be opened" row uses a path
        // that is never written.
        const QString path = result == kAbcMd5 ? WriteFile(name, "abc") : m_dir.filePath(name);
        // Each direct child's geometry is recorded before and compared after, so a longer caption
        // must not move any control.
        QList<QRect> places;
        for (const QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            places << control->geometry();
        if (how == "drop") {
            // The dropped route delivers the file's URL as a drag and drop would.
            QVERIFY(DropOn(&dialog, FileUrls({path})));
        } else {
            dialogs.SetNextFileName(path);
            ClickFileButton(dialog);
        }
        QCOMPARE(Result(dialog), result);
        // The caption adds the bare file name, not the full path, even when the file could not be
        // opened.
        QCOMPARE(dialog.windowTitle(), "Алгоритми отримання хешу — " + name);
        QList<QRect> after;
        for (const QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            after << control->geometry();
        QCOMPARE(after, places);

        dialogs.SetNextFileName(QString()); // a cancelled choice leaves both
        ClickFileButton(dialog);
        QCOMPARE(dialog.windowTitle(), "Алгоритми отримання хешу — " + name);
        ChooseType(dialog, "SHA1"); // the text's digest again
        QCOMPARE(Result(dialog), QString("eaa81a2f34699d11ab9da43ff054bf19887c8be9"));
        // The file's name leaves the caption once the text's digest is back.
        QCOMPARE(dialog.windowTitle(), QString("Алгоритми отримання хешу"));
    }

    // The table is of the file while the result box shows its digest, chosen or dropped, and of the
    // text otherwise; its rows are the list's, in the list's order.
    void theTableHashesWhatTheResultBoxShows_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("isFile");
        QTest::newRow("text") << "text" << false;
        QTest::newRow("file button") << "file button" << true;
        QTest::newRow("dropped file") << "dropped file" << true;
        QTest::newRow("another type after a file") << "type after file" << false;
        QTest::newRow("a file that could not be opened") << "missing file" << false;
    }
    void theTableHashesWhatTheResultBoxShows()
    {
        QFETCH(QString, input);
        QFETCH(bool, isFile);
        ScriptedDialogs dialogs;
        THashDialog dialog;
        // Text rows therefore expect the "abc" digests.
        TextBox(dialog)->setPlainText("abc");
        // Written in every row, text rows included, because the file rows compare against this
        // path.
        const QString file = WriteFile("message.txt", "message digest");
        if (input == "file button" || input == "type after file") {
            dialogs.SetNextFileName(file);
            ClickFileButton(dialog);
        } else if (input == "dropped file") {
            QVERIFY(DropOn(&dialog, FileUrls({file})));
        } else if (input == "missing file") {
            dialogs.SetNextFileName(m_dir.filePath("missing.txt"));
            ClickFileButton(dialog);
        }
        // Choosing another type after a file's digest brings back the text's digest, so the table
        // must be of the text.
        if (input == "type after file")
            ChooseType(dialog, "MD5");
        TAllHashesDialog* table = OpenAllDigests(dialog);
        QVERIFY(table);
        // A text source is named "Текст" whatever the text is. A file source is named by its full
        // path.
        QCOMPARE(Control<QLineEdit>(*table, "SourceName")->text(), isFile ? file : QString("Текст"));
        QCOMPARE(DigestOf(*table, "MD5"), isFile ? kMessageDigestMd5 : kAbcMd5);
        QCOMPARE(DigestOf(*table, "SHA1"), isFile ? "c12252ceda8be8994d5fa0290a47231c1d16aae3" : kAbcSha1);
        QCOMPARE(DigestOf(*table, "CRC32b"), isFile ? "7f9d1520" : "c2412435"); // zlib's, bytes reversed
        QStringList labels;
        for (int row = 0; row < Table(*table)->rowCount(); ++row)
            labels << Table(*table)->item(row, 0)->text();
        QCOMPARE(labels.size(), 21);
        QCOMPARE(labels,
                 QStringList({"MD2",      "MD4",      "MD5",        "SHA1",       "SHA256",   "SHA384", "SHA512",
                              "HAVAL128", "HAVAL160", "HAVAL192",   "HAVAl224",   "HAVAL256", "GOST",   "TIGER128",
                              "TIGER160", "TIGER192", "RIPE-MD128", "RIPE-MD160", "CRC32",    "CRC32b", "Adler32"}));
        // No row shows a message box, not even the missing file. Its error stays in the result
        // box, and the table falls back to the text.
        QCOMPARE(dialogs.Messages(), QStringList());
    }

    // A file gone since its digest was shown is reported, and no table opens.
    void aFileGoneSinceItsDigestIsReported()
    {
        ScriptedDialogs dialogs;
        THashDialog dialog;
        dialogs.SetNextFileName(WriteFile("gone.txt", "abc"));
        ClickFileButton(dialog);
        // Deleted after its digest is shown, so the table's own hashing of the file fails.
        QVERIFY(QFile::remove(m_dir.filePath("gone.txt")));
        QVERIFY(!OpenAllDigests(dialog));
        QCOMPARE(dialogs.Messages(), QStringList{"Error: Could not open file"});
        // Exactly one message, of the Error kind.
        QCOMPARE(dialogs.MessageKinds(), QList<TMessageKind>{TMessageKind::Error});
    }

    // "Копіювати все" writes BSD-tag lines in the list's order: a file's as coreutils write them
    // (a name with a backslash or a line break escaped, the line led by a backslash), the text's
    // without a name.
    void copyAllWritesChecksumLines()
    {
        ScriptedDialogs dialogs;
        THashDialog dialog;
        TextBox(dialog)->setPlainText("abc");
        TAllHashesDialog* table = OpenAllDigests(dialog);
        QVERIFY(table);
        Press(*table, "CopyAllButton");
        // 21 lines, each ending in '\n', split into 22 pieces, the last one empty.
        QStringList lines = QApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 22);
        QCOMPARE(lines.takeLast(), QString()); // every line ends with its break
        // Lines follow the list's order: MD5 at index 2, SHA1 at 3, Adler32 at 20.
        QCOMPARE(lines[2], "MD5 = " + kAbcMd5);
        QCOMPARE(lines[3], "SHA1 = " + kAbcSha1);
        QCOMPARE(lines[20], QString("Adler32 = 024d0127"));

        // A name with a backslash and a line break, so the escaping rules apply.
        const QString file = WriteFile("odd\\name\nhere.txt", "message digest");
        dialogs.SetNextFileName(file);
        ClickFileButton(dialog);
        table = OpenAllDigests(dialog);
        QVERIFY(table);
        Press(*table, "CopyAllButton");
        lines = QApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 22);
        // Backslashes are doubled first and line breaks escaped second. In the other order the
        // backslash of each "\n" would be doubled too.
        const QString escaped = QString(file).replace("\\", "\\\\").replace("\n", "\\n");
        // The leading backslash marks a line whose name is escaped.
        QCOMPARE(lines[2], "\\MD5 (" + escaped + ") = " + kMessageDigestMd5);
        // Each tool's --tag line for the same file must equal one of the copied lines. The tools
        // must be on the PATH.
        for (const char* tool : {"md5sum", "sha1sum", "sha256sum", "sha384sum", "sha512sum"}) {
            QProcess coreutils;
            coreutils.start(tool, {"--tag", file});
            QVERIFY2(coreutils.waitForFinished() && coreutils.exitCode() == 0, tool);
            // chopped(1) drops the tool's trailing newline, since the split lines have none.
            const QString line = QString::fromUtf8(coreutils.readAllStandardOutput()).chopped(1);
            QVERIFY2(lines.contains(line), qPrintable(QString(tool) + " printed " + line));
        }
    }

    // The selected rows' digests, one a line, by Ctrl+C or the table's menu.
    void selectedRowsAreCopied()
    {
        ScriptedDialogs dialogs;
        THashDialog dialog;
        TextBox(dialog)->setPlainText("abc");
        TAllHashesDialog* table = OpenAllDigests(dialog);
        QVERIFY(table);
        // The window must be active for Ctrl+C to reach the focused table.
        QVERIFY(QTest::qWaitForWindowActive(table));
        QTableWidget* rows = Table(*table);
        rows->setFocus();
        rows->selectRow(3); // SHA1, then MD5 above it: the copy keeps the table's order
        // Adds row 2 without clearing row 3's selection.
        rows->selectionModel()->select(rows->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QApplication::clipboard()->clear();
        QTest::keyClick(rows, Qt::Key_C, Qt::ControlModifier);
        // MD5 comes before SHA1 whatever order they were selected in, joined by "\n" with no
        // trailing break.
        QCOMPARE(QApplication::clipboard()->text(), kAbcMd5 + "\n" + kAbcSha1);
        // The copy action is attached to the table under the ActionsContextMenu policy, so the
        // same action also shows on a right click.
        QVERIFY(rows->actions().contains(Control<QAction>(*table, "CopyRowsItem")));
        QCOMPARE(rows->contextMenuPolicy(), Qt::ActionsContextMenu);
    }

    // A pasted digest marks every row whose digest it is, in any letter case, with blanks or colons
    // between bytes, in this library's byte order or in the one other tools print.
    void aPastedDigestMarksTheRowsItMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("verdict");
        const QString match = "Збігається: ";
        const QString otherOrder = " (порядок байтів інших програм)";
        QTest::newRow("upper case, colons")
            << "abc"
            << "90:01:50:98:3C:D2:4F:B0:D6:96:3F:7D:28:E1:7F:72" << QStringList{"MD5"} << match + "MD5";
        QTest::newRow("blanks") << "abc"
                                << " a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d " << QStringList{"SHA1"}
                                << match + "SHA1";
        QTest::newRow("CRC32b as shown") << "abc"
                                         << "c2412435" << QStringList{"CRC32b"} << match + "CRC32b";
        // "c2412435" with its bytes reversed and in upper case. It matches, and the verdict names
        // the other byte order.
        QTest::newRow("CRC32b as zlib prints it")
            << "abc"
            << "352441C2" << QStringList{"CRC32b"} << match + "CRC32b" + otherOrder;
        QTest::newRow("Tiger as published")
            << "abc" << kAbcTigerAsPublished << QStringList{"TIGER192"} << match + "TIGER192" + otherOrder;
        // The first 32 hex digits are the first 128 bits, which match TIGER128 in the published
        // order.
        QTest::newRow("Tiger's first 128 bits as published")
            << "abc" << kAbcTigerAsPublished.left(32) << QStringList{"TIGER128"} << match + "TIGER128" + otherOrder;
        // With empty text, CRC32 and CRC32b both show 00000000. One paste marks both rows, and the
        // verdict lists them together.
        QTest::newRow("two rows at once") << ""
                                          << "00000000" << QStringList{"CRC32", "CRC32b"} << match + "CRC32, CRC32b";
        QTest::newRow("no row") << "abc"
                                << "00112233" << QStringList{} << "Жоден алгоритм не дає такого хешу.";
        // A label and "=" make the paste no digest at all, which is a different verdict from a
        // digest no row has.
        QTest::newRow("no digest") << "abc"
                                   << "MD5 = 9001" << QStringList{}
                                   << "Це не хеш: лише шістнадцяткові цифри, між байтами можна пробіли або двокрапки.";
        // Blanks only: nothing is marked, and the verdict stays empty rather than saying "not a
        // digest".
        QTest::newRow("nothing") << "abc"
                                 << "  " << QStringList{} << "";
    }
    void aPastedDigestMarksTheRowsItMatches()
    {
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        QFETCH(QStringList, marked);
        QFETCH(QString, verdict);
        THashDialog dialog;
        TextBox(dialog)->setPlainText(text);
        TAllHashesDialog* table = OpenAllDigests(dialog);
        QVERIFY(table);
        auto* find = Control<QLineEdit>(*table, "FindBox");
        find->setText(kAbcMd5); // an earlier match is cleared by the next paste
        find->setText(pasted);
        // Only the rows of the second paste may remain marked.
        QCOMPARE(MarkedRows(*table), marked);
        QCOMPARE(Control<QLabel>(*table, "FindVerdict")->text(), verdict);
    }

    // The clipboard against the digest the result box shows, of its type, in either byte order.
    void theClipboardIsComparedWithTheShownDigest_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        // Kinds pass through the data table as int and are cast back in the test function.
        const auto information = static_cast<int>(TMessageKind::Information);
        const auto warning = static_cast<int>(TMessageKind::Warning);
        const QString noDigest = "У буфері обміну немає хешу. Скопіюйте хеш (шістнадцяткові цифри, між байтами можна "
                                 "пробіли або двокрапки) і спробуйте знову.";
        QTest::newRow("same") << "MD5" << kAbcMd5 << "Збігається" << information;
        QTest::newRow("upper case with blanks") << "MD5"
                                                << "90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72\n"
                                                << "Збігається" << information;
        QTest::newRow("another type's digest") << "MD5" << kAbcSha1 << "Не збігається" << warning;
        QTest::newRow("CRC32b as zlib prints it") << "CRC32b"
                                                  << "35:24:41:c2"
                                                  << "Збігається (у порядку байтів інших програм)" << information;
        QTest::newRow("Tiger as published")
            << "TIGER192" << kAbcTigerAsPublished << "Збігається (у порядку байтів інших програм)" << information;
        // The published 192-bit value is compared against TIGER160's shorter digest. It does not
        // match in either order.
        QTest::newRow("Tiger in another length") << "TIGER160" << kAbcTigerAsPublished << "Не збігається" << warning;
        QTest::newRow("empty clipboard") << "MD5"
                                         << "" << noDigest << warning;
        // Text that is not made of hex digits gets the same warning as an empty clipboard.
        QTest::newRow("text") << "MD5"
                              << "abc?" << noDigest << warning;
    }
    void theClipboardIsComparedWithTheShownDigest()
    {
        QFETCH(QString, type);
        QFETCH(QString, clipboard);
        QFETCH(QString, message);
        QFETCH(int, kind);
        ScriptedDialogs dialogs;
        THashDialog dialog;
        TextBox(dialog)->setPlainText("abc");
        ChooseType(dialog, type);
        QCOMPARE(CompareWith(dialog, dialogs, clipboard), message);
        // Exactly one message, of the row's kind.
        QCOMPARE(dialogs.MessageKinds(), QList<TMessageKind>{static_cast<TMessageKind>(kind)});
    }

    // A file's digest is compared as shown, even when the file has changed since; an error in the
    // result box has nothing to compare.
    void theComparisonTakesTheResultBoxAsItIs()
    {
        ScriptedDialogs dialogs;
        THashDialog dialog;
        ChooseType(dialog, "MD5");
        const QString file = WriteFile("changing.txt", "message digest");
        dialogs.SetNextFileName(file);
        ClickFileButton(dialog);
        // The file changes after its digest is shown. The comparison uses the digest as shown, not
        // a fresh hash.
        WriteFile("changing.txt", "changed");
        QCOMPARE(CompareWith(dialog, dialogs, kMessageDigestMd5), QString("Збігається"));

        // A character with no Windows-1251 byte puts an error in the result box, replacing the
        // file's digest.
        TextBox(dialog)->setPlainText("a中");
        QCOMPARE(CompareWith(dialog, dialogs, kAbcMd5),
                 QString("Поле «Результат (хеш)» не містить хешу, тож порівнювати нічого."));
        // Having nothing to compare is a warning.
        QCOMPARE(dialogs.MessageKinds().last(), TMessageKind::Warning);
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
        // For "focus out" the text box must already hold focus before the file is hashed, so
        // moving the focus away afterwards is a real focus-out.
        if (action == "focus out") {
            TextBox(dialog)->setFocus();
            QVERIFY(TextBox(dialog)->hasFocus());
        }
        dialogs.SetNextFileName(WriteFile("abc.bin", "abc"));
        Control<QPushButton>(dialog, "FileButton105")->click(); // leaves the focus where it was
        QCOMPARE(Result(dialog), kAbcMd5);

        // Each action runs after the file's MD5 is shown. Every one except typing into the list
        // must restore the text's digest.
        if (action == "focus in")
            QTest::mouseClick(TextBox(dialog)->viewport(), Qt::LeftButton);
        else if (action == "focus out")
            TypeList(dialog)->setFocus();
        else if (action == "choose SHA1")
            ChooseType(dialog, "SHA1");
        else
            QTest::keyClicks(TypeList(dialog)->lineEdit(), "SHA1");
        QCOMPARE(Result(dialog), expected);
        // Only choosing SHA1 changes the selected type.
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
        // Cleared so that a tab typed into the box would show in the comparison.
        text->clear();
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(text->toPlainText(), QString());
        // Tab moves the focus from the text box to the result box.
        QCOMPARE(dialog.focusWidget(), Control(dialog, "ResultBox107"));

        auto* button = Control<QPushButton>(dialog, "FileButton105");
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        // Return on the focused button opened exactly one file dialog, and the window stays open.
        QCOMPARE(dialogs.FileDialogs().size(), 1);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(button, Qt::Key_Escape);
        // Escape on the same button closes the window.
        QVERIFY(!dialog.isVisible());
    }

    // While a file is hashed on the worker the windows stay painted, and the commands that
    // arrive meanwhile change nothing.
    void commandsWaitWhileAFileIsHashed()
    {
        ScriptedDialogs dialogs;
        THashDialog dialog;
        ChooseType(dialog, "MD5");
        const QString textDigest = Result(dialog);
        dialogs.SetNextFileName(WriteFile("abc.bin", "abc"));
        bool ranDuringHashing = false;
        // A queued call runs the next time the event loop processes events. It is meant to run
        // while the click below waits for the worker, and ranDuringHashing confirms that it did.
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                ranDuringHashing = true;
                // A wait cursor shows while the file is hashed.
                QVERIFY(QGuiApplication::overrideCursor() &&
                        QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
                // A keystroke in the text, Down on the list and a second file click all arrive
                // mid-hash.
                QTest::keyClicks(TextBox(dialog), "x");
                QTest::keyClick(TypeList(dialog), Qt::Key_Down);
                dialogs.SetNextFileName(WriteFile("x.bin", "x"));
                ClickFileButton(dialog);
                // The result box still shows the text's digest from before the click, so none of
                // those commands acted.
                QCOMPARE(Result(dialog), textDigest);
            },
            Qt::QueuedConnection);
        ClickFileButton(dialog);
        QVERIFY(ranDuringHashing);
        // Afterwards the result is the file's MD5, Down did not change the type, the second click
        // opened no dialog, and the wait cursor is gone.
        QCOMPARE(Result(dialog), kAbcMd5);
        QCOMPARE(TypeList(dialog)->currentText(), QString("MD5"));
        QCOMPARE(dialogs.FileDialogs().size(), 1);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void closingReturnsAndReopeningStartsAgainButForTheFileName()
    {
        ScriptedDialogs dialogs;
        const QString path = WriteFile("abc.bin", "abc");
        // RunHashDialog returns only when the window closes, so WhileOpen drives the window from
        // its timer.
        WhileOpen(RunHashDialog, [&](THashDialog& dialog) {
            TextBox(dialog)->setPlainText("abc");
            ChooseType(dialog, "MD5");
            dialogs.SetNextFileName(path);
            ClickFileButton(dialog);
            dialog.close();
        });
        QVERIFY(OpenHashDialogs().isEmpty());
        WhileOpen(RunHashDialog, [&](THashDialog& dialog) {
            // A fresh window: default text, MD2 and its digest.
            QCOMPARE(TextBox(dialog)->toPlainText(), QString("Текст"));
            QCOMPARE(TypeList(dialog)->currentText(), QString("MD2"));
            QCOMPARE(Result(dialog), kTextMd2);
            ClickFileButton(dialog); // cancelled
            // Only the file dialog's starting name carries over from the earlier opening.
            QCOMPARE(dialogs.FileDialogs().last().FileName, path);
            dialog.close();
        });
    }

    // The vectors are checked on the window's first opening in a run, not on every one.
    void theSelfTestRunsOnTheFirstOpeningOnly()
    {
        ScriptedDialogs dialogs;
        int runs = 0;
        // The comma operator counts the run, then reports HASH_NOERROR.
        SetHashSelfTest([&] { return ++runs, HASH_NOERROR; });
        for (int opening = 0; opening < 3; ++opening)
            WhileOpen(RunHashDialog, [](THashDialog& dialog) { dialog.close(); });
        // Cleared before the comparison, so a failing QCOMPARE cannot leave the hook in place for
        // later tests.
        SetHashSelfTest({});
        // One run across three openings.
        QCOMPARE(runs, 1);
    }

    void aFailedSelfTestIsReportedAndEndsTheProgram()
    {
        ScriptedDialogs dialogs;
        int ends = 0;
        // Any result other than HASH_NOERROR counts as a failed self-test here.
        SetHashSelfTest([] { return 6; });
        // Here the end-program hook only counts its calls.
        SetEndProgram([&] { ++ends; });
        RunHashDialog();
        // Both hooks are cleared before any check, for the same reason as above.
        SetHashSelfTest({});
        SetEndProgram({});
        QCOMPARE(dialogs.Messages(), QStringList{"Помилка в бібліотеці: Hash test failed"});
        QVERIFY(dialogs.LastExplanation().startsWith("Бібліотека хешування не пройшла самоперевірки"));
        QCOMPARE(ends, 1);
        // The failure shows one message with its explanation, ends the program once, and leaves no
        // hashing window open.
        QVERIFY(OpenHashDialogs().isEmpty());
    }

    void theMainWindowStaysUsableAndASecondPressRaisesTheOpenWindow()
    {
        ScriptedDialogs dialogs;
        TIndex index;
        index.show();
        QVERIFY(QTest::qWaitForWindowExposed(&index));
        // The main window's button that opens the hashing window.
        auto* button2 = Control<QPushButton>(index, "Button2");
        WhileOpen([&] { QTest::mouseClick(button2, Qt::LeftButton); },
                  [&](THashDialog& dialog) {
                      // The hashing window is not modal, so the main window stays enabled.
                      QVERIFY(index.isEnabled());
                      index.activateWindow();
                      // Activation is asynchronous, so QTRY waits for it.
                      QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&index));
                      // A second press while the window is open opens no new window. It activates
                      // the one already open.
                      QTest::mouseClick(button2, Qt::LeftButton);
                      QCOMPARE(OpenHashDialogs().size(), 1);
                      QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&dialog));
                      dialog.close();
                  });
        QVERIFY(OpenHashDialogs().isEmpty());
        // No message boxes over the whole sequence.
        QVERIFY(dialogs.Messages().isEmpty());
    }
};

VX_GUI_TEST(tst_HashDialog);
#include "tst_HashDialog.moc"
