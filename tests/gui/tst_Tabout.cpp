// The about window: the round trip from the main window and back, by a click or a key, a close request
// that ends the program, the picture drawn at its own size; and the libjpeg decoder behind it, with pictures it must
// refuse.
#include "gui/JpegImage.h"
#include "gui/TIndex.h"
#include "gui/Tabout.h"
#include "gui/WindowSet.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Encoded by Qt's own JPEG writer, so the decoder is checked against another implementation.
QByteArray EncodeJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.write(image);
    return bytes;
}

// The number of colour components in the first start-of-frame marker, or 0 when there is none.
int ComponentCount(const QByteArray& jpeg)
{
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    return sof < 0 || sof + 9 >= jpeg.size() ? 0 : static_cast<unsigned char>(jpeg[sof + 9]);
}

// Four solid quadrants of 16 x 16, one colour per block row and column, so no block mixes colours.
QImage Quadrants()
{
    QImage image(32, 32, QImage::Format_RGB888);
    const QColor colours[] = {QColor(200, 30, 40), QColor(20, 180, 60), QColor(30, 40, 210), QColor(250, 250, 250)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixelColor(x, y, colours[(y / 16) * 2 + x / 16]);
    return image;
}

// The largest difference of one channel between two images of the same size.
int MaxChannelDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            worst = std::max(
                {worst, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    return worst;
}

QByteArray AboutPictureBytes()
{
    QFile file(":/about.jpg");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QWidget*> VisibleWindows()
{
    QList<QWidget*> visible;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visible << w;
    return visible;
}

QLabel* Image1()
{
    return Control<QLabel>(*about, "Image1");
}

// Runs the program's loop until something ends it; false when it had to be ended after ten seconds,
// so that a test reports instead of hanging.
bool LoopEnds()
{
    bool hung = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        hung = true;
        QCoreApplication::quit();
    });
    guard.start(10000);
    return QApplication::exec() == 0 && !hung;
}

void ShowAbout()
{
    QTest::mouseClick(Control<QPushButton>(*Index, "Button6"), Qt::LeftButton);
}

} // namespace

class tst_Tabout : public QObject
{
    Q_OBJECT

private slots:
    void roundTripHidesAndRestoresTheMainWindow()
    {
        TWindowSet windows;
        Index->show();
        QVERIFY(QTest::qWaitForWindowExposed(Index));
        auto* pass = Control<QLineEdit>(*Index, "Pass");
        auto* specialStr = Control<QLineEdit>(*Index, "SpecialStr");
        pass->setText("k3y!");
        specialStr->setText("#%");
        Index->move(Index->pos() + QPoint(40, 25)); // moved by the user before leaving
        const QRect where = Index->geometry();

        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(Control<QPushButton>(*Index, "Button6"), Qt::LeftButton);
            QCOMPARE(VisibleWindows(), QList<QWidget*>{about});
            QVERIFY(QTest::qWaitForWindowExposed(about));
            const QPoint offset = about->frameGeometry().center() - about->screen()->geometry().center();
            QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                     qPrintable(QString("off by %1,%2").arg(offset.x()).arg(offset.y())));

