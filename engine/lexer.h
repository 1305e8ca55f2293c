// Typed formula text to token strings, and token strings back to text.
#pragma once

#include "engine/token_set.h"

#include <string>

// Lexes Src into Tokens, renaming the token OldName to NewName when its code is in RenameSet
// and NewName names a token of that set. Src receives the text rebuilt from the tokens,
// Cleaned the normalised text before tokenising; Caret (the number of characters before the
// cursor) follows the edits made before it. An unrecognised character ends the tokens with
// the error code and the raw rest, which is kept in the text.
void LexFormula(std::u16string& Src, std::u16string& Cleaned, int& Caret,
                const std::u16string& OldName, const std::u16string& NewName,
                const TTokenSet& RenameSet, std::u16string& Tokens);

// LexFormula without a rename; callers store Tokens as the formula's DispType.
void NormalizeFormulaText(std::u16string& Text, std::u16string& Tokens);

// The text of a lexed token string: the tokens' names, and after the error code the raw rest.
std::u16string TokensToText(const std::u16string& Tokens);

// A token string written readably for the compiler's trace.
void DetokenizeFormula(const std::u16string& Tokens, std::u16string& Text);
// Appends "Pass:tokens" to the keypad's trace memo.
void TraceCompilePass(int Pass, const std::u16string& Tokens);
