// Text helpers of the script translator: quoting source lines, splitting argument texts at the
// list separator outside parentheses, and compiling an argument as a plain expression.
#pragma once

#include "core/formula_records.h"

#include <QString>

// The line without its first character when that is "#" (how messages quote a source line).
QString StripScriptMark(const QString& line);
// The position of the first ")" in s that closes no "(" opened in s; -1 when there is none.
qsizetype UnmatchedParen(const QString& s);
// Head := the part of s before the first ListSep outside parentheses; Tail := the part after it.
// False (Head := s, Tail empty) when there is no such separator.
bool SplitAtListSep(const QString& s, QString& Head, QString& Tail);
// Compiles text, without its leading blanks, as a plain expression into F. An empty text gives
// an empty formula; a text that does not compile gives an empty formula and, unless err already
// holds an earlier error, err := the message for a wrong formula.
void CompileMacroFormula(const QString& text, TTarvikfunction& F, QString& err);
