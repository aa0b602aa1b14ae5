#pragma once
// An exception must not leave a Qt slot. Handlers are connected through Guarded(): the handler
// itself catches nothing, and the user sees the component's message while the window stays usable,
// as the toolkit's default handler would show it, with its Ukrainian explanation under it.
#include "gui/Dialogs.h"
#include "gui/ErrorExplanations.h"

#include <QString>
#include <exception>

// A component's English Message in an error box, and under it what it means and what to do.
inline void ShowComponentError(QWidget* Parent, const QString& Message, const TErrorFacts& Facts = {})
{
    Dialogs::ShowMessage(Parent, Message, TMessageKind::Error, ExplainError(Message, Facts));
}

// Handler may be a member of Form's base (the shared handlers of the file windows), and may take
// what its event carries (the name of a dropped file): the guarded call takes the same arguments.
// A window that knows more of the case than a message says (the length of the typed key) gives it
// through a public ErrorFacts().
template <class Form, class Base, class... Args>
auto Guarded(Form* form, void (Base::*handler)(Args...))
{
    return [form, handler](Args... args) {
        try {
            (form->*handler)(args...);
        } catch (const std::exception& e) {
            TErrorFacts facts;
            if constexpr (requires { form->ErrorFacts(); })
                facts = form->ErrorFacts();
            ShowComponentError(form, QString::fromUtf8(e.what()), facts);
        }
    };
}
