// Pieces the value window and the integral window share: their panel colours and fonts, the
// typeset formula pictures and the hint of a formula that stands for a number.
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"
#include "platform/color.h"

#include <QFont>
#include <QString>

class QWidget;
class TRowImage;
enum class TGraphToolButton;
struct GraphWindowServices;

void SetPanelColour(QWidget* Panel, TColor Colour);
// The pixel height of a font of the given point size: 96 pixels per inch, times the UI scale.
int FontPixels(int PointSize);
// "Times New Roman" of the given point size.
QFont TimesFont(int PointSize);
// F's display tokens typeset at the formula text size on white, filling the picture.
void TypesetInto(TRowImage& Image, const TTarvikfunction& F);
// The number a formula stands for in the general format, or "error" when it is undefined.
QString NumberHint(const TValue& V);
// Puts the graph window's tool button Button up or down, and the renderer's flag with it (the
// flag alone while there is no graph window).
void SetGraphToolDown(TGraphToolButton Button, bool GraphWindowServices::*Flag, bool Down);
