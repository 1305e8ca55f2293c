#include "render/coordinate_text.h"

#include "core/float_text.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

bool DragSnapped = false;

namespace {

constexpr int MaxNumberLength = 20;

// Fixed notation with exactly Decimals decimals, '.' as the point, no "-" on a text of zeros.
std::string FixedText(Extended X, int Decimals) {
    std::string s(std::size_t(5000), '\0'); // wide enough for every finite long double
    auto [end, ec] = std::to_chars(s.data(), s.data() + s.size(), X, std::chars_format::fixed,
                                   Decimals);
    s.resize(ec == std::errc() ? std::size_t(end - s.data()) : 0);
    if (!s.empty() && s.front() == '-' &&
        s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

// Formulas take number texts of at most 20 characters: fewer decimals where the integer part is
// long, and a power of ten (1.5*10^(25)) where it alone would not fit.
QString NumberBody(Extended X, int Decimals) {
    std::string s = FixedText(X, Decimals);
    const std::size_t sign = s.starts_with('-') ? 1 : 0;
    const std::size_t point = s.find('.');
    const int integerDigits = static_cast<int>((point == std::string::npos ? s.size() : point) - sign);
    if (integerDigits > MaxNumberLength) {
        QString t = FormatGeneral(X, 15, DecimalSep);
        ExponentToPower(t);
        return t;
    }
    if (static_cast<int>(s.size() - sign) > MaxNumberLength)
        s = FixedText(X, std::max(0, MaxNumberLength - 1 - integerDigits));
    QString t = QString::fromStdString(s);
    t.replace(QChar('.'), DecimalSep);
    return t;
}

} // namespace

QString FormatNumberText(const ScaleSubT& Axis, int Digits, Extended X) {
    int d = Axis.sigfigure;
    if (DragSnapped) d += 2;
    d = std::clamp(d, 0, 9);
    if (!std::isfinite(X) || std::fabs(X) < 1E-17L) X = 0;
    // The general format's range: written with 9 decimals instead of an exponent.
    if (X != 0 && std::fabs(X) <= 1E-7L) d = 9;
    QString t = NumberBody(X, d);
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
    if (F.TextType.contains(QChar('^'))) return CompileFormulaText(F, -2);
    F.DispType.clear();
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
