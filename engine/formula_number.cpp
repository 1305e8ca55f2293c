/*
 * Turns a number into the text a formula shows. A negative Decimals gives 15 significant digits,
 * any other value gives fixed decimals. Numbers with more than 20 integer digits become a power of
 * ten, and values that are not finite or smaller than 1E-17 show as 0.
 */
#include "engine/formula_number.h"

#include "core/float_text.h"
#include "core/start_globals.h"
#include "engine/compile_entry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int MaxNumberLength = 20;

// Fixed notation with exactly Decimals decimals, '.' as the point, no "-" on a text of zeros.
std::string FixedText(Extended X, int Decimals) {
    // When to_chars fails, the text becomes empty.
    std::string s(std::size_t(5000), '\0'); // wide enough for every finite long double
    auto [end, ec] = std::to_chars(s.data(), s.data() + s.size(), X, std::chars_format::fixed,
                                   Decimals);
    s.resize(ec == std::errc() ? std::size_t(end - s.data()) : 0);
    // A negative value that rounds to zero loses its sign: -0.001 with two decimals gives "0.00".
    if (!s.empty() && s.front() == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

int IntegerDigits(const std::string& Fixed) {
    const std::size_t sign = Fixed.starts_with('-') ? 1 : 0;
    const std::size_t point = Fixed.find('.');
    // Digits before the point, not counting the sign: "-123.45" gives 3.
    return static_cast<int>((point == std::string::npos ? Fixed.size() : point) - sign);
}

QString PowerOfTen(Extended X) {
    QString t = FormatGeneral(X, 15, DecimalSep);
    ExponentToPower(t);
    return t;
}

// 15 significant digits in fixed notation for magnitudes 1E-17 .. 1E20.
QString SignificantText(Extended X) {
    QString t = FormatGeneral(X, 15, DecimalSep, -18);
    const qsizetype e = t.indexOf(u'E');
    if (e < 0) return t;
    // 1E15 up to 1E20: the rounded digits, then zeros up to the units.
    const int exponent = t.mid(e + 1).toInt();
    QString digits = t.left(e);
    const bool negative = digits.startsWith(u'-');
    digits.remove(u'-');
    digits.remove(DecimalSep);
    // The mantissa digits are padded with zeros up to the units: 1.23456789012345E17 becomes
    // 123456789012345000.
    digits = digits.leftJustified(exponent + 1, u'0');
    return negative ? QStringLiteral("-") + digits : digits;
}

} // namespace

QString FormulaNumberText(Extended X, int Decimals) {
    if (!std::isfinite(X) || std::fabs(X) < 1E-17L) X = 0;
    if (Decimals < 0) {
        if (X == 0) return QStringLiteral("0");
        if (IntegerDigits(FixedText(X, 0)) > MaxNumberLength) return PowerOfTen(X);
        return SignificantText(X);
    }
    std::string s = FixedText(X, Decimals);
    const int integerDigits = IntegerDigits(s);
    if (integerDigits > MaxNumberLength) return PowerOfTen(X);
    const std::size_t sign = s.starts_with('-') ? 1 : 0;
    // Too many digits cut the decimals: 12 integer digits with 10 decimals make 23 characters, so
    // the text is redone with 7 decimals, giving 20.
    if (static_cast<int>(s.size() - sign) > MaxNumberLength)
        s = FixedText(X, std::max(0, MaxNumberLength - 1 - integerDigits));
    QString t = QString::fromStdString(s);
    t.replace(QChar('.'), DecimalSep);
    return t;
}
