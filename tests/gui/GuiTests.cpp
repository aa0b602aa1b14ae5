// The window tests' main(): runs the one class its first argument names, set up as QTEST_MAIN sets
// up a class of its own.
#include "tests/gui/GuiTests.h"

#include "gui/SecurityNote.h"

#include <QApplication>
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

// Every note that shows once counts as shown, so no test meets one it did not ask for and the user's
// settings are never touched; the notes' own tests install a memory of their own (NoteMemory.h).
class TAllNotesShown final : public INoteMemory
{
public:
    [[nodiscard]] bool WasShown(const QString&) const override { return true; }
    void SetShown(const QString&) override {}
};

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

    TAllNotesShown notesShown;
    NoteMemory::Install(&notesShown);
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> test = found->second();
    return QTest::qExec(test.get(), count, args.data());
}
