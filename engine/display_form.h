// The display form of formulas: the grouping that notation leaves implicit (1/2x, sin x^2,
// x^2y, PQ, (a,b)) made explicit with bracket tokens. The compiler and the typesetter share it.
#pragma once

#include <string>

// The grouping chain, in place. Compile adds the argument brackets of multi-argument
// functions and the rewriting of case.
void BuildDisplayForm(std::u16string& Tokens, bool Compile);
// "[" becomes abs "(", "]" becomes ")".
void BracketsToAbs(std::u16string& Tokens);
// Puts every top-level argument of a multi-argument function in its own brackets.
void BracketMultiArguments(std::u16string& Tokens);
// Turns a DispType into the typesetter's drawing text with layout markup codes.
void DisplayTextForDrawing(std::u16string& Text);
