// Start-up: every window exists, only the main window shows.
#include "gui/TBlowFishForm.h"
#include "gui/TIndex.h"
#include "gui/TPassTestForm.h"
#include "gui/TRSAForm.h"
#include "gui/TRijdaelForm.h"
#include "gui/TXoRForm.h"
#include "gui/Tabout.h"
#include "gui/WindowSet.h"
#include "tests/gui/GuiTests.h"

#include <QApplication>
#include <QtTest>

class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void onlyTheMainWindowIsVisible()
    {
        TWindowSet windows;
        QVERIFY(Index);
        QVERIFY(!Index->isVisible());
        Index->show();
        QVERIFY(QTest::qWaitForWindowExposed(Index));
        const auto visible = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += w->isVisible();
            return n;
        };
        QCOMPARE(visible(), 1);
        const std::pair<QWidget*, QString> tools[] = {
            {XoRForm, "XoR"},          {PassTestForm, "Первірка надійності паролю"},
            {RSAForm, "RSAForm"},      {BlowFishForm, "BlowFish"},
            {RijdaelForm, "Rijndael"}, {about, "Про  Vexilock"}};
        for (const auto& [window, title] : tools) {
            QVERIFY(window && !window->isVisible());
            QCOMPARE(window->windowTitle(), title);
        }
        // The hashing window is made each time it is opened, never at start-up.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!w->inherits("THashDialog"));
        QCOMPARE(Index->windowTitle(), QString("Vexilock"));
        QCOMPARE(Index->size(), QSize(353, 349));
    }

    void theMainWindowIsCentred()
    {
        TWindowSet windows;
        Index->show();
        const QRect screen = Index->screen()->availableGeometry();
        // The frame is not known before the first showing, so its margins may shift the centre a little.
        const QPoint offset = Index->frameGeometry().center() - screen.center();
        QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3,
                 qPrintable(QString("off by %1,%2").arg(offset.x()).arg(offset.y())));
    }
};

VX_GUI_TEST(tst_Startup);
#include "tst_Startup.moc"
