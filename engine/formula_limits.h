// How long and how deeply nested one formula may be. No formula a person types comes near
// either limit; a formula from a file may, and beyond them the compiler refuses it and the
// typesetter draws it as plain text, so that it can neither exhaust the stack nor hold up the
// program for minutes (the passes rescan and rewrite their working string as they go).
#pragma once

#include <QString>

struct TTarvikfunction;

// Characters of a formula's text, and tokens of its token string.
inline constexpr int MaxFormulaLength = 8000;
// Levels of grouping: typed brackets and the brackets the display form adds for functions,
// powers, fractions and the like.
inline constexpr int MaxFormulaNesting = 256;
// The compiler's working string, which the rewriting of points, vectors and polar variables
// lets grow to several tokens for each typed one.
inline constexpr int MaxWorkingLength = 4 * MaxFormulaLength;

inline QString FormulaTooLongMessage() {
    return QStringLiteral("式が長すぎます．(%1字以内に)").arg(MaxFormulaLength);
}
inline QString FormulaTooDeepMessage() {
    return QStringLiteral("式の入れ子が深すぎます");
}

// The refusal of a formula past the length or the nesting limit, as the compiler words it; empty
// for one within both.
QString FormulaLimitRefusal(const TTarvikfunction& F);
