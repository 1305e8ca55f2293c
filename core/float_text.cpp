/*
 * Formats extended-precision numbers as text. Both functions take the rounded significant digits
 * and the decimal exponent from %Le, so rounding happens once. FormatGeneral places the decimal
 * point itself; FormatFixed prints with %Lf and falls back to FormatGeneral for non-finite or
 * too-large values.
 */
#include "core/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

QString FormatGeneral(Extended x, int Precision, QChar DecimalPoint, int LowestFixedExponent) {
    if (std::isnan(x)) return QStringLiteral("NAN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0) return QStringLiteral("0");
    Precision = std::clamp(Precision, 1, 18);

    // "-d.ddde±XX": the rounded significant digits and the decimal exponent.
    char buf[64];
    // 1234.5 with Precision 3 gives "1.23e+03": digits "123", exponent 3.
    std::snprintf(buf, sizeof buf, "%.*Le", Precision - 1, x);
    const std::string s(buf);
    const bool negative = s[0] == '-';
    const std::size_t ePos = s.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (s[i] != '.') digits += s[i];
    const int exponent = std::atoi(s.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    QString r;
    if (negative) r += u'-';
    const int intDigits = exponent + 1;
    // Precision 3 gives 1234.5 an intDigits of 4 > 3, so "1.23E3". 0.00005 has exponent -5 < -4,
    // so "5E-5".
    if (intDigits > Precision || exponent < LowestFixedExponent) {
        r += QLatin1Char(digits[0]);
        if (digits.size() > 1) {
            r += DecimalPoint;
            r += QString::fromLatin1(digits.c_str() + 1);
        }
        r += u'E';
        r += QString::number(exponent);
    } else if (intDigits <= 0) {
        r += u'0';
        r += DecimalPoint;
        r += QString(-intDigits, u'0');
        r += QString::fromLatin1(digits.c_str());
    } else {
        const auto n = static_cast<std::size_t>(intDigits);
        // 1500 has digits "15" and four integer digits, so two zeros are padded.
        if (digits.size() < n) digits.append(n - digits.size(), '0');
        r += QString::fromLatin1(digits.c_str(), intDigits);
        if (digits.size() > n) {
            r += DecimalPoint;
            r += QString::fromLatin1(digits.c_str() + n);
        }
    }
    return r;
}

QString FormatFixed(Extended x, int Precision, int Digits, QChar DecimalPoint) {
    if (!std::isfinite(x)) return FormatGeneral(x, Precision, DecimalPoint);
    Precision = std::clamp(Precision, 1, 18);
    Digits = std::clamp(Digits, 0, 18);
    // The decimal exponent after rounding to Precision significant digits.
    int exponent = 0;
    if (x != 0) {
        char e[64];
        std::snprintf(e, sizeof e, "%.*Le", Precision - 1, x);
        exponent = std::atoi(std::strchr(e, 'e') + 1);
    }
    if (exponent + 1 > Precision) return FormatGeneral(x, Precision, DecimalPoint);
    // One rounding, at the coarser of the two limits.
    const int decimals = std::clamp(Precision - 1 - exponent, 0, Digits);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, x);
    std::string s(buf);
    if (decimals < Digits) {
        if (decimals == 0) s += '.';
        s.append(static_cast<std::size_t>(Digits - decimals), '0');
    }
    // A value that rounds to zero has no sign.
    if (s.front() == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    QString r = QString::fromLatin1(s.c_str());
    r.replace(u'.', DecimalPoint);
    return r;
}
