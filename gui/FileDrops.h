#pragma once
// Files dropped on a window. A drag that carries addresses (a file manager's) is a file drop: one
// local file goes to the handler of the place it was dropped on; several files, a folder or an
// address that is no local file are refused with a message. Drags of plain text stay the controls'
// own, so text moves between edits as it does without file drops.
#include <QObject>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QMimeData;
class QWidget;

// What a drag carries, as a file drop sees it: one local file's name, or the message refusing it.
struct TDroppedFile
{
    QString FileName; // empty when refused
    QString Refusal;  // empty when FileName is set
};
[[nodiscard]] TDroppedFile DroppedFile(const QMimeData& Data);

// Called with the dropped file's name. Window handlers throw as their other handlers do, so they come
// through Guarded().
using TFileDropHandler = std::function<void(const QString& FileName)>;

// The file drops of one window, owned by it. A file dropped on a zone, or on any control inside one,
// goes to that zone's handler; one dropped anywhere else in the window goes to Elsewhere, or, without
// it, is not taken there. A handler runs once the drop has ended, so a message or a long job it
// starts never keeps the drag's source waiting; a drop while a job runs is not taken.
class TFileDrops final : public QObject
{
public:
    // Looks at the drags of Window and of the controls it holds when this is made.
    explicit TFileDrops(QWidget* Window, TFileDropHandler Elsewhere = {});

    void AddZone(QWidget* Zone, TFileDropHandler Handler);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The handler of the place Watched is in, or null where no file is taken.
    [[nodiscard]] const TFileDropHandler* HandlerFor(const QObject* Watched) const;

    QWidget* m_window;
    TFileDropHandler m_elsewhere;
    std::vector<std::pair<const QWidget*, TFileDropHandler>> m_zones;
};
