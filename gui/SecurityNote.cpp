// SecurityNote.cpp: the note's menu item, its first showing, and the settings that remember it.
#include "gui/SecurityNote.h"

#include "gui/Dialogs.h"

#include <QAction>
#include <QEvent>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace {

// ~/.config/vexilock/vexilock.conf
class TSettingsMemory final : public INoteMemory
{
public:
    [[nodiscard]] bool WasShown(const QString& Key) const override { return Settings().value(Key).toBool(); }
    void SetShown(const QString& Key) override { Settings().setValue(Key, true); }

private:
    static QSettings Settings() { return QSettings(QSettings::UserScope, "vexilock", "vexilock"); }
};

INoteMemory* g_replacement = nullptr;

// Watches its window's first showing; it goes once the note has been shown by itself.
class TFirstShowing final : public QObject
{
public:
    TFirstShowing(QWidget* Window, QString Text)
        : QObject(Window)
        , m_key(QStringLiteral("SecurityNoteShown/") + Window->objectName())
        , m_text(std::move(Text))
    {
        Window->installEventFilter(this);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::Show || NoteMemory::Current().WasShown(m_key))
            return false;
        NoteMemory::Current().SetShown(m_key);
        auto* window = static_cast<QWidget*>(Watched);
        // After the showing, so the note stands over a painted window rather than before it.
        QTimer::singleShot(0, window, [window, text = m_text] { Dialogs::ShowMessage(window, text); });
        Watched->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QString m_key, m_text;
};

} // namespace

INoteMemory& NoteMemory::Current()
{
    static TSettingsMemory settings;
    return g_replacement ? *g_replacement : settings;
}

INoteMemory* NoteMemory::Install(INoteMemory* Replacement)
{
    return std::exchange(g_replacement, Replacement);
}

void AttachSecurityNote(QWidget* Window, QAction* Item, const QString& Text)
{
    QObject::connect(Item, &QAction::triggered, Window, [Window, Text] { Dialogs::ShowMessage(Window, Text); });
    new TFirstShowing(Window, Text);
}
