#pragma once
class QKeyEvent;
class QWidget;

// Return or the keypad's Enter, with no modifier.
bool IsPlainEnter(const QKeyEvent* Event);

// Enter (either key) on a focused push button of Form presses it, as Space does. Without this a
// button that is not a dialog's default ignores Enter and the key falls through to the window.
void PressButtonsOnEnter(QWidget* Form);
