// "Параметри генератора…": opened from the main window by the password edit's menu and by Ctrl+G as
// the window system delivers them, with the main window's classes; the draw and entropy it names for
// the options; the list of passwords, each copied as a secret.
#include "gui/GeneratorOptionsDialog.h"
#include "gui/QtText.h"
#include "gui/TIndex.h"
#include "passwords/PassphraseLists.h"
#include "passwords/StrengthEstimate.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Runs Action, which should open a modal window, and Inspect on that window while it shows.
void WithModal(const std::function<void()>& Action, const std::function<void(QWidget&)>& Inspect)
{
    // `seen` records that the timer found a modal window. It is checked after Action returns, so a
    // shortcut or menu that opened nothing fails the test instead of passing silently.
    bool seen = false;
    QTimer poll; // local: it cannot fire after the action has returned
    // Action blocks inside the modal's own event loop until the modal closes. Inspect therefore
    // has to run from this timer, and closing the modal here is what lets Action return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopping before Inspect runs keeps a later tick from inspecting and closing the same
        // window a second time.
        poll.stop();
        seen = true;
        Inspect(*modal);
        modal->close();
    });
    // Ticks every 10 ms. Until the modal appears, activeModalWidget returns null and each tick
    // does nothing.
    poll.start(10);
    Action();
    QVERIFY2(seen, "no modal window opened");
}

// Ctrl+G pressed on the main window, as the keyboard delivers it.
void PressShortcut(QWidget& Window)
{
    // Fed through the window system interface, so the keystroke takes the path a real key press
    // takes, shortcut matching included. SynchronousDelivery handles it before the call returns.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        Window.windowHandle(), QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier);
    // The matching release completes the keystroke, so Ctrl+G is not left pressed for whatever
    // follows.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        Window.windowHandle(), QEvent::KeyRelease, Qt::Key_G, Qt::ControlModifier);
}

// A right click on the password edit, then a click on the menu's item "Параметри генератора…".
void ChooseFromPassMenu(QWidget& Window)
{
    // The password edit is looked up by the object name "Pass". Its centre is the point
    // right-clicked below.
    QLineEdit* pass = Edit(Window, "Pass");
    // Stays empty if the menu never showed or had no such item, so the final comparison also
    // catches both of those cases.
    QString shortcut;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The context menu runs its own loop during the right click, so it is reached from this
        // timer as the active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        for (QAction* item : menu->actions())
            if (item->text() == QStringLiteral("Параметри генератора…")) {
                // The shortcut text is read before the click, because the click triggers the
                // action and opens the modal dialog from inside this very tick.
                shortcut = item->shortcut().toString();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                return;
            }
        // Without the item the menu is closed, so the right click can return and the empty
        // shortcut fails the comparison.
        menu->close();
    });
    poll.start(10);
    // `local` is in the main window's coordinates, relative to its window handle, as
    // handleMouseEvent takes it. `global` is the same point on the screen.
    const QPointF local = pass->mapTo(&Window, pass->rect().center());
    const QPointF global = Window.mapToGlobal(local);
    // The buttons argument is the state after the event: RightButton held on the press, NoButton
    // on the release.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        Window.windowHandle(), local, global, Qt::RightButton, Qt::RightButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        Window.windowHandle(), local, global, Qt::NoButton, Qt::RightButton, QEvent::MouseButtonRelease);
    // The menu item must show the same Ctrl+G that PressShortcut sends, so both routes stay tied
    // to one key.
    QCOMPARE(shortcut, QStringLiteral("Ctrl+G"));
}

QString Label(QWidget& Dialog, const char* Name)
{
    return Control<QLabel>(Dialog, Name)->text();
}

} // namespace

