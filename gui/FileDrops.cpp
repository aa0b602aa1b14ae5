// FileDrops.cpp: which file a drag carries, and which handler of a window takes it.
#include "gui/FileDrops.h"

#include "gui/Dialogs.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <algorithm>

namespace {

const QString kOneFileOnly = QStringLiteral("Можна перетягнути лише один файл.");
const QString kFolder = QStringLiteral("«%1» — це папка. Перетягніть один файл.");
const QString kNotLocal = QStringLiteral("«%1» — не локальний файл. Перетягніть файл з цього комп’ютера.");

// The file stays where it is: a source that offers to move it must not delete it after the drop.
void AcceptAsCopy(QDropEvent& Event)
{
    if (Event.possibleActions() & Qt::CopyAction) {
        Event.setDropAction(Qt::CopyAction);
        Event.accept();
    } else {
        Event.acceptProposedAction();
    }
}

} // namespace

TDroppedFile DroppedFile(const QMimeData& Data)
{
    const QList<QUrl> urls = Data.urls();
    if (urls.size() != 1)
        return {.FileName = {}, .Refusal = kOneFileOnly};
    const QUrl& url = urls.front();
    if (!url.isLocalFile())
        return {.FileName = {}, .Refusal = kNotLocal.arg(url.toDisplayString())};
    const QString name = url.toLocalFile();
    if (QFileInfo(name).isDir())
        return {.FileName = {}, .Refusal = kFolder.arg(name)};
    return {.FileName = name, .Refusal = {}};
}

TFileDrops::TFileDrops(QWidget* Window, TFileDropHandler Elsewhere)
    : QObject(Window)
    , m_window(Window)
    , m_elsewhere(std::move(Elsewhere))
{
    // A drag goes to the control under it that takes drops, else to the nearest container that
    // does: the edits and memos take text drops themselves, so each is watched as well as the window.
    if (m_elsewhere)
        m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
    for (QWidget* control : m_window->findChildren<QWidget*>())
        control->installEventFilter(this);
}

void TFileDrops::AddZone(QWidget* Zone, TFileDropHandler Handler)
{
    Zone->setAcceptDrops(true);
    m_zones.emplace_back(Zone, std::move(Handler));
}

const TFileDropHandler* TFileDrops::HandlerFor(const QObject* Watched) const
{
    for (const QObject* place = Watched; place; place = place->parent()) {
        const auto zone =
            std::find_if(m_zones.begin(), m_zones.end(), [place](const auto& Entry) { return Entry.first == place; });
        if (zone != m_zones.end())
            return &zone->second;
        if (place == m_window)
            break;
    }
    return m_elsewhere ? &m_elsewhere : nullptr;
}

bool TFileDrops::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto& drop = static_cast<QDropEvent&>(*Event);
    if (!drop.mimeData() || !drop.mimeData()->hasUrls())
        return false;
    const TFileDropHandler* handler = HandlerFor(Watched);
    if (!handler)
        return false;
    // Whatever the drag carries is taken, so that a refusal can say why at the drop.
    AcceptAsCopy(drop);
    if (type == QEvent::Drop) {
        const TDroppedFile file = DroppedFile(*drop.mimeData());
        QMetaObject::invokeMethod(
            this,
            [this, file, handler = *handler] {
                if (file.FileName.isEmpty())
                    Dialogs::ShowMessage(m_window, file.Refusal, TMessageKind::Warning);
                else
                    handler(file.FileName);
            },
            Qt::QueuedConnection);
    }
    return true;
}
