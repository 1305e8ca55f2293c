// Small number tests and conversions shared by the renderer, the evaluators and the dialogs.
#pragma once

#include "core/numeric.h"
#include "core/tvalue.h"

#include <QChar>
#include <QString>

#include <cstdint>

class QLineEdit;

bool IsNearZero(Extended x);          // |x| < 1E-11
bool NearlyEqual(double a, double b); // |b − a| ≤ 1E-9
int FloatSign(Extended x);            // 1, −1 or 0
// Round(2ⁿ); throws std::range_error when that leaves the 32-bit range.
std::int32_t PowerOfTwo(std::int32_t n);
// 0 when n < 1, else Round(log₂ n).
std::int32_t Log2Round(std::int32_t n);

// Num/Den from the continued fraction of x, at most 35 terms after the integer part, a
// remainder below 1E-9 counting as 0. False (Num 0, Den 1) when the expansion does not end,
// x is not finite, or the fraction leaves the 32-bit range.
bool FloatToFraction(Extended x, std::int32_t& Num, std::int32_t& Den);

inline int BoolToInt(bool B) {
    return B ? 1 : 0;
}
inline bool IntToBool(int I) {
    return I != 0;
}
inline bool HasFlags(int V, int Mask) {
    return (V & Mask) == Mask;
}
inline void OrFlags(int& V, int Mask) {
    V |= Mask;
}

void SwapExtended(Extended& a, Extended& b);
void SwapInt(int& a, int& b);
void SwapByte(std::uint8_t& a, std::uint8_t& b);
void SwapValue(TValue& a, TValue& b);
// Afterwards a ≥ b.
void OrderDescending(Extended& a, Extended& b);
void OrderDescendingInt(int& a, int& b);

// Reads S (blanks around it allowed) as a finite number with the given decimal point (the
// locale's by default): Code 0 and x on success, Code 1 and x := 0 otherwise. Never throws.
void ValExtended(const QString& S, Extended& x, int& Code, QChar DecimalPoint = QChar());

// N := S read as a number and rounded (halves to even), true. When S is no number or the
// rounded value leaves the 32-bit range: S := N as text, the error "数値の形式が不正です" is
// shown, N stays and the result is false.
bool StrToRoundedInt(QString& S, std::int32_t& N);
// StrToRoundedInt on the edit's text, which is written back.
bool ValidateIntEdit(QLineEdit& Edit, std::int32_t& N);
