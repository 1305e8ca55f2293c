// The Japanese words that the typesetter draws in place of some geometric function names.
#pragma once

#include <QString>

// The word drawn for a token code, or nullptr when the token is drawn by its name.
const QString* FormulaWord(char16_t Code);
