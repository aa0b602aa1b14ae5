#pragma once
// Every window test class is built into one program, which ctest starts once per class with the
// class's name as its first argument: each class still runs in a process and an application of its
// own, and the suite links one binary instead of one per class.
#include <QObject>
#include <memory>

using TGuiTestFactory = std::unique_ptr<QObject> (*)();

// Adds a class to the program under Name; returns true so that it can initialise a static.
bool RegisterGuiTest(const char* Name, TGuiTestFactory Make);

// In place of QTEST_MAIN at the end of a test class's file.
#define VX_GUI_TEST(Class)                                                                                             \
    [[maybe_unused]] static const bool g_registered##Class =                                                           \
        RegisterGuiTest(#Class, [] { return std::unique_ptr<QObject>(new Class); })
