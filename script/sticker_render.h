// Rendering stickers: into their images on the screen when the values they show may have
// changed, and onto an output canvas for printing and export.
#pragma once

#include "script/sticker_image.h"

#include <QString>
#include <QStringList>

class TCanvas;

// A sticker's picture is bounded whatever its text: at most StickerLineLimit lines, a line of at
// most StickerLineCharLimit characters (the rest shown as "…"), and no line starting below
// StickerSideLimit design pixels from the top; the lines beyond are replaced by a cut mark
// telling how many were left out. The width is cut at StickerSideLimit too. No classroom note
// comes near these limits; they keep a runaway note from taking the memory.
inline constexpr int StickerLineLimit = 500;
inline constexpr int StickerLineCharLimit = 1000;
inline constexpr int StickerSideLimit = 2500;

// The line that stands for the lines left out.
QString StickerCutMark(qsizetype hiddenLines);

// Lays the lines of a sticker out from (W, H) in the sticker style, drawing them when Draw is
// set. On return W is the right end of the text plus the margin and H the bottom of the last
// line plus the margin. Font changes made by the markup of a line carry into the next lines.
void MeasureOrDrawStickerText(const QStringList& Block, TCanvas& Canvas, int& W, bool Draw,
                              int& H);

// One line of sticker markup at posx with its cell top at LinePos; on return posx is the end
// of the line, lineTop and lineBottom its extents measured from LinePos.
void DrawStickerLine(TCanvas& Canvas, int& posx, int& lineTop, int& lineBottom, int LinePos,
                     const QString& Line, bool Draw);

// Draws a block into its image. A final rendering measures the text and sizes the image to it,
// pulling it back inside the drawing area; otherwise (during a drag or parameter stepping) the
// extent of the last rendering is reused. The image is hidden for an empty block and left
// alone in the hidden style.
void RenderSticker(const QStringList& Block, TMemoImage& Image, bool Final);

// Renders the marked stickers, or all of them when Force, then lays out the notes panel.
void RefreshStickers(TMemoImageList MemoList, bool Force);

// Draws every sticker that lies over the graph onto an output canvas at print magnification,
// at its place relative to the drawing area.
void DrawStickersTo(TMemoImageList MemoList, TCanvas& Canvas);

// GDI's rounded rectangle (right and bottom edges excluded) with a corner ellipse of ew by eh,
// filled with the brush and outlined with the pen.
void RoundRect(TCanvas& Canvas, int x1, int y1, int x2, int y2, int ew, int eh);
