// The drawing commands of scripts: the full redraw of Draw, which the interpreter also makes
// when a chain stops, the recomputation of Calc and OverDraw, the display of ShowAImg and the
// sticker refresh.
#pragma once

#include <QString>

// Shows the parameters, re-renders the point rows whose formulas the script rewrote, and
// redraws the whole graph; a locus step is recorded unless msg holds ":".
void MacroDraw(const QString& msg);
// Recomputes the graph after a script's changes and records the after-image traces, without
// rebuilding layer 0 from the after-image layer. Calc repaints nothing; OverDraw (over) draws
// the graph over the picture shown and repaints.
void MacroCalcDraw(const QString& msg, bool over);
// ShowAImg and Refresh: the after-image layer, the graph and the background composed again and
// shown, without recomputing the rest of the redraw.
void MacroShowAImg();
// RefreshSticker and RefreshMemo: every sticker rendered again and shown.
void MacroRefreshStickers();
