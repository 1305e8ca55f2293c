/*
 * Turns positions into number texts for formulas and axis values, and compiles such texts into
 * tokens without the lexer. DragSnapped is the only state and widens the decimals during snapped
 * drags.
 */
#include "render/coordinate_text.h"

#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/formula_number.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"

#include <algorithm>
#include <cmath>

bool DragSnapped = false;

QString FormatNumberText(const ScaleSubT& Axis, int Digits, Extended X) {
    int d = Axis.sigfigure;
    if (DragSnapped) d += 2;
    // Example: a sigfigure of 8 with DragSnapped gives 10, clamped to 9.
    d = std::clamp(d, 0, 9);
    // The general format's range: written with 9 decimals instead of an exponent.
    if (std::fabs(X) >= 1E-17L && std::fabs(X) <= 1E-7L) d = 9;
    QString t = FormulaNumberText(X, d);
    // The blank gives unsigned texts the same width as signed ones.
    if (!t.startsWith(QChar('-'))) t.prepend(QChar(' '));
    if (Digits > 0) {
        if (t.size() > Digits)
            t.truncate(Digits);
        else
            t = t.leftJustified(Digits, QChar(' '));
    }
    return t;
}

QString PixelNumberText(int Pixel, const ScaleSubT& Axis, int Digits) {
    return FormatNumberText(Axis, Digits, Axis.VtoW(Pixel));
}

bool FormatPointText(TTarvikfunction& F, int Count) {
    // Texts with a power of ten go through the full compiler instead.
    if (F.TextType.contains(QChar('^'))) return CompileFormulaText(F, -2);
    F.DispType.clear();
    // Example: with "." as DecimalSep, "-2.5" becomes Minus, Digit2, DecimalPoint and Digit5.
    for (QChar c : F.TextType) {
        if (c == ListSep)
            F.DispType.push_back(tk::Comma);
        else if (c == QChar('('))
            F.DispType.push_back(tk::LParen);
        else if (c == QChar(')'))
            F.DispType.push_back(tk::RParen);
        else if (c == DecimalSep)
            F.DispType.push_back(tk::DecimalPoint);
        else if (c == QChar('-'))
            F.DispType.push_back(tk::Minus);
        else if (c >= QChar('0') && c <= QChar('9'))
            F.DispType.push_back(static_cast<char16_t>(tk::Digit0 + (c.unicode() - u'0')));
    }
    CompileConstantList(F, Count);
    return true;
}
