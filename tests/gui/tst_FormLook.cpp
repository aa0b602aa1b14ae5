// How the windows look and speak: captions that fit their controls, one face per window and its menu
// bar, key memos that show hidden text, message boxes whose icon says what kind of message they
// carry, boxes titled with the program's name and wide enough to show it, a progress bar that keeps
// its percentage inside, and Qt's own dialogs in Ukrainian, with the program's own words where Qt's
// catalogue has none.
#include "gui/CaptionBaselines.h"
#include "gui/LongJob.h"
#include "gui/QtTranslations.h"
#include "tests/gui/AllWindows.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

// What a box showed of itself: its title and width, and the width its title needs in a title bar.
struct TBoxLook
{
    QString Title;
    int Width = 0;
    int TitleNeeds = 0;
};

// A window manager's title bar holds the title, in a bold face near the program's, beside an icon
// and three buttons (each about a line square) and the gaps around them: about six lines' room.
TBoxLook LookOf(const QWidget& Box)
{
    QFont bold = Box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return {.Title = Box.windowTitle(),
            .Width = Box.width(),
            .TitleNeeds = metrics.horizontalAdvance(Box.windowTitle()) + 6 * metrics.height()};
}

// The real message box Show brings up, looked at once it is shown, then closed.
TBoxLook LookAtRealBox(const std::function<void()>& Show)
{
    TBoxLook look;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        look = LookOf(*box);
        box->close();
    });
    poll.start(10);
    Show();
    return look;
}

} // namespace

namespace {

// Takes out, when it goes, the translators installed in its lifetime, so no test speaks another's language.
class TTranslationsInstalledHere
{
public:
    TTranslationsInstalledHere() : m_before(Translators()) {}
    ~TTranslationsInstalledHere()
    {
        for (QTranslator* translator : Translators())
            if (!m_before.contains(translator)) {
                QCoreApplication::removeTranslator(translator);
                delete translator;
            }
    }
    TTranslationsInstalledHere(const TTranslationsInstalledHere&) = delete;
    TTranslationsInstalledHere& operator=(const TTranslationsInstalledHere&) = delete;

private:
    static QList<QTranslator*> Translators()
    {
        return QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    }

    QList<QTranslator*> m_before;
};

} // namespace

