#pragma once
class QWidget;

// The forms name Windows faces; these map them to installed faces of the same shape and metrics.
void InstallFontSubstitutes();

// Form fonts are stored as a height in pixels, which a .ui font cannot hold: the form's dynamic
// property "fontPixelSize" gives it, and this applies it to the form's font (its family comes from the .ui).
void ApplyStoredFontPixelSize(QWidget* Form);
