// The constant slots of a compiled formula: every number of the working string becomes one
// slot code (slot s is code 226 + s); slots -1..22 always hold the integers -1..22.
#pragma once

#include "core/formula_records.h"

#include <QString>

#include <string>

// Replaces each run of number tokens by the slot of its text, reusing equal texts. True when
// a new distinct number found no free slot (Msg "定数が多すぎます"); such numbers stay as
// digit tokens, which drawing shows as they are and the compiler refuses.
bool ExtractConstants(std::u16string& Tokens, TConstList& Texts, TConstValueList& Values, int& Last,
                      QString& Msg);
