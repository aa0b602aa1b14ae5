#pragma once
// An exception must not leave a Qt slot. Handlers are connected through Guarded(): the handler
// itself catches nothing, and the user sees the component's message while the window stays usable,
// as the toolkit's default handler would show it.
#include "gui/Dialogs.h"

#include <QString>
#include <exception>

// Handler may be a member of Form's base (the shared handlers of the file windows), and may take
// what its event carries (the name of a dropped file): the guarded call takes the same arguments.
template <class Form, class Base, class... Args>
auto Guarded(Form* form, void (Base::*handler)(Args...))
{
    return [form, handler](Args... args) {
        try {
            (form->*handler)(args...);
        } catch (const std::exception& e) {
            Dialogs::ShowMessage(form, QString::fromUtf8(e.what()), TMessageKind::Error);
        }
    };
}
