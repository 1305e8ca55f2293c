// Relations C1..C9: the whole condition, each and/or condition on its own, and the product of
// the boundary differences that the relation drawer needs; and the fast compile of number lists.
#pragma once

#include "core/formula_records.h"

#include <QString>

#include <string>

// Compiles equationO into equation (references inlined, chained comparisons expanded),
// subequations with andflgs, and equationP. True when equation, equationO and equationP all
// compiled. A missing or circular reference, or references that inline to more than a
// formula's length, blank equation and equationP.
bool CompileEquation(TEquationFunction& E);
// Inlines the references C1..C9 with their relations' equation; false with Msg when one is
// empty, the references do not end (a cycle) or the text grows longer than a formula may be.
bool CheckReferences(std::u16string& Tokens, QString& Msg);
// The comparison that a compiled condition (…L R - 0 rel 1 -) ends with; 0 when it has not
// that shape.
char16_t TrailingRelationToken(const std::u16string& ExecTokens);
// Compiles a DispType made only of numbers, signs, brackets and separators; Count > 1 makes
// the numbers a pair.
void CompileConstantList(TTarvikfunction& F, int Count);
// Compiles every relation, each after the relations it refers to (as a project is opened).
void CompileAllEquations();
