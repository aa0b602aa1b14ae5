// EnterPressesButtons.cpp: one filter per window, watching its push buttons.
#include "gui/EnterPressesButtons.h"

#include <QKeyEvent>
#include <QPushButton>

bool IsPlainEnter(const QKeyEvent* Event)
{
    const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    return enter && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

namespace {

class TEnterPressesButton final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress || !IsPlainEnter(static_cast<QKeyEvent*>(Event)))
            return false;
        static_cast<QPushButton*>(Watched)->click(); // a disabled button ignores it
        return true;
    }
};

} // namespace

void PressButtonsOnEnter(QWidget* Form)
{
    auto* filter = new TEnterPressesButton(Form);
    for (QPushButton* button : Form->findChildren<QPushButton*>())
        button->installEventFilter(filter);
}
