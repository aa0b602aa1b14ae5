#pragma once
// An exception must not leave a Qt slot. Handlers are connected through Guarded(): the handler
// itself catches nothing, and the user sees the component's message while the window stays usable,
// as the toolkit's default handler would show it.
#include "gui/Dialogs.h"

#include <QString>
#include <exception>

// Handler may be a member of Form's base (the shared handlers of the file windows).
template <class Form, class Base>
auto Guarded(Form* form, void (Base::*handler)())
{
    return [form, handler] {
        try {
            (form->*handler)();
        } catch (const std::exception& e) {
            Dialogs::ShowMessage(form, QString::fromUtf8(e.what()), TMessageKind::Error);
        }
    };
}