class tst_FormLook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A caption wider than its control is cut off or runs under the control beside it.
    void everyCaptionFitsItsControl()
    {
        TAllWindows all;
        QStringList tooWide;
        for (QWidget* window : all.List()) {
            window->ensurePolished();
            for (QWidget* control : window->findChildren<QWidget*>()) {
                control->ensurePolished();
                int needed = 0;
                if (auto* label = qobject_cast<QLabel*>(control))
                    needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
                else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
                    needed = control->sizeHint().width(); // the caption and the box or circle before it
                else
                    continue;
                if (needed > control->width())
                    tooWide << QString("%1.%2 needs %3 of %4")
                                   .arg(window->objectName(), control->objectName())
                                   .arg(needed)
                                   .arg(control->width());
            }
        }
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join("; ")));
    }

    // A caption beside its edit reads as one line with the edit's text only on the same baseline.
    void captionsSitOnTheirEditsBaseline()
    {
        TAllWindows all;
        QStringList off;
        int pairs = 0;
        for (QWidget* form : all.List()) {
            const QString name = form->objectName();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            for (QLabel* label : form->findChildren<QLabel*>()) {
                QWidget* edit = label->buddy();
                const int editBaseline = edit ? EditBaseline(edit, form) : -1;
                const QRect labelBox(label->mapTo(form, QPoint(0, 0)), label->size());
                // Captions beside key memos stay level with the memo's middle.
                const bool tallBox = edit && edit->height() >= 3 * edit->fontMetrics().lineSpacing();
                if (editBaseline < 0 || tallBox ||
                    !labelBox.intersects(
                        QRect(labelBox.x(), edit->mapTo(form, QPoint(0, 0)).y(), labelBox.width(), edit->height())))
                    continue;
                const QFontMetrics metrics = label->fontMetrics();
                const QRect contents = label->contentsRect();
                int top = contents.top() + (contents.height() - metrics.height()) / 2;
                if (label->alignment() & Qt::AlignTop)
                    top = contents.top();
                else if (label->alignment() & Qt::AlignBottom)
                    top = contents.bottom() + 1 - metrics.height();
                const int labelBaseline = labelBox.y() + top + metrics.ascent();
                if (qAbs(labelBaseline - editBaseline) > 1)
                    off << QString("%1.%2: caption baseline %3, edit baseline %4")
                               .arg(name, label->objectName())
                               .arg(labelBaseline)
                               .arg(editBaseline);
                ++pairs;
            }
            form->hide();
        }
        // Two pairs or more in each of the cipher windows, the hashing, RSA, age and dictionary windows.
        QVERIFY2(pairs >= 16, qPrintable(QString("only %1 captions beside edits found").arg(pairs)));
        QVERIFY2(off.isEmpty(), qPrintable(off.join("; ")));
    }

    void theKeySizeBoxHasTheWindowsFace()
    {
        TAllWindows all;
        QWidget* form = all.Window("TRijdaelForm");
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        auto* keysize = Control<QComboBox>(*form, "keysize");
        const QFont shown = keysize->lineEdit()->font();
        const QFont caption = Control<QLabel>(*form, "Label1")->font();
        QCOMPARE(QFontInfo(shown).pixelSize(), QFontInfo(caption).pixelSize());
        QCOMPARE(QFontInfo(shown).family(), QFontInfo(caption).family());
    }

    // The dictionary mode's button sits on a black bar: its circle is light and its dot dark.
    void theSelectedDictionaryModeStandsOutOnItsBar()
    {
        TPassTestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* dic = Control<QRadioButton>(form, "Dic");
        QStyleOptionButton option;
        option.initFrom(dic);
        const QRect circle = dic->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, dic);
        const QImage shot = dic->grab().toImage();
        const auto lightness = [&](QPoint p) { return QColor(shot.pixel(p)).lightness(); };
        const QPoint centre = circle.center();
        QVERIFY(lightness(centre) < 80);                                          // the dot
        QVERIFY(lightness(centre + QPoint(circle.width() * 3 / 8, 0)) > 200);     // the circle around it
        QVERIFY(lightness(QPoint(circle.right() + 2, circle.center().y())) < 80); // the bar
    }

    // A 2048-bit private key is longer than the memo's five lines: the scroll bar shows there is more.
    void aKeyMemoShowsAScrollBarOnlyWhenItsTextDoesNotFit()
    {
        TRSAForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* memo = Control<QPlainTextEdit>(form, "PrivateK");
        memo->setPlainText("short");
        QApplication::processEvents();
        QVERIFY(!memo->verticalScrollBar()->isVisible());
        memo->setPlainText(QString(700, 'A'));
        QApplication::processEvents();
        QVERIFY(memo->verticalScrollBar()->isVisible());
    }

    // Errors carry the critical icon, refusals the warning icon, verdicts and "Готово!" the information icon.
    void eachMessageShowsItsKind()
    {
        const QString source = m_dir.filePath("source.bin"), target = m_dir.filePath("target.bin");
        WriteFile(source, "abc");
        struct TCase
        {
            const char* Name;
            std::function<void(ScriptedDialogs&)> Act;
            QString Message;
            TMessageKind Kind;
        };
        const auto runXor = [&](const QString& From, const QString& To, const QString& Key) {
            return [=](ScriptedDialogs&) {
                TXoRForm form;
                Edit(form, "from1")->setText(From);
                Edit(form, "to1")->setText(To);
                Edit(form, "keyword")->setText(Key);
                Press(form, "Button1");
            };
        };
        const TCase cases[] = {
            {"done", runXor(source, target, "7"), "Готово!", TMessageKind::Information},
            {"same names", runXor(source, source, "7"), "Файли не можуть співпадати", TMessageKind::Warning},
            {"missing source", runXor(source + ".none", target, "7"), "Файл не знайдено!", TMessageKind::Warning},
            {"component error", runXor(source, target, "x"), "'x' is not a valid integer value", TMessageKind::Error},
            {"dialog cancelled",
             [](ScriptedDialogs&) {
                 TXoRForm form;
                 Press(form, "Button3");
             },
             "Ви не вибрали файл!", TMessageKind::Warning},
            {"verdict",
             [&](ScriptedDialogs&) {
                 TPassTestForm form;
                 Edit(form, "Path2Dic")->setText(source);
                 Edit(form, "Pass")->setText("abc");
                 Press(form, "Button1");
             },
             "Пароль знайдено в словнику!", TMessageKind::Information},
        };
        for (const TCase& c : cases) {
            ScriptedDialogs dialogs;
            c.Act(dialogs);
            QVERIFY2(dialogs.Messages() == QStringList{c.Message}, qPrintable(c.Name + (": " + dialogs.LastMessage())));
            QVERIFY2(dialogs.MessageKinds() == QList<TMessageKind>{c.Kind}, c.Name);
        }
    }

    // The menu bar is drawn in the face of the form's captions, not the desktop's.
    void theMenuBarHasTheFormsFace()
    {
        TAllWindows all;
        int bars = 0;
        for (QWidget* window : all.List()) {
            auto* bar = window->findChild<QMenuBar*>("MainMenu1");
            if (!bar)
                continue;
            ++bars;
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QFontInfo shown(bar->font()), form(window->font());
            QVERIFY2(shown.family() == form.family() && shown.pixelSize() == form.pixelSize(),
                     qPrintable(QString("%1: the menu bar in %2 %3px, the form in %4 %5px")
                                    .arg(window->objectName(), shown.family())
                                    .arg(shown.pixelSize())
                                    .arg(form.family())
                                    .arg(form.pixelSize())));
            window->hide();
        }
        QVERIFY(bars >= 4);
    }

    // Message boxes and questions carry the program's name, whole: a box as narrow as "Готово!"
    // would have its title cut by the window manager's buttons.
    void boxesAreTitledVexilockAndShowTheTitleWhole()
    {
        const TBoxLook message = LookAtRealBox([] { Dialogs::ShowMessage(nullptr, "Готово!"); });
        const TBoxLook question = LookAtRealBox([] { Dialogs::Current().Confirm(nullptr, "Так?"); });
        for (const TBoxLook& look : {message, question}) {
            QCOMPARE(look.Title, QString("Vexilock"));
            QVERIFY2(look.Width >= look.TitleNeeds,
                     qPrintable(QString("%1 wide, the title needs %2").arg(look.Width).arg(look.TitleNeeds)));
        }
    }

    // The progress window: titled as the boxes, wide enough for its title, and in every style its
    // percentage is drawn inside the bar, not beside it.
    void theProgressWindowIsTitledAndKeepsItsPercentageInTheBar()
    {
        using namespace std::chrono_literals;
        ScriptedDialogs dialogs;
        SetProgressDelay(0ms);
        QWidget owner;
        owner.show();
        std::atomic<bool> looked = false;
        TBoxLook look;
        QStringList outside;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* progress = owner.findChild<QProgressDialog*>("JobProgress");
            if (looked || !progress || !progress->isVisible() || progress->value() <= 0)
                return;
            look = LookOf(*progress);
            auto* bar = progress->findChild<QProgressBar*>();
            for (const QString& key : QStyleFactory::keys()) {
                const std::unique_ptr<QStyle> style(QStyleFactory::create(key));
                QStyleOptionProgressBar option;
                option.initFrom(bar);
                if (bar->orientation() == Qt::Horizontal)
                    option.state |= QStyle::State_Horizontal;
                option.minimum = bar->minimum();
                option.maximum = bar->maximum();
                option.progress = bar->value();
                option.text = bar->text();
                option.textVisible = bar->isTextVisible();
                option.textAlignment = bar->alignment();
                const QRect groove = style->subElementRect(QStyle::SE_ProgressBarGroove, &option, bar);
                const QRect label = style->subElementRect(QStyle::SE_ProgressBarLabel, &option, bar);
                if (!groove.contains(label))
                    outside << key;
            }
            looked = true;
        });
        poll.start(10);
        RunLongJob(&owner, {.What = "Шифрування файлу…"}, [&](const TProgressCallback& Report) {
            while (!looked) {
                Report({.Done = 1, .Total = 2});
                std::this_thread::sleep_for(1ms);
            }
        });
        SetProgressDelay(300ms);
        QVERIFY(looked);
        QCOMPARE(look.Title, QString("Vexilock"));
        QVERIFY2(look.Width >= look.TitleNeeds,
                 qPrintable(QString("%1 wide, the title needs %2").arg(look.Width).arg(look.TitleNeeds)));
        QVERIFY2(outside.isEmpty(), qPrintable("the percentage beside the bar in " + outside.join(", ")));
    }

    void qtsOwnDialogsSpeakUkrainian()
    {
        TTranslationsInstalledHere installed;
        QVERIFY(InstallQtTranslations());
        QFileDialog dialog(nullptr, QString(), m_dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QStringList texts;
        for (QAbstractButton* button : buttons->buttons())
            texts << button->text().remove('&');
        texts.sort();
        QCOMPARE(texts, QStringList({"Відкрити", "Скасувати"}));
    }

    // Qt 6 asks for some of the file dialog's words under a context its Ukrainian catalogue lacks; the
    // program's own entries give them, whether Qt's catalogue is installed or missing, and leave Qt's
    // other words to it (in English, not blank, without it).
    void theWordsQtsCatalogueLacksAreUkrainian_data()
    {
        QTest::addColumn<bool>("withQtsCatalogue");
        QTest::newRow("with Qt's catalogue") << true;
        QTest::newRow("Qt's catalogue missing") << false;
    }
    void theWordsQtsCatalogueLacksAreUkrainian()
    {
        QFETCH(bool, withQtsCatalogue);
        QTemporaryDir noCatalogue;
        TTranslationsInstalledHere installed;
        QCOMPARE(InstallQtTranslations(withQtsCatalogue ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                                        : noCatalogue.path()),
                 withQtsCatalogue);

        const struct
        {
            const char* Context;
            const char* Source;
            const char* Disambiguation;
            QString Expected;
        } cases[] = {
            {"QAbstractFileIconProvider", "Folder", "All other platforms", "Тека"},
            {"QAbstractFileIconProvider", "Drive", nullptr, "Диск"},
            {"QAbstractFileIconProvider", "Unknown", nullptr, "Невідомо"},
            {"QFileDialog", "Look in:", nullptr, withQtsCatalogue ? "Перегляд в:" : "Look in:"},
            {"QFileSystemModel", "Date Modified", nullptr, withQtsCatalogue ? "Дата зміни" : "Date Modified"},
        };
        for (const auto& c : cases)
            QCOMPARE(QCoreApplication::translate(c.Context, c.Source, c.Disambiguation), c.Expected);

        // As the file dialog shows it: the type of a folder.
        QVERIFY(QDir(m_dir.path()).mkpath("folder"));
        QFileSystemModel model;
        const QModelIndex root = model.setRootPath(m_dir.path());
        QTRY_VERIFY(model.index(m_dir.filePath("folder")).isValid());
        const QModelIndex folder = model.index(m_dir.filePath("folder"));
        QCOMPARE(model.index(folder.row(), 2, root).data().toString(), QString("Тека"));
    }
};

VX_GUI_TEST(tst_FormLook);
#include "tst_FormLook.moc"