            QTest::mouseClick(Image1(), Qt::LeftButton);
            QCOMPARE(VisibleWindows(), QList<QWidget*>{Index});
            QCOMPARE(Index->geometry(), where);
            QCOMPARE(pass->text(), QString("k3y!"));
            QCOMPARE(specialStr->text(), QString("#%"));
        }
    }

    // Qt ends the program when its last window closes: hiding the main window for the about window
    // must not count as that, and closing the main window must still end the program.
    void theProgramEndsWithTheMainWindowOnly()
    {
        TWindowSet windows;
        Index->show();
        QStringList steps;
        QTimer::singleShot(0, [&] {
            ShowAbout();
            steps << "about";
            QTimer::singleShot(0, [&] {
                QTest::mouseClick(Image1(), Qt::LeftButton);
                steps << "back";
                QTimer::singleShot(0, [&] {
                    steps << "closing";
                    Index->close();
                });
            });
        });
        QVERIFY(LoopEnds());
        QCOMPARE(steps, (QStringList{"about", "back", "closing"}));
    }

    // The window takes no focus of its own: the keys that press a button stand for the click, and
    // other keys leave it up. Typed through the window system, as the user types them.
    void keysThatBringTheMainWindowBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("back");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    }
    void keysThatBringTheMainWindowBack()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, back);
        TWindowSet windows;
        Index->show();
        ShowAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QTest::keyClick(about->windowHandle(), Qt::Key(key), modifiers);
        QCOMPARE(VisibleWindows(), QList<QWidget*>{back ? static_cast<QWidget*>(Index) : about});
    }

    // The about window stands in for the main window, which is hidden: a request to close it, from the
    // window system (Alt+F4) or not, ends the program as closing the main window does.
    void aCloseRequestEndsTheProgram_data()
    {
        QTest::addColumn<bool>("fromWindowSystem");
        QTest::newRow("close()") << false;
        QTest::newRow("window system, as Alt+F4") << true;
    }
    void aCloseRequestEndsTheProgram()
    {
        QFETCH(bool, fromWindowSystem);
        TWindowSet windows;
        Index->show();
        QTimer::singleShot(0, [&] {
            ShowAbout();
            QTimer::singleShot(0, [&] {
                if (fromWindowSystem)
                    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                        about->windowHandle());
                else
                    about->close();
            });
        });
        QVERIFY(LoopEnds());
        QCOMPARE(VisibleWindows(), QList<QWidget*>());
    }

    void pictureIsDrawnUnscaledFromTheTopLeft()
    {
        Tabout form;
        QCOMPARE(form.windowTitle(), QString("Про  Vexilock"));
        QVERIFY(form.isWindow() && form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!form.isVisible());
        QCOMPARE(form.size(), QSize(755, 297));
        QCOMPARE(form.minimumSize(), form.maximumSize());

        const QByteArray bytes = AboutPictureBytes();
        QVERIFY2(!bytes.isEmpty(), "no :/about.jpg among the resources");
        const QImage picture = DecodeJpeg(bytes);
        QCOMPARE(picture.size(), QSize(756, 300));
        const QImage drawn = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn, picture.copy(0, 0, 755, 297).convertToFormat(QImage::Format_RGB32));
    }

    void decodesColourAndGreyPictures_data()
    {
        QTest::addColumn<QImage>("original");
        QTest::addColumn<int>("components");
        QTest::newRow("colour") << Quadrants() << 3;
        QTest::newRow("grey") << Quadrants().convertToFormat(QImage::Format_Grayscale8) << 1;
    }
    void decodesColourAndGreyPictures()
    {
        QFETCH(QImage, original);
        QFETCH(int, components);
        const QByteArray jpeg = EncodeJpeg(original);
        QCOMPARE(ComponentCount(jpeg), components);

        const QImage decoded = DecodeJpeg(jpeg);
        QCOMPARE(decoded.size(), original.size());
        QCOMPARE(decoded.format(), QImage::Format_RGB888);
        // Qt's reader smooths the colour edges between quadrants alike; their centres keep the colours.
        const QImage byQt = QImage::fromData(jpeg, "jpeg").convertToFormat(QImage::Format_RGB888);
        QVERIFY2(MaxChannelDifference(decoded, byQt) <= 2, "differs from Qt's reader");
        const QImage expected = original.convertToFormat(QImage::Format_RGB888);
        for (const QRect quadrant :
             {QRect(0, 0, 16, 16), QRect(16, 0, 16, 16), QRect(0, 16, 16, 16), QRect(16, 16, 16, 16)}) {
            const QRect centre(quadrant.topLeft() + QPoint(6, 6), QSize(4, 4));
            QVERIFY2(MaxChannelDifference(decoded.copy(centre), expected.copy(centre)) <= 3,
                     "a quadrant changed colour");
        }
    }

    void refusesPicturesItCannotDecode_data()
    {
        const QByteArray good = EncodeJpeg(Quadrants());
        QByteArray smeared = good;
        smeared.replace(smeared.size() / 2, smeared.size() / 4, QByteArray(smeared.size() / 4, '\xFF'));
        QByteArray badFrame = good;
        badFrame[badFrame.indexOf("\xFF\xC0") + 9] = 7; // seven colour components

        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a JPEG") << QByteArray("GIF89a, a picture of another kind");
        QTest::newRow("start of image only") << good.left(2);
        QTest::newRow("cut in the middle") << good.left(good.size() / 2);
        QTest::newRow("last marker cut") << good.chopped(2);
        QTest::newRow("scan data smeared") << smeared;
        QTest::newRow("frame header damaged") << badFrame;
    }
    void refusesPicturesItCannotDecode()
    {
        QFETCH(QByteArray, bytes);
        try {
            const QImage image = DecodeJpeg(bytes);
            QFAIL(qPrintable(QString("decoded a %1x%2 picture").arg(image.width()).arg(image.height())));
        } catch (const EJpegError& e) {
            QVERIFY2(QByteArray(e.what()).startsWith("Cannot decode the JPEG picture: "), e.what());
            qInfo("%s", e.what());
        }
    }
};

VX_GUI_TEST(tst_Tabout);
#include "tst_Tabout.moc"
