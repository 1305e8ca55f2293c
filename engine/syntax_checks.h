// The syntax checks of the compiler, in the order the compile runs them. Each returns true
// when the check fails and sets Msg to the message for the user.
#pragma once

#include "core/formula_records.h"

#include <QString>

#include <string>

bool CheckStart(const std::u16string& S, QString& Msg);
bool CheckEnd(const std::u16string& S, QString& Msg);
bool CheckBrackets(const std::u16string& S, QString& Msg);
bool CheckBinaryOperators(const std::u16string& S, QString& Msg);
bool CheckPostfixPosition(const std::u16string& S, QString& Msg);
bool CheckNumberPosition(const std::u16string& S, QString& Msg);
// Reads the number texts of slots 1..Last; writes "0" before a leading decimal separator.
bool CheckNumberTexts(TConstList& Texts, int Last, QString& Msg);
// stepsize(v) and the bound variable of Sum, Product and Intgr must be x, y or a parameter;
// each such variable is replaced by the constant slot of its Parameters index.
bool CheckBinderParameters(std::u16string& S, QString& Msg);

// Checks 1 to 8 in order; the first failure ends them.
bool RunSyntaxChecks(std::u16string& S, TConstList& Texts, int Last, QString& Msg);
