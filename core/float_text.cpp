#include "core/float_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

QString FormatGeneral(Extended x, int Precision, QChar DecimalPoint, int LowestFixedExponent) {
    if (std::isnan(x)) return QStringLiteral("NAN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0) return QStringLiteral("0");
    Precision = std::clamp(Precision, 1, 18);

    // "-d.ddde±XX": the rounded significant digits and the decimal exponent.
    char buf[64];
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
        if (digits.size() < n) digits.append(n - digits.size(), '0');
        r += QString::fromLatin1(digits.c_str(), intDigits);
        if (digits.size() > n) {
            r += DecimalPoint;
            r += QString::fromLatin1(digits.c_str() + n);
        }
    }
    return r;
}
