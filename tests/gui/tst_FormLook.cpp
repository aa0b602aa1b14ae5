// How the windows look and speak: captions that fit their controls, one face per window, key memos
// that show hidden text, message boxes whose icon says what kind of message they carry, and Qt's
// own dialogs in Ukrainian, with the program's own words where Qt's catalogue has none.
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
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <functional>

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
