// The formulas of the document that the compiler refuses for their length or nesting: a lesson
// read from a file keeps them as written, without a row to show them, and says which they are.
#pragma once

#include <QStringList>

// Each such formula as "<where>: <why>", in the order of the data panel's sections.
QStringList FormulasPastLimits();