class tst_GeneratorOptions : public QObject
{
    Q_OBJECT

private slots:
    // Each row opens the dialog by a different route, and both routes must give the same title and
    // the same classes text.
    void openedFromTheMainWindowWithItsClasses_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Ctrl+G") << false;
        QTest::newRow("password edit's menu") << true;
    }
    void openedFromTheMainWindowWithItsClasses()
    {
        QFETCH(bool, byMenu);
        TIndex index;
        // Set on the main window before it shows, and expected to reach the dialog: count 12 and
        // numbers off. The class list must therefore end with "12 символів" and leave digits out.
        Control<QSpinBox>(index, "Count")->setValue(12);
        Control<QCheckBox>(index, "Nums")->setChecked(false);
        index.show();
        // windowHandle() is null until the window is shown, and both the key and the mouse events
        // are sent to that handle. The window must also be active to receive them.
        QVERIFY(QTest::qWaitForWindowActive(&index));
        QString title, classes;
        // Whichever route runs, it blocks until WithModal's timer has read the dialog and closed
        // it.
        WithModal([&] { byMenu ? ChooseFromPassMenu(index) : PressShortcut(index); },
                  [&](QWidget& dialog) {
                      title = dialog.windowTitle();
                      classes = Label(dialog, "ClassesLabel");
                  });
        QCOMPARE(title, QStringLiteral("Параметри генератора"));
        QVERIFY2(classes.contains(QStringLiteral("малі літери, великі літери, спецсимволи")), qPrintable(classes));
        QVERIFY2(classes.endsWith(QStringLiteral("12 символів")), qPrintable(classes));
    }

    // With no option the main window's draw and its figure; any option, the uniform draw and its figure;
    // a request that cannot be drawn says why and cannot be generated.
    void optionsNameTheDrawAndItsEntropy()
    {
        const TGeneratorSettings settings;
        TGeneratorOptionsDialog dialog(settings);
        QVERIFY(Label(dialog, "DrawLabel").startsWith(QStringLiteral("Вибір як у головному вікні")));
        // Computes the expected label with OptionsEntropy and GeneratorEntropyText. It tracks
        // whatever those give for each option set rather than fixed figures.
        const auto entropyShown = [&](const TGeneratorOptions& Options) {
            const double bits = OptionsEntropy(settings, Options);
            return UiText(GeneratorEntropyText(bits));
        };
        // The literal pins the figure for default settings. The next check ties entropyShown to
        // that figure, so its later results rest on a checked base.
        QCOMPARE(Label(dialog, "EntropyLabel"), QStringLiteral("Ентропія генератора: 43 біт, слабкий"));
        QCOMPARE(Label(dialog, "EntropyLabel"), entropyShown({}));
        Control<QCheckBox>(dialog, "ExcludeSimilar")->setChecked(true);
        QCOMPARE(Label(dialog, "DrawLabel"), QStringLiteral("Вибір рівномірний з абетки в 75 символів"));
        QCOMPARE(Label(dialog, "EntropyLabel"), entropyShown({true, false, "", 1}));
        Control<QCheckBox>(dialog, "EveryClass")->setChecked(true);
        QVERIFY(Label(dialog, "DrawLabel").contains(QStringLiteral("відкидається")));
        QCOMPARE(Label(dialog, "EntropyLabel"), entropyShown({true, true, "", 1}));
        // The similar-looking set already removes 0, 1, 2, 5 and 8. Excluding 3456789 as well
        // leaves the digit class empty. "Every class at least once" then cannot be met: there is
        // no entropy figure and Generate is disabled.
        Edit(dialog, "Exclude")->setText("3456789");
        QCOMPARE(Label(dialog, "DrawLabel"),
                 QStringLiteral("Кожен клас хоча б раз: у класі «цифри» не залишилося символів"));
        QVERIFY(Label(dialog, "EntropyLabel").isEmpty());
        QVERIFY(!Control<QPushButton>(dialog, "Generate")->isEnabled());
        // With 中 as the only exclusion, Generate stays disabled as well. Only clearing the field
        // enables it again.
        Edit(dialog, "Exclude")->setText("中");
        QVERIFY(!Control<QPushButton>(dialog, "Generate")->isEnabled());
        Edit(dialog, "Exclude")->clear();
        QVERIFY(Control<QPushButton>(dialog, "Generate")->isEnabled());
    }

    void listsTheCountOfPasswordsEachCopiedAsASecret()
    {
        TGeneratorSettings settings;
        // Every generated password's size is checked against this 9.
        settings.Length = 9;
        TGeneratorOptionsDialog dialog(settings);
        dialog.show();
        Control<QCheckBox>(dialog, "ExcludeSimilar")->setChecked(true);
        Control<QSpinBox>(dialog, "Count")->setValue(5);
        Press(dialog, "Generate");
        auto* table = Control<QTableWidget>(dialog, "Passwords");
        QCOMPARE(table->rowCount(), 5);
        for (int row = 0; row < 5; ++row) {
            const QString password = table->item(row, 0)->text();
            QCOMPARE(password.size(), 9);
            for (const QChar c : password)
                QVERIFY2(!QStringLiteral("0Oo1lI|5S2Z8B").contains(c), qPrintable(password));
            QVERIFY(table->item(row, 0)->toolTip().startsWith(QStringLiteral("Оцінка: ")));
        }
        // Clearing first means the comparison can pass only if the row's copy button wrote to the
        // clipboard.
        QApplication::clipboard()->clear();
        // Column 1 of each row holds its copy button as a cell widget. Row 3 is one row from the
        // middle of the five.
        QTest::mouseClick(qobject_cast<QPushButton*>(table->cellWidget(3, 1)), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), table->item(3, 0)->text());
        // The copy also sets the "x-kde-passwordManagerHint" entry to "secret". Clipboard managers
        // read this hint to keep the value out of their history.
        QCOMPARE(QApplication::clipboard()->mimeData()->data("x-kde-passwordManagerHint"), QByteArray("secret"));
    }

    // The passphrase page: words of the chosen list joined by the separator, one with a digit, the
    // entropy of the draw, each phrase copied as a secret.
    void listsPassphrasesOfTheChosenList()
    {
        TGeneratorOptionsDialog dialog(TGeneratorSettings{});
        dialog.show();
        // The passphrase page's figure for default settings, before any control is changed.
        QCOMPARE(Label(dialog, "PhraseEntropyLabel"), QStringLiteral("Ентропія генератора: 77 біт, надійний"));
        // Index 1 is the list whose words are looked up in UkrainianWords below.
        Control<QComboBox>(dialog, "WordList")->setCurrentIndex(1);
        Control<QSpinBox>(dialog, "Words")->setValue(4);
        Edit(dialog, "Separator")->setText(" ");
        Control<QCheckBox>(dialog, "Number")->setChecked(true);
        Control<QSpinBox>(dialog, "PhraseCount")->setValue(3);
        // 4 × log2 7776 + log2 4 + log2 10 = 57.02
        QCOMPARE(Label(dialog, "PhraseEntropyLabel"), QStringLiteral("Ентропія генератора: 57 біт, середній"));
        Press(dialog, "GeneratePhrases");
        auto* table = Control<QTableWidget>(dialog, "Phrases");
        QCOMPARE(table->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const QStringList words = table->item(row, 0)->text().split(' ');
            QCOMPARE(words.size(), 4);
            int digits = 0;
            // `word` is taken by value, so chop changes only this copy and not the split list.
            for (QString word : words) {
                // A word ending in a digit carries the phrase's number. The digit is dropped
                // before the lookup, so what remains must still be a word of the list.
                if (word.back().isDigit()) {
                    word.chop(1);
                    ++digits;
                }
                const std::string utf8 = word.toStdString();
                QVERIFY2(std::ranges::find(UkrainianWords(), utf8) != UkrainianWords().end(), qPrintable(word));
            }
            // With Number on, exactly one word of each phrase carries the digit.
            QCOMPARE(digits, 1);
            QVERIFY(table->item(row, 0)->toolTip().startsWith(QStringLiteral("Оцінка: ")));
        }
        QApplication::clipboard()->clear();
        // Row 1's copy button must copy exactly its own phrase, marked as a secret like the
        // passwords.
        QTest::mouseClick(qobject_cast<QPushButton*>(table->cellWidget(1, 1)), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), table->item(1, 0)->text());
        QCOMPARE(QApplication::clipboard()->mimeData()->data("x-kde-passwordManagerHint"), QByteArray("secret"));
    }
};

VX_GUI_TEST(tst_GeneratorOptions);
#include "tst_GeneratorOptions.moc"
