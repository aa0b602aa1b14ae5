// At a scale of 1.5 every edit's frame is drawn on all four sides. Run with QT_SCALE_FACTOR=1.5:
// a frame whose logical edge falls on half a device pixel (the hashing window's text at y=15,
// its result box's bottom at 140) used to lose that side.
#include "gui/WholePixelFrames.h"
#include "tests/gui/AllWindows.h"
#include "tests/gui/GuiTests.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QAbstractScrollArea>
#include <QtTest>
#include <cmath>

namespace {

// The darkest grey in the two device pixels each side of Edge (a logical coordinate across the
// frame's side) at Along, the side's middle, in Shot.
int DarkestAcross(const QImage& Shot, Qt::Orientation Across, qreal Edge, qreal Along)
{
    const qreal ratio = Shot.devicePixelRatio();
    const int edge = static_cast<int>(std::floor(Edge * ratio)), along = static_cast<int>(Along * ratio);
    int darkest = 255;
    for (int at = edge - 2; at <= edge + 1; ++at) {
        const QPoint pixel = Across == Qt::Vertical ? QPoint(along, at) : QPoint(at, along);
        if (Shot.rect().contains(pixel))
            darkest = std::min(darkest, qGray(Shot.pixel(pixel)));
    }
    return darkest;
}

} // namespace

class tst_WholePixelFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallWholePixelFrames();
        QCOMPARE(QWidget().devicePixelRatioF(), 1.5);
    }

    void everyEditKeepsEveryFrameSide()
    {
        ScriptedDialogs dialogs;
        TAllWindows all;
        QStringList cut;
        int frames = 0;
        for (QWidget* window : all.List()) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QImage shot = window->grab().toImage();
            // A frame line is darker than the window behind it and than the field inside it.
            const int lightest = std::min(qGray(window->palette().color(QPalette::Window).rgb()),
                                          qGray(window->palette().color(QPalette::Base).rgb())) -
                                 0x20;
            for (QAbstractScrollArea* edit : window->findChildren<QAbstractScrollArea*>()) {
                if (!edit->isVisibleTo(window) || edit->frameShape() == QFrame::NoFrame)
                    continue;
                ++frames;
                const QRectF box(edit->mapTo(window, QPoint(0, 0)), edit->size());
                const struct
                {
                    const char* Name;
                    Qt::Orientation Across;
                    qreal Edge, Along;
                } sides[] = {
                    {"top", Qt::Vertical, box.top() + 1, box.center().x()},
                    {"bottom", Qt::Vertical, box.bottom(), box.center().x()},
                    {"left", Qt::Horizontal, box.left() + 1, box.center().y()},
                    {"right", Qt::Horizontal, box.right(), box.center().y()},
                };
                for (const auto& side : sides)
                    if (DarkestAcross(shot, side.Across, side.Edge, side.Along) > lightest)
                        cut << QString("%1.%2 %3").arg(window->objectName(), edit->objectName(), side.Name);
            }
            window->hide();
        }
        // The hashing window's two boxes, the RSA window's key memos and text boxes at least.
        QVERIFY2(frames >= 6, qPrintable(QString("only %1 framed edits found").arg(frames)));
        QVERIFY2(cut.isEmpty(), qPrintable("frames drawn without a side: " + cut.join("; ")));
    }
};

VX_GUI_TEST(tst_WholePixelFrames);
#include "tst_WholePixelFrames.moc"
