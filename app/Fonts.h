#pragma once
// The forms name Windows faces; these map them to installed faces of the same shape and metrics.
void InstallFontSubstitutes();
