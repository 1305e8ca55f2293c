/*
 * Reads and writes the INI text described in its header. ReadIniText cuts the bytes into logical
 * lines with NextLine. A '[section]' line sets a prefix ending in '/', and each 'key=value' line
 * becomes an entry through UnescapedKey and UnescapedValue. IniText goes the other way: it groups
 * entries by the part of the key before its first '/' and writes them through EscapedKey and
 * EscapedValue, whose escapes mirror the reading side (a value beginning with '@' gets a second
 * '@' that reading drops). No state is kept between calls.
 */
#include "platform/ini_text.h"

#include <QByteArrayView>
#include <QList>

#include <utility>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsSpace(char c) {
    return IsBlank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Gives the value of c as a digit of base (at most 16), or -1. v starts at base, so a character
// that is no digit fails the same test; e.g. '9' in base 8 gives 9, not below 8, so -1.
int DigitValue(char c, int base) {
    int v = base;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// The check below 0x80 comes first because char(c) keeps only the low byte: without it U+0141
// would pass as 'A'.
bool IsHexDigit(char16_t c) {
    return c < 0x80 && DigitValue(char(c), 16) >= 0;
}

// One line of the text: its bytes without the blanks before it, and where its '=' is (-1 for
// none). A ';' that begins a line makes it a comment; one outside quotes ends the line. A line
// goes on past a line break that is escaped or inside quotes.
struct TIniLine {
    QByteArrayView text;
    qsizetype equals = -1;
};

// Reads the logical line from pos, after any whitespace and empty lines, and leaves pos at the
// line break or ';' that ends it. It returns false only once the data is used up. equals is an
// offset into line.text, kept for the first '=' outside quotes only.
bool NextLine(QByteArrayView data, qsizetype& pos, TIniLine& line) {
    qsizetype i = pos;
    while (i < data.size() && IsSpace(data[i])) ++i;
    qsizetype start = i;
    qsizetype equals = -1;
    bool quoted = false;
    while (i < data.size()) {
        const char c = data[i++];
        if (c == '=') {
            if (!quoted && equals < 0) equals = i - 1 - start;
        } else if (c == '\n' || c == '\r') {
            if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char escaped = data[i++];
                if (i < data.size() &&
                    ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            // A ';' that is the line's first character skips the comment and the whitespace after
            // it, and the line starts anew. A later unquoted ';' stops before itself, so the next
            // call meets it first and skips it as a comment; e.g. 'a=1 ;x' gives 'a=1 ', then
            // reading goes on past ';x'.
            if (i == start + 1) {
                while (i < data.size() && data[i] != '\n' && data[i] != '\r') ++i;
                while (i < data.size() && IsSpace(data[i])) ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.text = data.sliced(start, i - start);
    line.equals = equals;
    return !line.text.isEmpty();
}

// A key or a section as written: '\' stands for '/', %XX and %UXXXX for any character.
QString UnescapedKey(QByteArrayView text) {
    const QString written = QString::fromUtf8(text);
    QString key;
    key.reserve(written.size());
    for (qsizetype i = 0; i < written.size();) {
        const QChar c = written[i];
        // Only a bare '\' becomes '/'. '%5C', which EscapedKey writes for a real backslash, gives
        // '\' itself.
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        // '%41' gives 'A' and '%U00E9' gives 'é'. Where the digits are too few or not hex, the '%'
        // stays as written and what follows it is read as plain characters.
        if (c == u'%' && i + 1 < written.size()) {
            const bool wide = written[i + 1] == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const ushort code = first + digits <= written.size()
                                    ? QStringView(written).sliced(first, digits).toUShort(&ok, 16)
                                    : 0;
            if (ok) {
                key += QChar(code);
                i = first + digits;
                continue;
            }
        }
        key += c;
        ++i;
    }
    return key;
}

// A value as written: escapes anywhere, the parts in double quotes as they stand, and blanks
// at its end dropped unless some part was quoted or they were escaped.
QString UnescapedValue(QByteArrayView text) {
    static constexpr char Named[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                        {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                        {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString value;
    bool quoted = false, anyQuotes = false;
    qsizetype kept = 0; // blanks before this stay
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    while (i < text.size()) {
        const char c = text[i];
        // Quote marks are dropped and only toggle the state. Blanks inside quotes are copied by
        // the plain runs below, and blanks right after a closing quote are skipped.
        if (c == '"') {
            ++i;
            quoted = !quoted;
            anyQuotes = true;
            if (!quoted)
                while (i < text.size() && IsBlank(text[i])) ++i;
        } else if (c == '\\') {
            // A '\' that ends the text is dropped. Escapes count inside quotes too, and one that
            // is not named, 'x' or octal (e.g. '\q') gives nothing.
            if (++i >= text.size()) break;
            const char e = text[i++];
            const char* named = nullptr;
            for (const auto& n : Named)
                if (n[0] == e) named = n;
            if (named) {
                value += QLatin1Char(named[1]);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                // As many digits as follow make one character.
                const int base = e == 'x' ? 16 : 8;
                char16_t code = e == 'x' ? 0 : char16_t(e - '0');
                bool any = e != 'x';
                // Digits go on for as long as DigitValue accepts them, and the code wraps at 16
                // bits: '\101' gives 65, 'A'. A '\x' with no digit adds nothing.
                for (int d; i < text.size() && (d = DigitValue(text[i], base)) >= 0; ++i) {
                    code = char16_t(code * base + d);
                    any = true;
                }
                if (any) value += QChar(code);
            } else if (e == '\n' || e == '\r') {
                // An escaped line break, which NextLine kept inside the line, adds nothing; a CR
                // LF or LF CR pair is skipped as one.
                if (i < text.size() && (text[i] == '\n' || text[i] == '\r') && text[i] != e) ++i;
            }
            // Whatever an escape made, blanks included, is kept from the trim at the end.
            kept = value.size();
        } else {
            // A plain run stops only at the ASCII bytes '\' or '"', which never occur inside a
            // multi-byte UTF-8 sequence, so each run decodes whole.
            qsizetype j = i + 1;
            while (j < text.size() && text[j] != '\\' && text[j] != '"') ++j;
            value += QString::fromUtf8(text.sliced(i, j - i));
            i = j;
        }
    }
    if (!anyQuotes)
        while (value.size() > kept && (value.back() == u' ' || value.back() == u'\t'))
            value.chop(1);
    // '@@' undoes the doubled '@' that EscapedValue writes; '@String(x)' gives x.
    if (value.startsWith(QStringLiteral("@@"))) return value.sliced(1);
    if (value.startsWith(QStringLiteral("@String(")) && value.endsWith(u')'))
        return value.sliced(8).chopped(1);
    return value;
}

// 'a b/é' gives 'a%20b\%E9', and U+0100 gives '%U0100'; UnescapedKey reads each back.
QByteArray EscapedKey(const QString& key) {
    QByteArray out;
    out.reserve(key.size() * 3 / 2);
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

QByteArray EscapedValue(QString value) {
    // The doubled '@' keeps UnescapedValue's '@@' and '@String(' readings from changing a value
    // that begins with '@'.
    if (value.startsWith(u'@')) value.prepend(u'@');
    QByteArray out;
    bool quotes = false;
    bool hexFollows = false; // a hex digit next would be read as part of the escape before it
    qsizetype plain = 0;     // the characters from here on are written as they stand
    // Writes the plain characters since the last escape, then steps plain past the escaped one.
    // After the final call plain is never read.
    const auto flush = [&](qsizetype end) {
        out += QStringView(value).sliced(plain, end - plain).toUtf8();
        plain = end + 1;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        // An unquoted ';' would end the line in NextLine. Values holding ',' or '=' are quoted as
        // well.
        if (c == u';' || c == u',' || c == u'=') quotes = true;
        QByteArray escape;
        // UnescapedValue reads as many digits as follow an \x or octal escape, so a hex digit
        // after one, and each one after that, is escaped too. U+0001 then 'a' gives '\x1\x61', and
        // '\0' then '12' gives '\0\x31\x32'.
        if (hexFollows && IsHexDigit(c)) {
            escape = "\\x" + QByteArray::number(c, 16);
        } else {
            hexFollows = false;
            switch (c) {
            case u'\0':
                escape = "\\0";
                hexFollows = true;
                break;
            case u'\a': escape = "\\a"; break;
            case u'\b': escape = "\\b"; break;
            case u'\f': escape = "\\f"; break;
            case u'\n': escape = "\\n"; break;
            case u'\r': escape = "\\r"; break;
            case u'\t': escape = "\\t"; break;
            case u'\v': escape = "\\v"; break;
            case u'"':
            case u'\\': escape = QByteArray("\\") + char(c); break;
            default:
                if (c <= 0x1F) {
                    escape = "\\x" + QByteArray::number(c, 16);
                    hexFollows = true;
                }
            }
        }
        if (escape.isEmpty()) continue;
        flush(i);
        out += escape;
    }
    flush(value.size());
    // Only spaces need quotes at the ends: a tab is escaped above, and unquoted blanks at the ends
    // would be dropped on reading.
    if (quotes || out.startsWith(' ') || out.endsWith(' ')) out = '"' + out + '"';
    return out;
}

} // namespace

TIniEntries ReadIniText(const QByteArray& text) {
    QByteArrayView data(text);
    // A UTF-8 byte order mark is dropped.
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    TIniEntries entries;
    QString section;
    qsizetype pos = 0;
    TIniLine line;
    while (NextLine(data, pos, line)) {
        if (line.text.startsWith('[')) {
            // Without ']' the rest of the line is the name; any text after ']' is passed over.
            qsizetype close = line.text.indexOf(']');
            if (close < 0) close = line.text.size();
            const QByteArray name = line.text.sliced(1, close - 1).trimmed().toByteArray();
            // '[General]' in any case means keys with no group. '[%general]' is how IniText writes
            // a section really named so, and its '%' is dropped here.
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1)) + u'/';
            else
                section = UnescapedKey(name) + u'/';
            continue;
        }
        if (line.equals < 0) continue;
        // Blanks before '=' are not part of the key. Those before the key were skipped by
        // NextLine, and those after '=' are skipped by UnescapedValue.
        qsizetype keyEnd = line.equals;
        while (keyEnd > 0 && IsBlank(line.text[keyEnd - 1])) --keyEnd;
        entries.insert(section + UnescapedKey(line.text.first(keyEnd)),
                       UnescapedValue(line.text.sliced(line.equals + 1)));
    }
    return entries;
}

QByteArray IniText(const TIniEntries& entries) {
    QMap<QString, QList<std::pair<QString, QString>>> sections;
    for (auto e = entries.cbegin(); e != entries.cend(); ++e) {
        // Only the first '/' splits: 'a/b/c' goes to [a] as 'b\c', and a key with no '/' goes to
        // [General].
        const qsizetype slash = e.key().indexOf(u'/');
        sections[slash < 0 ? QString() : e.key().first(slash)].append(
            {slash < 0 ? e.key() : e.key().sliced(slash + 1), e.value()});
    }
    QByteArray text;
    // QMap keeps the sections sorted, so the empty name, [General], comes first; a blank line goes
    // between sections.
    for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
        if (!text.isEmpty()) text += '\n';
        const QByteArray name = EscapedKey(s.key());
        if (name.isEmpty())
            text += "[General]\n";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            text += "[%" + name + "]\n";
        else
            text += '[' + name + "]\n";
        for (const auto& [key, value] : s.value())
            text += EscapedKey(key) + '=' + EscapedValue(value) + '\n';
    }
    return text;
}
