// The main window's generator controls: the wiring of Button1Click and SpecialStrChange.
#include "gui/TIndex.h"
#include "gui/WindowSet.h"
#include "passwords/PasswordGenerator.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

class tst_TIndex : public QObject
{
    Q_OBJECT

    static QString Generate(TIndex& form)
    {
        QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
        return Control<QLineEdit>(form, "Pass")->text();
    }

private slots:
    void defaultsGiveSevenCharacters()
    {
        TIndex form;
        QCOMPARE(Control<QSpinBox>(form, "Count")->value(), 7);
        QCOMPARE(Control<QLineEdit>(form, "SpecialStr")->text(),
                 QString::fromLatin1(kDefaultSpecialChars.data(), kDefaultSpecialChars.size()));
        QCOMPARE(Generate(form).size(), 7);
        QCOMPARE(Control<QLineEdit>(form, "Pass")->maxLength(), 50);
    }

    void specialStrChangeTicksAndUnticks()
    {
        TIndex form;
        auto* special = Control<QCheckBox>(form, "Special");
        auto* specialStr = Control<QLineEdit>(form, "SpecialStr");
        specialStr->clear();
        QVERIFY(!special->isChecked());
        QTest::keyClicks(specialStr, "#");
        QVERIFY(special->isChecked());
        special->setChecked(false); // unticking by hand with text present stays possible
        QVERIFY(!special->isChecked());
    }

    void specialTickedOverEmptyTextIsUntickedByTheButton()
    {
        TIndex form;
        Control<QLineEdit>(form, "SpecialStr")->clear();
        Control<QCheckBox>(form, "Special")->setChecked(true);
        for (const char* name : {"Lower", "Alpha", "Nums"})
            Control<QCheckBox>(form, name)->setChecked(false);
        QCOMPARE(Generate(form), QString("Не вибрані символи"));
        QVERIFY(!Control<QCheckBox>(form, "Special")->isChecked());
    }

    void noClassGivesTheMessage()
    {
        TIndex form;
        for (const char* name : {"Lower", "Alpha", "Nums", "Special"})
            Control<QCheckBox>(form, name)->setChecked(false);
        QCOMPARE(Generate(form), QString("Не вибрані символи"));
    }

    void countTextIsReadAsTheSpinEditReadsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("not a number") << "abc" << 5;
        QTest::newRow("above") << "99" << 50;
        QTest::newRow("below") << "2" << 5;
        QTest::newRow("inside") << "12" << 12;
    }
    void countTextIsReadAsTheSpinEditReadsIt()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        TIndex form;
        auto* count = Control<QSpinBox>(form, "Count");
        count->findChild<QLineEdit*>()->setText(text);
        QCOMPARE(Generate(form).size(), length);
        QCOMPARE(count->value(), length);
    }

    void onlySpecialWithOneCharRepeatsIt()
    {
        TIndex form;
        for (const char* name : {"Lower", "Alpha", "Nums"})
            Control<QCheckBox>(form, name)->setChecked(false);
        Control<QLineEdit>(form, "SpecialStr")->setText("№");
        QCOMPARE(Generate(form), QString(7, QChar(u'№')));
    }

    void specialCharacterWithoutAByteIsRefusedWithAMessage()
    {
        ScriptedDialogs dialogs;
        TIndex form;
        for (const char* name : {"Lower", "Alpha", "Nums"})
            Control<QCheckBox>(form, name)->setChecked(false);
        Control<QLineEdit>(form, "Pass")->setText("before");
        Control<QLineEdit>(form, "SpecialStr")->setText("中");
        QCOMPARE(Generate(form), QString("before"));
        QCOMPARE(dialogs.LastMessage(), QString("The character '中' (U+4E2D) has no Windows-1251 code"));
    }

    void toolButtonsOpenTheirWindowModallyOverTheMainWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("RSA") << "Button4"
                             << "RSAForm";
        QTest::newRow("Blowfish") << "Button5"
                                  << "BlowFish";
        QTest::newRow("Rijndael") << "Button11"
                                  << "Rijndael";
    }
    void toolButtonsOpenTheirWindowModallyOverTheMainWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        TWindowSet windows;
        Index->show();
        QVERIFY(QTest::qWaitForWindowExposed(Index));
        QWidget* modal = nullptr;
        QPoint offset;
        QTimer closer; // a local timer: it cannot fire after this test has returned
        connect(&closer, &QTimer::timeout, [&] {
            modal = QApplication::activeModalWidget();
            if (!modal)
                return; // not open yet: look again at the next tick
            closer.stop();
            offset = modal->frameGeometry().center() - Index->frameGeometry().center();
            modal->close();
        });
        closer.start(10);
        QTest::mouseClick(Control<QPushButton>(*Index, qPrintable(button)), Qt::LeftButton);
        QVERIFY(modal);
        QCOMPARE(modal->windowTitle(), title);
        QVERIFY(!modal->isVisible());
        // The frame of a window never shown is not known yet, so its margins may shift the centre a little.
        QVERIFY2(qAbs(offset.x()) <= 3 && qAbs(offset.y()) <= 3,
                 qPrintable(QString("off by %1,%2").arg(offset.x()).arg(offset.y())));
    }
};

QTEST_MAIN(tst_TIndex)
#include "tst_TIndex.moc"
