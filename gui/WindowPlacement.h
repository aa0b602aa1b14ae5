#pragma once
// Without a window manager Qt centres nothing, so windows that open centred are placed here.
class QMenuBar;
class QWidget;

// Moves Window so that its frame is centred on the screen it is on (the primary screen before it is shown).
void CentreOnScreen(QWidget* Window);
// Moves Window so that its frame is centred over Owner's frame, kept on Owner's screen where it fits.
void CentreOver(QWidget* Window, const QWidget* Owner);
// Moves Window so that its frame sits at half the desktop's right and bottom edges less half its own
// width and height, halves truncated: the hashing window's own rule, which ignores panels.
void CentreOnDesktop(QWidget* Window);

enum class TFormBorder { Fixed, Sizeable };

// Puts Menu above Form's client area, whose control positions then stay client-area positions, and
// sizes Form to the two together (fixed, or as its starting size), so that it can be placed before
// its first showing. Form has a box layout around its client area.
void PlaceMenuAboveClientArea(QWidget* Form, QMenuBar* Menu, TFormBorder Border = TFormBorder::Fixed);
