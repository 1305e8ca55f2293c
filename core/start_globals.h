// Program-wide settings fixed at start-up by the document module.
#pragma once

#include "core/numeric.h"

#include <QChar>
#include <QPoint>
#include <QString>

#include <cstdint>

extern int OsMajorVersion;   // stands for the operating-system version record
extern QString UIFontName;   // the screen's icon font
extern QChar DecimalSep;     // locale decimal separator (the token table's decimal point)
extern QChar ListSep;        // argument separator of typed formulas
extern bool GraphIsLeft;     // graph window left of the data panel
extern bool PositionPending; // the data panel still has to be placed beside the graph
extern QPoint GraphPos;      // registry State GraphposX, GraphposY
extern int GraphWidth;       // configured pixel size of the graph
extern int GraphHeight;
extern Extended AspectFactor;    // set by LoadScaleOption
extern int PrintMagnification;   // 1 on screen, 4 or 16 while drawing a metafile
extern int MaxAimgN0;            // capacity of the after-image history
extern bool RegReadFailed;       // last registry read failed
extern QString SctickerEditFont; // font names (registry Option\Font)
extern QString SctickerLargeFont;
extern QString SctickerSmallFont;
extern QString ScriptEditFont;
extern bool PresentationMode;      // large-text mode
extern bool SemiTransparent;       // data-panel semi-transparent mode
extern bool StartingUp;            // cleared by the first completed redraw
extern std::uint64_t WaitDeadline; // clock (ms) at which the script wait timer ends
extern int MsgFormLeft;            // where the next message dialog is placed
extern int MsgFormTop;
extern bool SaveMovieOn;           // picture-sequence recording: a picture after every redraw

bool IsWindowsVistaOrLater();
bool IsWindows10OrLater();
