// The object tables of the document: module-level, of fixed capacity, kept for the life of the
// process and read and written directly by every subsystem. The data table is in data_table.h.
#pragma once

#include "core/bounded_array.h"
#include "core/formula_records.h"
#include "core/interval_record.h"
#include "core/macro_store.h"
#include "core/memo_records.h"
#include "core/parameter_records.h"
#include "core/point_records.h"
#include "core/relation_image.h"
#include "core/tvalue.h"

#include <QStringList>

#include <cstdint>

constexpr int MaxYfx = 20;
constexpr int MaxCfn = 9;
constexpr int MaxUserFunctions = 8;
constexpr int MaxPoints = 22;

extern BoundedArray<TTarvikfunction, 1, MaxUserFunctions> UserFunctions; // f, g, h, f1..f5
extern BoundedArray<TEquationFunction, 1, MaxYfx> YfxFunctions;          // y1..y20
extern BoundedArray<TEquationFunction, 1, MaxCfn> CfnFunctions;          // C1..C9
extern BoundedArray<TPointFunction, 1, MaxPoints> PntFunctions;          // letter PointLetters[i]
extern TParameter Parameters;                                            // x, y and a..k
extern Tinterval Iinterval;                                              // the integration interval

// The value window's function list, its function and the value it shows.
extern BoundedArray<TTarvikfunction, 1, 6> YvalueFunctions;
extern TTarvikfunction YvalueFunction;
extern TValue YvalueValue;

// Column and row of the note table's cell whose formula is evaluated (tokens j and l).
extern TValue CellColValue;
extern TValue CellRowValue;

// Sticker state, the note's lines (stickers and script), the plain note and the script store.
extern TMemoStr MemoStr;
extern QStringList MemoLines;
extern QStringList SimpleMemoLines;
extern Tmacrocommand MacroCommands;

// Region rasters of the relations.
extern BoundedArray<Tcfnimage, 1, MaxCfn> CfnImage;

// Per object, the colour in which it was last drawn as an after-image; $FFFFFF = none.
using TYfxAImgList = BoundedArray<std::int32_t, 1, MaxYfx>;
using TCfnAImgList = BoundedArray<std::int32_t, 1, MaxCfn>;
using TPntAimgList = BoundedArray<std::int32_t, 1, MaxPoints>;
using TSegAimgList = BoundedArray<std::int32_t, 1, 30>;
extern TYfxAImgList AImgYfxColors;
extern TCfnAImgList AImgCfnColors;
extern TPntAimgList AImgPntColors;
extern TPntAimgList AImgPntDColors; // the second colour of a point's figure
extern TSegAimgList AImgSegColors;
extern TSegAimgList AImgSegDColors; // a connected figure's fill colour
extern TSegAimgList AImgSegLColors; // 0 when a connected figure's label was recorded
