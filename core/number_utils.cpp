/*
 * Implements tolerance tests, rounded powers and logarithms of two, continued-fraction conversion,
 * swaps and ordering. It also holds strict decimal parsing, which StrToRoundedInt and
 * ValidateIntEdit build on and which reports bad input with an error box.
 */
#include "core/number_utils.h"

#include "core/float_text.h"
#include "core/message_dialog.h"
#include "core/start_globals.h"

#include <QLineEdit>

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

bool IsNearZero(Extended x) {
    return std::fabs(x) < 1E-11L;
}

bool NearlyEqual(double a, double b) {
    return std::fabs(b - a) <= 1E-9;
}

int FloatSign(Extended x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

std::int32_t PowerOfTwo(std::int32_t n) {
    // ldexp builds 2ⁿ exactly, and RoundChecked rejects the result outside 32 bits; for example, n
    // = 31 gives 2147483648.
    return RoundChecked(std::ldexp(1.0L, n));
}

std::int32_t Log2Round(std::int32_t n) {
    if (n < 1) return 0;
    // Example: n = 6 gives log₂ ≈ 2.585, which rounds to 3.
    return RoundChecked(std::log(static_cast<Extended>(n)) / std::log(2.0L));
}

bool FloatToFraction(Extended x, std::int32_t& Num, std::int32_t& Den) {
    Num = 0;
    Den = 1;
    constexpr Extended kTiny = 1E-9L;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (!std::isfinite(x)) return false;
    const int sign = x < 0 ? -1 : 1;
    x = std::fabs(x);
    if (x > static_cast<Extended>(kMax)) return false;
    std::int64_t a[36];
    a[0] = static_cast<std::int64_t>(Trunc(x));
    x -= a[0];
    if (x < kTiny) x = 0;
    int k = 0;
    // Each pass takes the next term. For x = 0.75: a0 = 0, 1/0.75 = 1.333 gives term 1 with
    // remainder 0.333, and 1/0.333 gives term 3 with remainder 0.
    while (x > 0 && k < 35) {
        const Extended r = 1 / x;
        if (r > static_cast<Extended>(kMax)) return false; // this term alone cannot fit
        ++k;
        a[k] = static_cast<std::int64_t>(Trunc(r));
        x = r - a[k];
        if (x < kTiny) x = 0;
    }
    if (x > 0) return false;
    // Terms and partial results stay below 2³¹, so each step fits in 64 bits; the partial
    // results only grow, so one beyond 32 bits means the fraction does not fit.
    std::int64_t num = 0, den = 1;
    // The fraction is folded from the last term inward. For terms [0;1,3]: 3, swapped to 1/3; plus
    // 1 gives 4/3, swapped to 3/4; plus 0 leaves 3/4.
    for (int i = k; i >= 0; --i) {
        num += den * a[i];
        if (num > kMax) return false;
        if (i > 0) std::swap(num, den);
    }
    // The sign goes on the numerator only, so Den stays positive.
    Num = static_cast<std::int32_t>(sign * num);
    Den = static_cast<std::int32_t>(den);
    return true;
}

void SwapExtended(Extended& a, Extended& b) {
    std::swap(a, b);
}
void SwapInt(int& a, int& b) {
    std::swap(a, b);
}
void SwapByte(std::uint8_t& a, std::uint8_t& b) {
    std::swap(a, b);
}
void SwapValue(TValue& a, TValue& b) {
    std::swap(a, b);
}

void OrderDescending(Extended& a, Extended& b) {
    if (b > a) std::swap(a, b);
}
void OrderDescendingInt(int& a, int& b) {
    if (b > a) std::swap(a, b);
}

void ValExtended(const QString& S, Extended& x, int& Code, QChar DecimalPoint) {
    x = 0;
    Code = 1;
    const QChar point = DecimalPoint.isNull() ? DecimalSep : DecimalPoint;
    QString t = S.trimmed();
    // from_chars takes no leading '+'; one is allowed before a digit or the point.
    if (t.startsWith(u'+') && !t.startsWith(QStringLiteral("+-"))) t.remove(0, 1);
    // With a comma separator, a '.' in the text is refused. The comma becomes '.', because
    // from_chars always reads the C point.
    if (point != u'.') {
        if (t.contains(u'.')) return;
        t.replace(point, u'.');
    }
    // Only plain decimal numbers: from_chars would also take "inf", "nan" and hex forms.
    for (QChar c : t)
        if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u'-' && c != u'+' && c != u'e' &&
            c != u'E')
            return;
    // Only ASCII characters remain, so toLatin1 loses nothing.
    const QByteArray bytes = t.toLatin1();
    Extended v = 0;
    const auto res = std::from_chars(bytes.data(), bytes.data() + bytes.size(), v);
    // Partial parses fail: for "1e", from_chars stops before the 'e', so Code stays 1.
    if (res.ec != std::errc() || res.ptr != bytes.data() + bytes.size() || !std::isfinite(v))
        return;
    x = v;
    Code = 0;
}

bool StrToRoundedInt(QString& S, std::int32_t& N) {
    Extended x = 0;
    int code = 1;
    ValExtended(S, x, code);
    std::int32_t rounded = 0;
    if (code == 0 && RoundToInt32(x, rounded)) {
        N = rounded;
        return true;
    }
    // N still holds the caller's previous value, so the text shows the last valid number.
    S = FormatGeneral(N, 6, DecimalSep);
    MsgBox(QStringLiteral("数値の形式が不正です"), TMsgDlgType::mtError, mbOK);
    return false;
}

bool ValidateIntEdit(QLineEdit& Edit, std::int32_t& N) {
    QString text = Edit.text();
    const bool ok = StrToRoundedInt(text, N);
    // On success the text is unchanged, so only a failure alters the edit.
    Edit.setText(text);
    return ok;
}
