// Under a dark desktop palette every caption, and a row of the digest table that a pasted digest
// marks, still reads: the text drawn against what is drawn behind it, measured as WCAG measures
// contrast (4.5:1 for ordinary text). Colours are taken from the rendered windows, so a colour set
// by hand anywhere (code, form, style sheet) is caught as the user would see it.
#include "gui/AllHashesDialog.h"
#include "tests/gui/AllWindows.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QtTest>
#include <cmath>

namespace {

constexpr double kLeastContrast = 4.5;

double RelativeLuminance(QColor Colour)
{
    const auto linear = [](double Channel) {
        return Channel <= 0.03928 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(Colour.redF()) + 0.7152 * linear(Colour.greenF()) + 0.0722 * linear(Colour.blueF());
}

double Contrast(QColor A, QColor B)
{
    const double a = RelativeLuminance(A), b = RelativeLuminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Fusion's palette as dark desktop themes set it: light text on dark windows and fields.
QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(128, 128, 128);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabled);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(42, 130, 218));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// The contrast of the text drawn in Area of Shot: the colour most of the area has is the
// background, and the pixel farthest from it in luminance is the text at its fullest.
double TextContrast(const QImage& Shot, const QRect& Area)
{
    const QRect inside = Area.intersected(Shot.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[Shot.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    double most = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        most = std::max(most, Contrast(QColor(background), QColor(it.key())));
    return most;
}

// Where Control draws its caption, in its own coordinates; empty when it has none to read.
QRect CaptionArea(QWidget* Control)
{
    if (auto* label = qobject_cast<QLabel*>(Control)) {
        if (label->text().trimmed().isEmpty())
            return {};
        const QRect text = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(),
                                                        static_cast<int>(label->alignment()), true, label->text());
        return text.intersected(label->contentsRect());
    }
    auto* button = qobject_cast<QAbstractButton*>(Control);
    if (!button || button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<QCheckBox*>(button))
        return button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    if (qobject_cast<QRadioButton*>(button))
        return button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    return {};
}

// Rect of Widget in the pixels of Shot, a grab of Window.
QRect InShot(const QImage& Shot, QWidget* Window, QWidget* Widget, const QRect& Rect)
{
    const qreal ratio = Shot.devicePixelRatio();
    const QRectF where(Widget->mapTo(Window, Rect.topLeft()), Rect.size());
    return QRectF(where.topLeft() * ratio, where.size() * ratio).toRect();
}

QImage Shown(QWidget* Window)
{
    Window->show();
    if (!QTest::qWaitForWindowExposed(Window))
        FailAt(Window->objectName() + " was never shown", std::source_location::current());
    return Window->grab().toImage();
}

} // namespace

class tst_DarkPalette : public QObject
{
    Q_OBJECT

    QPalette m_before;

private slots:
    void initTestCase()
    {
        m_before = QApplication::palette();
        QApplication::setPalette(DarkPalette());
    }
    void cleanupTestCase() { QApplication::setPalette(m_before); }

    void everyCaptionReadsOnItsBackground()
    {
        TAllWindows all;
        QStringList faint;
        int measured = 0;
        for (QWidget* window : all.List()) {
            const QImage shot = Shown(window);
            for (QWidget* control : window->findChildren<QWidget*>()) {
                // Greyed-out captions are meant to recede.
                if (!control->isVisibleTo(window) || !control->isEnabled())
                    continue;
                const QRect area = CaptionArea(control);
                if (area.isEmpty())
                    continue;
                ++measured;
                const double contrast = TextContrast(shot, InShot(shot, window, control, area));
                if (contrast < kLeastContrast)
                    faint << QString("%1.%2 %3:1")
                                 .arg(window->objectName(), control->objectName())
                                 .arg(contrast, 0, 'f', 1);
            }
            window->hide();
        }
        // The windows hold over thirty captions; fewer measured means their areas were not found.
        QVERIFY2(measured >= 30, qPrintable(QString("only %1 captions measured").arg(measured)));
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join("; ")));
    }

    // The row a pasted digest matches stands out from the others and its texts read, whether the
    // desktop was dark when the table opened or turned dark while it was open.
    void aMarkedDigestRowReads_data()
    {
        QTest::addColumn<bool>("darkBefore");
        QTest::newRow("dark from the start") << true;
        QTest::newRow("turned dark while open") << false;
    }
    void aMarkedDigestRowReads()
    {
        QFETCH(bool, darkBefore);
        if (!darkBefore)
            QApplication::setPalette(m_before);
        ScriptedDialogs dialogs;
        THashDialog dialog;
        Control<QPlainTextEdit>(dialog, "TextBox102")->setPlainText("abc");
        Press(dialog, "AllDigestsItem");
        auto* table = dialog.findChild<TAllHashesDialog*>();
        QVERIFY2(table, "the table of every type's digest did not open");
        Edit(*table, "FindBox")->setText("900150983cd24fb0d6963f7d28e17f72"); // MD5 of "abc"
        auto* rows = Control<QTableWidget>(*table, "DigestTable");
        rows->clearSelection();
        const QList<QTableWidgetItem*> md5 = rows->findItems("MD5", Qt::MatchExactly);
        QCOMPARE(md5.size(), 1);
        const int marked = md5.front()->row(), other = marked == 0 ? 1 : 0;
        rows->scrollToItem(md5.front());
        QApplication::setPalette(DarkPalette());
        const QImage shot = Shown(table);
        QWidget* viewport = rows->viewport();
        const auto cell = [&](int Row, int Column) {
            return InShot(shot, table, viewport, rows->visualItemRect(rows->item(Row, Column)));
        };
        const auto backgroundOf = [&](const QRect& Cell) { return QColor(shot.pixel(Cell.topLeft() + QPoint(1, 1))); };
        QVERIFY2(backgroundOf(cell(marked, 0)) != backgroundOf(cell(other, 0)), "the marked row looks like the others");
        for (int column = 0; column < rows->columnCount(); ++column) {
            const double contrast = TextContrast(shot, cell(marked, column));
            QVERIFY2(contrast >= kLeastContrast,
                     qPrintable(QString("column %1 of the marked row: %2:1").arg(column).arg(contrast, 0, 'f', 1)));
        }
    }
};

VX_GUI_TEST(tst_DarkPalette);
#include "tst_DarkPalette.moc"
