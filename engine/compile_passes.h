// The rewriting passes of the compiler over its working token string, in the order in which
// CompileFunction runs them. Each works in place.
#pragma once

#include "core/formula_records.h"

#include <string>

// Drops a leading "y =" (blanks around it included) from an explicit function.
void DropLeadingYEquals(TTarvikfunction& F);
// intrF(A0, A1, A2) becomes (solv(A0 = A1, A2), A0); TextType is rebuilt from DispType.
// False, with F unchanged, when the copies of A0 that nested calls make grow past a
// formula's length.
bool ExpandIntersection(TTarvikfunction& F);
void NormalizeBlanksAndSigns(std::u16string& T);
void MarkUnaryMinus(std::u16string& T);
// The running point of a relation stands for (x, y), Y for (z, w).
void SubstituteLocusPoint(std::u16string& T, int ExtraToken);
// In the definition of point Kind, x, y, r and X refer to that point.
void RewritePointVariables(std::u16string& T, int Kind);
// PQ becomes (Q - P); P.x, P.y, P.r become P(i, 1..3).
void RewritePointPairs(std::u16string& T);
// Whether the horizontal axis variable is x.
bool HorizontalVariableIsX();
// θ becomes (x + θ·0); used when the horizontal axis is not x.
void ShiftThetaToHorizontal(std::u16string& T);
void ReplaceNormByLen(std::u16string& T);
// a<x<b becomes a<x and x<b.
void ExpandChainedRelations(std::u16string& T);
// sin^(E)(A) becomes (E)%(sin(A)).
void ReversedPower(std::u16string& T);
void RewritePolarVariables(std::u16string& T, int Kind);
// L rel R becomes (L-(R) rel 0)-1 for the last top-level comparison.
void RewriteRelation(std::u16string& T);
void BracketPostfixOperands(std::u16string& T);
void InsertImplicitMultiplication(std::u16string& T);
void InsertUserFunctionMode(std::u16string& T);
void SwapSolvArguments(std::u16string& T);
void MoveFunctionsBehind(std::u16string& T);
void CompleteOneArgumentCalls(std::u16string& T);
void AppendArgumentCounts(std::u16string& T);
