// Conversion of the fully bracketed working string to postfix, one precedence level at a time.
#pragma once

#include "engine/token_set.h"

#include <string>

// Moves every operator of Ops behind its right operand, left to right: a+b+c becomes
// ((a b +) c +).
void ConvertLevelToPostfix(std::u16string& Tokens, const TTokenSet& Ops);
// Deletes every "(", ")" and separator.
void RemoveBrackets(std::u16string& Tokens);
// The precedence levels in the order they are converted (the first binds tightest).
const TTokenSet& PrecedenceLevel(int Level);
inline constexpr int PrecedenceLevelCount = 6;
