// QtTranslations.cpp: Qt's Ukrainian catalogue, as the distribution installs it, and the program's own
// entries for the texts it lacks.
#include "gui/QtTranslations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

struct TEntry
{
    const char* Context;
    const char* Source;
    const char* Translation;
};

// Qt 6 asks for these under a context its Ukrainian catalogue does not have yet: the catalogue holds
// the same words under QFileDialog, where Qt 5 asked for them.
constexpr TEntry kEntries[] = {
    {"QAbstractFileIconProvider", "Folder", "Тека"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "Unknown", "Невідомо"},
};

class TOwnCatalogue final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char* Context, const char* SourceText, const char* /*Disambiguation*/,
                      int /*N*/) const override
    {
        for (const TEntry& entry : kEntries)
            if (qstrcmp(entry.Context, Context) == 0 && qstrcmp(entry.Source, SourceText) == 0)
                return QString::fromUtf8(entry.Translation);
        return {};
    }

    // Qt skips an empty translator; this one has no file to load.
    [[nodiscard]] bool isEmpty() const override { return false; }
};

} // namespace

bool InstallQtTranslations(const QString& Folder)
{
    QCoreApplication::installTranslator(new TOwnCatalogue(QCoreApplication::instance()));
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_uk"), Folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
