#include "engine/number_text.h"

#include "core/start_globals.h"

#include <charconv>
#include <cmath>
#include <string>

bool TextToExtended(const QString& S, Extended& X) {
    const QString t = S.trimmed();
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(t.size()));
    int i = 0;
    const int n = static_cast<int>(t.size());
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') ascii += '-';
        ++i;
    }
    int digits = 0;
    while (i < n && t[i] >= u'0' && t[i] <= u'9')
        ascii += static_cast<char>(t[i++].unicode()), ++digits;
    if (i < n && t[i] == DecimalSep) {
        ascii += '.';
        ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ascii += static_cast<char>(t[i++].unicode()), ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ascii += static_cast<char>(t[i++].unicode());
        int expDigits = 0;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ascii += static_cast<char>(t[i++].unicode()), ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    long double value = 0;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return false;
    X = value;
    return true;
}
