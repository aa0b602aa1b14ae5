// Working without a mouse: what a screen reader reads for each control, where Tab goes, and what
// Enter, Esc and the usual shortcuts do in each window.
#include "tests/gui/AllWindows.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The control a focused widget belongs to: a spin box or combo box focuses its inner edit.
QString ControlName(QWidget* Focused)
{
    for (QWidget* w = Focused; w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            return w->objectName();
    return "<none>";
}

// What a screen reader announces a control by: the label it is labelled by, else its own name.
QString AccessibleName(QWidget* Control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Control);
    if (!face)
        return {};
    const auto labels = face->relations(QAccessible::Label);
    return (labels.isEmpty() ? face : labels.first().first)->text(QAccessible::Name).trimmed();
}

QWidget* Find(QWidget* Window, const QString& Name)
{
    return Window->findChild<QWidget*>(Name);
}

// The control as drawn, with the frame around it that a focus rectangle may take; a control whose
// focus goes to an inner part (a spin box's edit) is drawn whole.
QImage Drawn(QWidget* Focused)
{
    QWidget* control = Focused->objectName().startsWith("qt_") ? Focused->parentWidget() : Focused;
    QWidget* parent = control->parentWidget();
    const QRect around = control->geometry().adjusted(-2, -2, 2, 2) & parent->rect();
    return parent->grab(around).toImage().convertToFormat(QImage::Format_RGB32);
}

double Luminance(QRgb Pixel)
{
    const auto channel = [](int Value) {
        const double c = Value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(Pixel)) + 0.7152 * channel(qGreen(Pixel)) + 0.0722 * channel(qBlue(Pixel));
}

// The style draws the window's default button as it draws a focused one, before and after Tab.
bool IsDefaultButton(QWidget* Control)
{
    auto* button = qobject_cast<QPushButton*>(Control);
    return button && button->isDefault();
}

