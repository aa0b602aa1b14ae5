#pragma once
// An exception must not leave a Qt slot. Handlers are connected through Guarded(): the handler
// itself catches nothing, and the user sees the component's message while the window stays usable,
// as the toolkit's default handler would show it.
#include "gui/Dialogs.h"

#include <QString>
#include <exception>

template <class Form>
auto Guarded(Form* form, void (Form::*handler)())
{
    return [form, handler] {
        try {
            (form->*handler)();
        } catch (const std::exception& e) {
            Dialogs::ShowMessage(form, QString::fromUtf8(e.what()));
        }
    };
}
