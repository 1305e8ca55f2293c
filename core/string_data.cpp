#include "core/string_data.h"

#include "core/float_text.h"
#include "core/start_globals.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

TstringData ProjectText;

namespace {

bool IsBlankOrControl(QChar c) {
    return c.unicode() <= 0x20;
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The whole token must convert in base 10, so "12a" or "3.5" fail and the caller's target stays as
// it was.
bool ParseInteger(QStringView token, std::int64_t& out) {
    if (token.isEmpty()) return false;
    bool ok = false;
    const qlonglong v = token.toLongLong(&ok, 10);
    if (!ok) return false;
    out = v;
    return true;
}

bool ParseInt32(QStringView token, std::int32_t& out) {
    std::int64_t v;
    if (!ParseInteger(token, v)) return false;
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// A real in the locale's decimal separator, or with '.', as the project text holds it.
bool ParseReal(QStringView token, Extended& out) {
    // The token in ASCII with '.' as the decimal separator; any other character makes it no real.
    QVarLengthArray<char, 64> ascii;
    for (QChar c : token) {
        // With DecimalSep ',' the token "1,5" becomes "1.5"; a '.' is accepted as well.
        if (c == DecimalSep) c = u'.';
        if (!(IsAsciiDigit(c) || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return false;
        ascii.append(char(c.unicode()));
    }
    const char* begin = ascii.data();
    const char* const end = begin + ascii.size();
    // from_chars rejects a leading '+', so it is skipped here; a lone "+" then fails.
    if (begin != end && *begin == '+') ++begin;
    if (begin == end) return false;
    Extended v = 0;
    const auto [last, ec] = std::from_chars(begin, end, v);
    // Unparsed trailing characters, as in "1.5e", or a range error fail the token.
    if (ec != std::errc() || last != end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace

void TstringData::ClearLine() {
    wstr.clear();
    readPos = 0;
}

void TstringData::Clear() {
    clear();
    ClearLine();
    readLine = 0;
    FreeTextFrom.clear();
    PendingFreeText = -1;
}

// Later tokens are joined by one blank: write("a") then write(3) gives "a 3".
void TstringData::write(const QString& str) {
    if (wstr.isEmpty())
        wstr = str;
    else
        wstr += u' ' + str;
}

void TstringData::write(std::int32_t x) {
    write(QString::number(x));
}

void TstringData::write(Extended x, Extended Default) {
    if (!std::isfinite(x)) x = std::isfinite(Default) ? Default : 0;
    // Fixed notation from 0.00001 on, the exponent form below.
    write(FormatGeneral(x, 15, DecimalSep, -5));
}

void TstringData::write(bool x) {
    write(x ? QStringLiteral("1") : QStringLiteral("0"));
}

void TstringData::WriteTab(const QString& str) {
    if (wstr.isEmpty())
        wstr = str;
    else
        wstr += u'\t' + str;
}

// Only the first free text of a line is marked, at its start column: "5" then WriteText("abc")
// gives "5 abc", marked at 2.
void TstringData::WriteText(const QString& str) {
    write(str);
    if (PendingFreeText < 0) PendingFreeText = wstr.size() - str.size();
}

void TstringData::WriteTabText(const QString& str) {
    WriteTab(str);
    if (PendingFreeText < 0) PendingFreeText = wstr.size() - str.size();
}

void TstringData::writelnText(const QString& str) {
    WriteText(str);
    writeln();
}

// Padding with -1 keeps the marks index-aligned with lines appended to the list directly; then
// this line's mark is added and the next line starts unmarked.
void TstringData::writeln() {
    // Lines put into the list by other means have no mark: align the marks first.
    while (FreeTextFrom.size() < size()) FreeTextFrom.append(-1);
    append(wstr);
    FreeTextFrom.append(PendingFreeText);
    ClearLine();
    PendingFreeText = -1;
}

void TstringData::writeln(const QString& x) {
    write(x);
    writeln();
}
void TstringData::writeln(std::int32_t x) {
    write(x);
    writeln();
}
void TstringData::writeln(Extended x, Extended Default) {
    write(x, Default);
    writeln();
}
void TstringData::writeln(bool x) {
    write(x);
    writeln();
}
void TstringData::writeln(const TTarvikfunction& x) {
    writeln(StoredFormulaText(x.TextType));
}

void TstringData::OpenLine() {
    wstr = AtEnd() ? QString() : at(readLine);
    readPos = 0;
}

void TstringData::open() {
    readLine = 0;
    OpenLine();
}

// Leading blanks and control characters are skipped, but only a blank ends the token, so an inner
// TAB stays in it; readPos moves past that blank.
QStringView TstringData::TakeToken() {
    const QStringView line(wstr);
    qsizetype start = std::min(readPos, line.size());
    while (start < line.size() && IsBlankOrControl(line[start])) ++start;
    const qsizetype blank = line.indexOf(u' ', start);
    // The whole rest stays readable: a long free text after the numbers must not be cut.
    const qsizetype end = blank < 0 ? line.size() : blank;
    readPos = blank < 0 ? end : blank + 1;
    return line.sliced(start, end - start);
}

QStringView TstringData::RestText() const {
    const QStringView rest = Rest();
    const qsizetype tab = rest.indexOf(u'\t');
    QStringView text = (tab < 0 ? rest : rest.first(tab)).trimmed();
    // Trim also the control characters that trimmed leaves.
    while (!text.isEmpty() && IsBlankOrControl(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && IsBlankOrControl(text.back())) text.chop(1);
    return text;
}

// readPos jumps past the rest's first TAB, or to the line end when there is none.
QStringView TstringData::TakeText() {
    const QStringView text = RestText();
    const qsizetype tab = Rest().indexOf(u'\t');
    readPos = tab < 0 ? wstr.size() : readPos + tab + 1;
    return text;
}

void TstringData::read(std::int32_t& x) {
    ParseInt32(TakeToken(), x);
}

void TstringData::read(Extended& x) {
    ParseReal(TakeToken(), x);
}

// v starts as the current x, so a missing token keeps x; any non-zero integer reads as true.
void TstringData::read(bool& x) {
    std::int32_t v = x ? 1 : 0;
    ParseInt32(TakeToken(), v);
    x = v != 0;
}

void TstringData::read(std::uint8_t& x) {
    std::int64_t v;
    if (ParseInteger(TakeToken(), v) && v >= 0 && v <= 255) x = static_cast<std::uint8_t>(v);
}

void TstringData::read(QString& x) {
    const QStringView text = TakeText();
    // A whole line shares the line's text.
    x = text.size() == wstr.size() ? wstr : text.toString();
}

void TstringData::read(QChar& x) {
    if (readPos < wstr.size()) x = wstr[readPos++];
}

// Clearing the marks means a later changeperiodfrom treats every line as unmarked; at the end
// readLine stays and the current line is empty.
void TstringData::readln() {
    if (!AtEnd()) ++readLine;
    FreeTextFrom.clear();
    OpenLine();
}

void TstringData::readln(std::int32_t& x) {
    read(x);
    readln();
}
void TstringData::readln(Extended& x) {
    read(x);
    readln();
}
void TstringData::readln(bool& x) {
    read(x);
    readln();
}
void TstringData::readln(std::uint8_t& x) {
    read(x);
    readln();
}
void TstringData::readln(QString& x) {
    read(x);
    readln();
}
void TstringData::readln(QChar& x) {
    read(x);
    readln();
}

// The matching line is consumed as well; with fewer than two lines left the loop stops, found or
// not.
void TstringData::readUntil(const QString& x) {
    bool found = false;
    do {
        found = RestStartsWith(x);
        readln();
    } while (!found && !empty());
}

bool TstringData::RestStartsWith(const QString& x) const {
    return RestText().startsWith(x);
}

bool TstringData::EqualBlockStr() const {
    return Rest().startsWith(u"--------");
}

// With 10 lines, readLine 8 leaves two and gives false; readLine 9 gives true.
bool TstringData::empty() const {
    return size() - readLine < 2;
}

void TstringData::changeperiodfrom() {
    if (DecimalSep == u'.') return;
    const bool marked = FreeTextFrom.size() == size();
    for (qsizetype i = 1; i < size(); ++i) {
        QString& line = (*this)[i];
        qsizetype end = line.size() - 1;
        if (marked && FreeTextFrom[i] >= 0) end = std::min(end, FreeTextFrom[i]);
        for (qsizetype j = 0; j < end; ++j) {
            if (line[j] == DecimalSep)
                line[j] = u'.';
            else if (line[j] == ListSep)
                line[j] = u',';
        }
    }
    ClearLine();
}

void TstringData::changeperiodto() {
    if (DecimalSep == u'.') return;
    if (size() > 1 && at(1).contains(u',')) return;
    for (qsizetype i = 4; i < size(); ++i) (*this)[i] = ToLocaleSeparators(at(i));
    ClearLine();
}

// With DecimalSep ',' and ListSep ';', "f(1.5,2)" becomes "f(1,5;2)"; a '.' before a non-digit
// stays.
QString ToLocaleSeparators(const QString& text) {
    if (DecimalSep == u'.') return text;
    QString line = text;
    // The last character is left alone, as the whole-buffer conversion always did.
    for (qsizetype j = 0; j + 1 < line.size(); ++j) {
        if (line[j] == u',') line[j] = ListSep;
        // Any digit after the point, 0 included, so that 1.05 converts too.
        else if (line[j] == u'.' && IsAsciiDigit(line[j + 1]))
            line[j] = DecimalSep;
    }
    return line;
}

QString StoredFormulaText(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("·"), QStringLiteral("*"));
    s.replace(QStringLiteral("×"), QStringLiteral("&"));
    s.replace(QStringLiteral("°"), QStringLiteral("degree"));
    return s;
}