// The strongest contrast between a pixel with the focus and the same pixel without it; 1 when none
// changed. The style's own focus marks reach 1.9:1 (a radio button's) to 2.8:1 (a check box's).
double FocusContrast(const QImage& With, const QImage& Without)
{
    double best = 1;
    for (int y = 0; y < With.height(); ++y)
        for (int x = 0; x < With.width(); ++x) {
            const double a = Luminance(With.pixel(x, y)), b = Luminance(Without.pixel(x, y));
            best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
        }
    return best;
}

} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT
private slots:
    void everyControlThatTakesTheFocusHasAName()
    {
        TAllWindows all;
        for (QWidget* window : all.List())
            for (QWidget* control : window->findChildren<QWidget*>()) {
                const bool interactive = (control->focusPolicy() & Qt::TabFocus) && !control->objectName().isEmpty() &&
                                         !control->objectName().startsWith("qt_");
                if (interactive)
                    QVERIFY2(!AccessibleName(control).isEmpty(),
                             qPrintable(window->objectName() + "." + control->objectName()));
            }
    }

    // A user who moves with Tab must see where the focus is: each control Tab reaches is drawn with a
    // mark of at least 1.8:1 contrast, as the style's own marks have, that it loses when Tab moves on. Typed through
    // the window system, since the style marks only focus that came from the keyboard.
    void focusIsVisibleOnEveryControlTabReaches()
    {
        TAllWindows all;
        QStringList unmarked;
        for (QWidget* window : all.List()) {
            if (window == about) // no control takes the focus there
                continue;
            window->show();
            QVERIFY(QTest::qWaitForWindowActive(window));
            QSet<QWidget*> seen;
            for (QWidget* focused = QApplication::focusWidget();
                 focused && focused->window() == window && !focused->isWindow() && !seen.contains(focused);) {
                seen << focused;
                const QImage with = Drawn(focused);
                QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
                const double contrast = FocusContrast(with, Drawn(focused));
                if (contrast < 1.8 && !IsDefaultButton(focused))
                    unmarked << QString("%1.%2 (%3:1)")
                                    .arg(window->objectName(), ControlName(focused))
                                    .arg(contrast, 0, 'f', 1);
                focused = QApplication::focusWidget();
            }
            window->hide();
        }
        QVERIFY2(unmarked.isEmpty(), qPrintable("no focus seen on " + unmarked.join(", ")));
    }

    // The name comes from the caption the user sees: a box's whole caption, an edit's label beside it.
    void namesAreTheCaptionsBesideTheControls_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("check box") << "TIndex"
                                   << "Alpha"
                                   << "Великі літери (A-Z)";
        QTest::newRow("spin edit") << "TIndex"
                                   << "Count"
                                   << "Кількість символів в паролі:";
        QTest::newRow("password") << "TIndex"
                                  << "Pass"
                                  << "Пароль";
        QTest::newRow("word list path") << "TPassTestForm"
                                        << "Path2Dic"
                                        << "Шлях до словника:";
        QTest::newRow("XoR key") << "TXoRForm"
                                 << "keyword"
                                 << "Зміщення:";
        QTest::newRow("browse button") << "TXoRForm"
                                       << "Button4"
                                       << "Вибрати кінцевий файл";
        QTest::newRow("key size") << "TRijdaelForm"
                                  << "keysize"
                                  << "Розмір ключа:";
        QTest::newRow("cipher source") << "TBlowFishForm"
                                       << "from1"
                                       << "Початковий файл:";
        QTest::newRow("private key") << "TRSAForm"
                                     << "PrivateK"
                                     << "Private key:";
        QTest::newRow("hash result") << "HashDialog"
                                     << "ResultBox107"
                                     << "Результат (хеш)";
    }

    void namesAreTheCaptionsBesideTheControls()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        TAllWindows all;
        QCOMPARE(AccessibleName(Find(all.Window(window), control)), name);
    }

    // Tab goes through the controls as they are read: rows from the top, each row from the left.
    void tabFollowsTheVisualOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("main") << "TIndex" << QStringList{"Pass",    "Count",      "Lower",    "Alpha",   "Nums",
                                                         "Special", "SpecialStr", "Button1",  "Button3", "X0R",
                                                         "Button5", "Button4",    "Button11", "Button2", "Button6"};
        QTest::newRow("dictionary") << "TPassTestForm"
                                    << QStringList{"Pass", "Dic", "Path2Dic", "Button2", "DictText", "Button1"};
        QTest::newRow("XoR") << "TXoRForm" << QStringList{"from1", "Button3", "to1", "Button4", "keyword", "Button1"};
        QTest::newRow("Blowfish") << "TBlowFishForm"
                                  << QStringList{"from1", "Button3", "to1", "Button4", "keyword", "Button1", "Button2"};
        QTest::newRow("Rijndael") << "TRijdaelForm" << QStringList{"from1",   "Button4", "to1",     "Button5",
                                                                   "keyword", "keysize", "Button2", "Button3"};
        // Of two radio buttons Tab visits the selected one; the arrow keys move between them.
        QTest::newRow("RSA") << "TRSAForm"
                             << QStringList{"From1", "To1", "Encrypt", "PrivateK", "PublicK", "Button1", "DoIt"};
        QTest::newRow("age") << "TAgeForm"
                             << QStringList{"from1",      "SourceButton", "to1",   "TargetButton",  "PassphraseMode",
                                            "Passphrase", "Confirmation", "Armor", "EncryptButton", "DecryptButton"};
        QTest::newRow("hashing") << "HashDialog"
                                 << QStringList{"TextBox102", "ResultBox107", "TypeList101", "FileButton105"};
    }

    // Real Tab presses on the focused control, so a control that keeps Tab for itself traps the walk.
    void tabFollowsTheVisualOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        TAllWindows all;
        QWidget* form = all.Window(window);
        for (QWidget* control : form->findChildren<QWidget*>())
            control->setEnabled(true); // the actions start disabled, and Tab passes disabled controls by
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        Find(form, order.first())->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < order.size() + 1; ++i) {
            visited << ControlName(form->focusWidget());
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, order + QStringList{order.first()});
        form->hide();
    }

    void enterInTheMainWindowGeneratesAPassword()
    {
        TWindowSet windows;
        auto* pass = Edit(*Index, "Pass");
        for (const char* focused : {"Pass", "SpecialStr", "Count", "Lower"}) {
            pass->clear();
            QTest::keyClick(Find(Index, focused), Qt::Key_Return);
            QVERIFY2(pass->text().size() == 7, focused);
        }
        pass->clear();
        QTest::keyClick(Find(Index, "Nums"), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(pass->text().size(), 7);
    }

    // Enter presses the focused button, as Space does, and no other one.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("dictionary browse") << "TPassTestForm"
                                           << "Button2"
                                           << "Ви не вибрали файл!";
        QTest::newRow("XoR browse") << "TXoRForm"
                                    << "Button4"
                                    << "Ви не вибрали файл!";
        QTest::newRow("Rijndael browse") << "TRijdaelForm"
                                         << "Button4"
                                         << "Ви не вибрали файл";
        QTest::newRow("RSA keys") << "TRSAForm"
                                  << "Button1"
                                  << "";
        QTest::newRow("hash file") << "HashDialog"
                                   << "FileButton105"
                                   << "";
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        TAllWindows all;
        QWidget* form = all.Window(window);
        auto* pressed = qobject_cast<QPushButton*>(Find(form, button));
        QVERIFY(pressed);
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        for (QPushButton* other : form->findChildren<QPushButton*>())
            if (other != pressed)
                connect(other, &QPushButton::clicked, this, [other] { QFAIL(qPrintable(other->objectName())); });
        QTest::keyClick(pressed, Qt::Key_Return);
        QTest::keyClick(pressed, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks.count(), 2);
        if (!message.isEmpty())
            QVERIFY2(dialogs.LastMessage().startsWith(message), qPrintable(dialogs.LastMessage()));
    }

    // The dictionary search reads and never writes: Enter in its fields starts it.
    void enterInTheDictionaryWindowSearches()
    {
        ScriptedDialogs dialogs;
        TPassTestForm form;
        form.show();
        Edit(form, "Path2Dic")->setText(QDir::temp().absoluteFilePath("no such list, surely.txt"));
        QTest::keyClick(Edit(form, "Pass"), Qt::Key_Return);
        QCOMPARE(dialogs.Messages(), QStringList{"Словник не знайдено!"});
    }

    // The windows that write files or replace keys start nothing on a stray Enter.
    void enterInAnEditOfAWritingWindowStartsNothing()
    {
        ScriptedDialogs dialogs;
        TAllWindows all;
        for (QWidget* form : {static_cast<QWidget*>(XoRForm), static_cast<QWidget*>(BlowFishForm),
                              static_cast<QWidget*>(RijdaelForm)}) {
            for (const char* edit : {"from1", "to1"})
                Edit(*form, edit)->setText("a");
            QTest::keyClick(Edit(*form, "keyword"), Qt::Key_Return);
        }
        QVERIFY2(dialogs.Messages().isEmpty(), qPrintable(dialogs.Messages().join(" | ")));
    }

    // The about window hands back to the main window, which tst_Tabout checks.
    void escClosesAToolOrTheAboutWindowButNotTheMainWindow()
    {
        TAllWindows all;
        for (QWidget* form : all.List()) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QWidget* target = form->focusWidget() ? form->focusWidget() : form;
            QTest::keyClick(target, Qt::Key_Escape);
            const bool staysOpen = form == Index;
            QVERIFY2(form->isVisible() == staysOpen, qPrintable(form->objectName()));
            form->hide();
        }
    }

    void rsaWindowOpensWithCtrlOAndSavesWithCtrlS()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        TRSAForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QString plain = dir.filePath("plain.txt"), saved = dir.filePath("saved.txt");
        WriteFile(plain, "hello");
        dialogs.SetNextFileName(plain);
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Control<QPlainTextEdit>(form, "From1")->toPlainText(), QString("hello"));
        Control<QPlainTextEdit>(form, "To1")->setPlainText("cipher");
        dialogs.SetNextFileName(saved);
        QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FileBytes(saved), QByteArray("cipher"));
    }

    void ctrlCCopiesTheGeneratedPassword()
    {
        TWindowSet windows;
        Index->show();
        QVERIFY(QTest::qWaitForWindowActive(Index));
        auto* pass = Edit(*Index, "Pass");
        for (const char* focused : {"Button1", "Pass", "Alpha"}) {
            QApplication::clipboard()->clear();
            QTest::keyClick(Find(Index, "Button1"), Qt::Key_Return);
            Find(Index, focused)->setFocus();
            QTest::keyClick(Find(Index, focused), Qt::Key_C, Qt::ControlModifier);
            QVERIFY2(!pass->text().isEmpty() && QApplication::clipboard()->text() == pass->text(), focused);
        }
        // An edit with a selection copies what is selected.
        pass->setFocus();
        pass->setSelection(0, 2);
        QTest::keyClick(pass, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), pass->text().left(2));
    }
};

VX_GUI_TEST(tst_Keyboard);
#include "tst_Keyboard.moc"
