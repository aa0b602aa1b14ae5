// Passwords and private keys copied out of the windows are marked secret for clipboard managers and
// cleared once their time is up, unless the clipboard has taken something else since; a public key
// is copied plain and stays.
#include "gui/SecretClipboard.h"
#include "gui/TIndex.h"
#include "gui/TRSAForm.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>
#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

constexpr auto kLifetime = 300ms;
const QString kHint = QStringLiteral("x-kde-passwordManagerHint");

QClipboard* Clipboard()
{
    return QApplication::clipboard();
}

QString ClipboardHint()
{
    const QMimeData* data = Clipboard()->mimeData();
    return data && data->hasFormat(kHint) ? QString::fromLatin1(data->data(kHint)) : QString();
}

// Copies out of a window; returns the text that should be on the clipboard.
using TCopy = std::function<QString(QWidget& Window)>;

// The main window, active, so that its Ctrl+C shortcut works, with a generated password.
std::unique_ptr<QWidget> MainWindow()
{
    auto form = std::make_unique<TIndex>();
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        return form;
    Press(*form, "Button1");
    return form;
}

std::unique_ptr<QWidget> RsaWindow()
{
    auto form = std::make_unique<TRSAForm>();
    Control<QPlainTextEdit>(*form, "PrivateK")->setPlainText("private key text");
    Control<QPlainTextEdit>(*form, "PublicK")->setPlainText("public key text");
    return form;
}

// The memo's whole text, copied by Ctrl+C, Ctrl+X or the Copy item of its context menu.
TCopy FromMemo(const char* Memo, const char* How)
{
    return [Memo, How](QWidget& Window) {
        auto* memo = Control<QPlainTextEdit>(Window, Memo);
        const QString text = memo->toPlainText();
        memo->selectAll();
        if (QByteArray(How) == "menu") {
            std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
            Control<QAction>(*menu, "edit-copy")->trigger();
        } else {
            QTest::keyClick(memo, QByteArray(How) == "cut" ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        }
        return text;
    };
}

} // namespace

Q_DECLARE_METATYPE(TCopy)

class tst_SecretClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SetSecretLifetime(kLifetime); }
    void init() { Clipboard()->clear(); }

    void copiesAreMarkedAndSecretsCleared_data()
    {
        QTest::addColumn<std::function<std::unique_ptr<QWidget>()>>("window");
        QTest::addColumn<TCopy>("copy");
        QTest::addColumn<bool>("secret");
        QTest::newRow("generated password, Ctrl+C") << std::function(MainWindow) << TCopy([](QWidget& Window) {
            QTest::keyClick(&Window, Qt::Key_C, Qt::ControlModifier);
            return Edit(Window, "Pass")->text();
        }) << true;
        QTest::newRow("part of the password, selected in its edit")
            << std::function(MainWindow) << TCopy([](QWidget& Window) {
                   QLineEdit* pass = Edit(Window, "Pass");
                   pass->setFocus();
                   pass->setSelection(1, 3);
                   QTest::keyClick(pass, Qt::Key_C, Qt::ControlModifier);
                   return pass->text().mid(1, 3);
               })
            << true;
        QTest::newRow("private key, Ctrl+C") << std::function(RsaWindow) << FromMemo("PrivateK", "copy") << true;
        QTest::newRow("private key, Ctrl+X") << std::function(RsaWindow) << FromMemo("PrivateK", "cut") << true;
        QTest::newRow("private key, context menu") << std::function(RsaWindow) << FromMemo("PrivateK", "menu") << true;
        QTest::newRow("public key, Ctrl+C") << std::function(RsaWindow) << FromMemo("PublicK", "copy") << false;
        QTest::newRow("public key, context menu") << std::function(RsaWindow) << FromMemo("PublicK", "menu") << false;
    }
    void copiesAreMarkedAndSecretsCleared()
    {
        QFETCH(std::function<std::unique_ptr<QWidget>()>, window);
        QFETCH(TCopy, copy);
        QFETCH(bool, secret);
        const std::unique_ptr<QWidget> form = window();
        const QString text = copy(*form);
        QVERIFY(!text.isEmpty());
        QCOMPARE(Clipboard()->text(), text);
        QCOMPARE(ClipboardHint(), secret ? QString("secret") : QString());
        if (secret) {
            QTRY_VERIFY_WITH_TIMEOUT(Clipboard()->text().isEmpty(), 5000);
        } else {
            QTest::qWait(3 * kLifetime.count());
            QCOMPARE(Clipboard()->text(), text);
        }
    }

    // What was copied after the secret stays, be it other text or the same text copied plain.
    void aNewerCopyIsNeverCleared_data()
    {
        QTest::addColumn<QString>("newer");
        QTest::newRow("other text") << "copied later";
        QTest::newRow("the same text, copied plain") << "s3cret!";
    }
    void aNewerCopyIsNeverCleared()
    {
        QFETCH(QString, newer);
        CopySecret("s3cret!");
        Clipboard()->setText(newer);
        QTest::qWait(3 * kLifetime.count());
        QCOMPARE(Clipboard()->text(), newer);
        QCOMPARE(ClipboardHint(), QString());
    }
};

VX_GUI_TEST(tst_SecretClipboard);
#include "tst_SecretClipboard.moc"
