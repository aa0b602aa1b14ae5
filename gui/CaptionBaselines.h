#pragma once
class QWidget;

// Form positions put a caption's box level with its edit's box, yet the two draw their text at
// different heights within them. This moves each caption that sits beside its buddy edit (a line edit,
// spin box, editable combo box or text box) up or down so that both texts share a baseline, when Form is first shown.
void AlignCaptionsToEdits(QWidget* Form);

// The y of the baseline of Label's text, or of the first line of Edit's text, in Form's coordinates;
// -1 for a widget that draws no text line.
int CaptionBaseline(const QWidget* Label, const QWidget* Form);
int EditBaseline(const QWidget* Edit, const QWidget* Form);
