// The main window's generator controls: the wiring of Button1Click and SpecialStrChange, and the
// password's tooltip with its strength and, for a fresh draw, the generator's entropy.
#include "gui/QtText.h"
#include "gui/TIndex.h"
#include "gui/WindowSet.h"
#include "passwords/PasswordGenerator.h"
#include "passwords/StrengthEstimate.h"
#include "tests/gui/FormTestSupport.h"
#include "tests/gui/GuiTests.h"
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

    // The expected entropies are worked out by hand: Length × (log2 of the classes drawn among + the
    // mean entropy of a character within them), rounded down.
    void aDrawsTooltipGivesItsGeneratorEntropy_data()
    {
        QTest::addColumn<QStringList>("ticked"); // of Lower, Alpha, Nums
        QTest::addColumn<QString>("specialStr"); // empty: Special unticked
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("entropy");
        QTest::newRow("digits") << QStringList{"Nums"} << "" << 10 << "Ентропія генератора: 33 біт, дуже слабкий";
        QTest::newRow("letters and digits")
            << QStringList{"Lower", "Alpha", "Nums"} << "" << 12 << "Ентропія генератора: 66 біт, надійний";
        QTest::newRow("every class, default specials")
            << QStringList{"Lower", "Alpha", "Nums"}
            << QString::fromLatin1(kDefaultSpecialChars.data(), kDefaultSpecialChars.size()) << 7
            << "Ентропія генератора: 43 біт, слабкий";
        QTest::newRow("lower and a repeated special")
            << QStringList{"Lower"} << "##$" << 9 << "Ентропія генератора: 34 біт, дуже слабкий";
        QTest::newRow("one special character")
            << QStringList{} << "#" << 7 << "Ентропія генератора: 0 біт, дуже слабкий";
    }
    void aDrawsTooltipGivesItsGeneratorEntropy()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, specialStr);
        QFETCH(int, count);
        QFETCH(QString, entropy);
        TIndex form;
        for (const char* name : {"Lower", "Alpha", "Nums"})
            Control<QCheckBox>(form, name)->setChecked(ticked.contains(name));
        Control<QLineEdit>(form, "SpecialStr")->setText(specialStr);
        Control<QSpinBox>(form, "Count")->setValue(count);
        auto* pass = Control<QLineEdit>(form, "Pass");
        const QString password = Generate(form);
        QCOMPARE(password.size(), count);
        const QString estimate = QString::fromStdString(StrengthText(EstimateStrength(ToCp1251(password))));
        QCOMPARE(pass->toolTip(), estimate + '\n' + entropy);
        // Edited, it is no longer the draw the entropy describes; undone, it is again.
        QTest::keyClicks(pass, "x");
        QCOMPARE(pass->toolTip(), QString::fromStdString(StrengthText(EstimateStrength(ToCp1251(password + "x")))));
        QTest::keyClick(pass, Qt::Key_Backspace);
        QCOMPARE(pass->toolTip(), estimate + '\n' + entropy);
    }

    // "Не вибрані символи" is a message, not a password to estimate; typed by hand it is one.
    void noClassGivesNoTooltip()
    {
        TIndex form;
        for (const char* name : {"Lower", "Alpha", "Nums", "Special"})
            Control<QCheckBox>(form, name)->setChecked(false);
        auto* pass = Control<QLineEdit>(form, "Pass");
        pass->setText("abc");
        QVERIFY(!pass->toolTip().isEmpty());
        QCOMPARE(Generate(form), QString("Не вибрані символи"));
        QCOMPARE(pass->toolTip(), QString());
        QTest::keyClicks(pass, "!");
        QVERIFY2(pass->toolTip().startsWith("Оцінка: "), qPrintable(pass->toolTip()));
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

VX_GUI_TEST(tst_TIndex);
#include "tst_TIndex.moc"
