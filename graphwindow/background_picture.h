// The background picture's holder and the menus of the palette's background
// sheet: the source menu of the paste button (a file or the clipboard) and the
// stretch menu.
#pragma once

#include "platform/bitmap.h"

#include <QString>

class QAction;
class QMenu;

struct TBackgroundTools {
    TBitmap BImage; // the picture; empty until one is loaded
    QMenu* PopupBG = nullptr;
    QAction* mnBGFile = nullptr;
    QAction* mnBGClip = nullptr;
    QMenu* pmBGStretch = nullptr;
    QAction* Nwidth = nullptr; // stretch modes 1, 2, 3
    QAction* NHeight = nullptr;
    QAction* NAll = nullptr;
    bool pasteFromClipboard =
        false; // the paste button repeats the clipboard item, else the file item
};

// The open dialog's filter, as "description|patterns|..." pairs.
inline const QString BackgroundPictureFilter =
    QStringLiteral("すべてのﾌｧｲﾙ "
                   "(*.bmp;*.png;*.emf;*.wmf,*.jpg,*.gif)|*.bmp;*.png;*.emf;*.wmf;*.jpg;*.gif|"
                   "JPEG (*.jpg)|*.jpg|BitMap "
                   "(*.bmp)|*.bmp|Gif(*.gif)|*.gif|PNG(*.png)|*.png");
