/*
 * Storage for the document's object tables declared in the header. Each table is a module-level
 * object, default-constructed at static initialisation and shared by every file that includes the
 * header.
 */
#include "core/document_tables.h"
#include "core/segment_records.h"

BoundedArray<TTarvikfunction, 1, MaxUserFunctions> UserFunctions;
BoundedArray<TEquationFunction, 1, MaxYfx> YfxFunctions;
BoundedArray<TEquationFunction, 1, MaxCfn> CfnFunctions;
BoundedArray<TPointFunction, 1, MaxPoints> PntFunctions;
TParameter Parameters;
Tinterval Iinterval;

// Six slots, indexed 1..6. Its bound is a literal rather than one of the capacity constants used
// by the other tables.
BoundedArray<TTarvikfunction, 1, 6> YvalueFunctions;
TTarvikfunction YvalueFunction;
TValue YvalueValue;

TValue CellColValue;
TValue CellRowValue;

TMemoStr MemoStr;
QStringList MemoLines;
QStringList SimpleMemoLines;
Tmacrocommand MacroCommands;
TSegmentData SegmentItems;

BoundedArray<Tcfnimage, 1, MaxCfn> CfnImage;

TYfxAImgList AImgYfxColors;
TCfnAImgList AImgCfnColors;
TPntAimgList AImgPntColors;
TPntAimgList AImgPntDColors;
TSegAimgList AImgSegColors;
TSegAimgList AImgSegDColors;
TSegAimgList AImgSegLColors;
