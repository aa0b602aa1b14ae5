// The window tests' main(): runs the one class its first argument names, set up as QTEST_MAIN sets
// up a class of its own.
#include "tests/gui/GuiTests.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, TGuiTestFactory>& Registry()
{
    static std::map<std::string, TGuiTestFactory> registry;
    return registry;
}

} // namespace

bool RegisterGuiTest(const char* Name, TGuiTestFactory Make)
{
    return Registry().emplace(Name, Make).second;
}

int main(int argc, char** argv)
{
    const auto found = argc > 1 ? Registry().find(argv[1]) : Registry().end();
    if (found == Registry().end()) {
        std::fprintf(stderr, "usage: %s CLASS [Qt Test options]\nclasses:", argv[0]);
        for (const auto& [name, make] : Registry())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Qt Test sees the program's name and the options after the class, as if the class were the program.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);

    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // The user's settings stay untouched, and every window counts as opened before, so that no test
    // meets a first-opening note it does not look for; the note's own test forgets it.
    const QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings(QStringLiteral("vexilock"), QStringLiteral("vexilock")).setValue("FirstOpening/RSAForm", true);
    const std::unique_ptr<QObject> test = found->second();
    return QTest::qExec(test.get(), count, args.data());
}
