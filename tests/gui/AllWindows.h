#pragma once
// Every window of the program at once, for the tests that hold for all of them: the seven made at
// start-up, the age window made after them, and the hashing window, which is otherwise made on demand.
#include "gui/HashDialog.h"
#include "gui/TAgeForm.h"
#include "gui/TBlowFishForm.h"
#include "gui/TIndex.h"
#include "gui/TPassTestForm.h"
#include "gui/TRSAForm.h"
#include "gui/TRijdaelForm.h"
#include "gui/TXoRForm.h"
#include "gui/Tabout.h"
#include "gui/WindowSet.h"

#include <QList>
#include <QtTest>

struct TAllWindows
{
    TWindowSet Windows;
    THashDialog Hash;

    QList<QWidget*> List()
    {
        return {Index, XoRForm, PassTestForm, RSAForm, BlowFishForm, RijdaelForm, about, AgeForm, &Hash};
    }

    // The window whose object name (its class) is Name; a missing one fails the test.
    QWidget* Window(const QString& Name)
    {
        for (QWidget* window : List())
            if (window->objectName() == Name)
                return window;
        QTest::qFail(qPrintable("no window " + Name), __FILE__, __LINE__);
        return Index;
    }
};
