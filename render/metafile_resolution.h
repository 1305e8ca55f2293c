// The resolution an enhanced metafile states: its header's physical sizes rewritten so that a
// reader places its pixels at a chosen number of dots per inch.
#pragma once

#include <QByteArray>

// The screen's resolution in dots per inch, across and down (96 without a screen).
int ScreenDpiX();
int ScreenDpiY();

// Rewrites the header of the enhanced metafile in Emf so that it states DpiX by DpiY dots per
// inch; 0 takes the screen's resolution for that axis. The pixel sizes and every other record
// stay as they are. False, with Emf unchanged, when the bytes are no well-formed enhanced
// metafile or a resolution is negative.
bool SetMetafileResolution(QByteArray& Emf, int DpiX, int DpiY);
