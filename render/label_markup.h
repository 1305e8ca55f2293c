// The label markup: a typed label line becomes the render string of the rich-text line renderer.
// Value markers are replaced by their values, and every tag becomes one control character
// (followed by its argument where it has one).
#pragma once

#include "core/numeric.h"

#include <QString>

// Control codes of the render string.
namespace lc {
inline constexpr char16_t Normal = 0x09;
inline constexpr char16_t BoldOn = 0x0A;
inline constexpr char16_t BoldOff = 0x0B;
inline constexpr char16_t ItalicOn = 0x0C;
inline constexpr char16_t ItalicOff = 0x0D;
inline constexpr char16_t UnderlineOn = 0x0E;
inline constexpr char16_t UnderlineOff = 0x0F;
inline constexpr char16_t DefaultColor = 0x10;
inline constexpr char16_t Color = 0x11; // followed by six hexadecimal digits RRGGBB
inline constexpr char16_t Large = 0x12;
inline constexpr char16_t Small = 0x13;
inline constexpr char16_t BaseSize = 0x14;
inline constexpr char16_t VectorStart = 0x15;
inline constexpr char16_t VectorEnd = 0x16;
inline constexpr char16_t Subscript = 0x17;
inline constexpr char16_t Superscript = 0x18;
inline constexpr char16_t SymbolOn = 0x19;
inline constexpr char16_t SymbolOff = 0x1A;
inline constexpr char16_t OverlineStart = 0x1B;
inline constexpr char16_t OverlineEnd = 0x1C;
inline constexpr char16_t Fraction = 0x1F; // its content runs to the matching "}"
} // namespace lc

// The characters after a value marker that make its value a coefficient ("1" is left out).
extern QString LetterChars;

// The render string of a label line. Identity is the compile kind of the value markers'
// expressions. Evaluates those expressions; draws nothing and keeps no state.
QString ChangeMemoLetter(const QString& str, int Identity);

// 0 when |v| * 10^digits < 1, else v; digits is taken within 0..18.
Extended RoundTinyToZero(Extended v, int digits);
