#pragma once
// At a fractional scale (QT_SCALE_FACTOR=1.5) a frame whose logical edge falls on half a device pixel
// is drawn onto a pixel row outside its widget's clip or under its viewport, so an edit loses a whole
// side of its border. The application's style is wrapped so that frames are drawn on the outermost
// whole device pixels inside their widget; at whole scales nothing changes.

// After QApplication exists, so that the wrapped style is the one chosen by -style or the platform.
void InstallWholePixelFrames();
