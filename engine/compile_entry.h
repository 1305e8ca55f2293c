// The entry points through which the program compiles, renames and converts formulas.
#pragma once

#include "core/formula_records.h"
#include "core/point_records.h"
#include "engine/token_set.h"

#include <QString>

// The silent compile of every store routine, loader and drag: trims the text, corrects sqrt
// and cbrt, lexes it into DispType and compiles it. Kinds below -3 are not compiled.
bool CompileFormulaText(TTarvikfunction& F, int Kind);
// Renames a token inside F and recompiles with messages; true when the text changed.
bool RenameInFunction(TTarvikfunction& F, int Kind, const QString& OldName, const QString& NewName,
                      const TTokenSet& RenameSet);
// F.TextType := the text of F.DispType.
void TokensToText(TTarvikfunction& F);
// Converts a formula of an older project file (by its version line) and compiles it.
void ConvertLegacyFormula(TTarvikfunction& F, int Kind, const QString& VersionTag);
// Keeps a point's combined text pV and its coordinate texts px, Py in step (texts only).
void SyncPointFunctionText(TPointFunction& P, bool ToCombined);
// F is compiled and holds only a number, possibly negated.
bool IsConstantFunction(const TTarvikfunction& F);
// Writes every number in exponent notation as a power of ten: 1.5E-7 becomes 1.5*10^(-7).
void ExponentToPower(QString& S);
