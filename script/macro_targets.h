// What the left side of a script assignment and a figure name in a script stand for.
#pragma once

#include "core/document_notice.h"
#include "core/formula_records.h"

#include <QString>

// Target codes of assignments, Inc, Dec, SetStepSize and the Play family: 1..14 parameters
// a..k, 51..54 the sub's variables x, y, z, w, 100*part + n a part of point n (part 1 x, 2 y,
// 3 radius, 4 the whole point; n 23 and 24 the pseudo-points X = (x, y) and Y = (z, w)), and:
namespace mt {
inline constexpr int Invalid = -1;
inline constexpr int VarX = 51;
inline constexpr int VarW = 54;
inline constexpr int PointByFormula = 1000; // P(k, part)
inline constexpr int Cell = 1001;           // Cells(row, column)
inline constexpr int CellPair = 1002;       // CellsP(row, column)
} // namespace mt

// x 51, y 52, z 53, w 54, another one-character name the index of that parameter letter; -1
// for longer names and letters that name nothing.
int MacroVarIndex(const QString& name);
// The target code of an assignment's left side. For the codes 1000..1002, index1 and index2
// receive the compiled row and column (or point number and part). A name that is no target
// gives -1 and err := the message for a wrong variable name; an index that does not compile
// sets err as well. err keeps an earlier error.
int MacroTargetCode(const QString& name, TTarvikfunction& index1, TTarvikfunction& index2,
                    QString& err);

enum class TMacroFigureKind { None, Function, Relation, Point, Segment };

// A figure a script names: an explicit function y1..y20, a relation C1..C9, a point (by its
// slot 1..22) or a connected figure L1..L30.
struct TMacroFigure {
    TMacroFigureKind kind = TMacroFigureKind::None;
    int index = 0;
};

// Resolves a figure name; false when the text names no figure.
bool ParseObjectName(const QString& name, TMacroFigure& figure);

// The kind of object a figure is, as the data panel's rows list it.
TRowKind RowKindOf(const TMacroFigure& figure);
