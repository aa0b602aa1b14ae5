// Tabout.cpp: the about window's picture, its click and keys, and its close request.
#include "gui/Tabout.h"

#include "gui/DefaultHandler.h"
#include "gui/JpegImage.h"
#include "gui/TIndex.h"
#include "gui/WindowPlacement.h"
#include "gui/WindowSet.h"
#include "ui_Tabout.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QString kPicture = QStringLiteral(":/about.jpg");

// The picture is built into the program, so a failure here is a broken build; the window then
// says why in place of the picture and still hands control back when clicked.
void ShowPicture(QLabel* Image)
{
    QFile file(kPicture);
    if (!file.open(QIODevice::ReadOnly)) {
        Image->setText(QStringLiteral("Cannot read the picture %1").arg(kPicture));
        return;
    }
    try {
        Image->setPixmap(QPixmap::fromImage(DecodeJpeg(file.readAll())));
    } catch (const EJpegError& e) {
        Image->setText(QString::fromUtf8(e.what()));
    }
}

// A click is a left-button release over the control the press began on.
bool IsClick(const QWidget* Control, const QEvent* Event)
{
    if (Event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(Event);
    return mouse->button() == Qt::LeftButton && Control->rect().contains(mouse->position().toPoint());
}

// The window has no control to take the keyboard: these keys stand for the click on the picture.
bool IsReturnKey(const QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return Event->modifiers() == Qt::NoModifier || Event->modifiers() == Qt::KeypadModifier;
    default: return false;
    }
}

} // namespace

Tabout::Tabout(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_ui(std::make_unique<Ui::Tabout>())
{
    m_ui->setupUi(this);
    setFixedSize(size());
    // Without a frame the window's frame is its client area, known before the first showing. The
    // desktop is the whole screen, panels included, which is the hashing window's rule too.
    CentreOnDesktop(this);
    ShowPicture(m_ui->Image1);
    m_ui->Image1->installEventFilter(this);
}

Tabout::~Tabout() = default;

bool Tabout::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == m_ui->Image1 && IsClick(m_ui->Image1, Event)) {
        Guarded(this, &Tabout::Image1Click)();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void Tabout::keyPressEvent(QKeyEvent* Event)
{
    if (IsReturnKey(Event))
        Guarded(this, &Tabout::Image1Click)();
    else
        QWidget::keyPressEvent(Event);
}

// The main window was only hidden, so it comes back where it was and with what it held.
void Tabout::Image1Click()
{
    hide();
    Index->show();
}

void Tabout::closeEvent(QCloseEvent* Event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    Event->setAccepted(canClose);
}

// The window stands in for the main window, so a request to close it (Alt+F4, the window list) is a
// request to close the main window: the about window goes when that one agrees, and with both gone
// the program ends. Should the main window refuse, the about window stays up.
void Tabout::FormCloseQuery(bool& CanClose)
{
    CanClose = Index->close();
}
