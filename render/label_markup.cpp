#include "render/label_markup.h"

#include "core/float_text.h"
#include "core/formula_records.h"
#include "core/number_utils.h"
#include "core/start_globals.h"
#include "core/tvalue.h"
#include "core/value_modes.h"
#include "engine/argument_checks.h"
#include "engine/compile_entry.h"
#include "engine/evaluator.h"
#include "engine/numeric_evaluation.h"
#include "render/draw_cancel.h"

#include <algorithm>
#include <array>
#include <cmath>

QString LetterChars = QStringLiteral("qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM@({[");

namespace {

constexpr int kDefaultDigits = 5;
// 10^18 still fits the extended mantissa; more digits than that say nothing more.
constexpr int kMaxDigits = 18;
// A value marker without "}" takes this many characters as its expression.
constexpr qsizetype kUnclosedMarkerLength = 1000;

// The digits field of a value marker: kDefaultDigits when it is no integer or negative,
// otherwise at most kMaxDigits.
int ParseDigits(QStringView text) {
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (ok) return n < 0 ? kDefaultDigits : int(std::min<qlonglong>(n, kMaxDigits));
    // An integer too long for any type still asks for the most digits.
    const QStringView t = text.trimmed();
    const bool allDigits =
        !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    return allDigits ? kMaxDigits : kDefaultDigits;
}

QString NumberText(Extended v, int digits) {
    return FormatGeneral(v, digits, DecimalSep);
}

TValue EvaluateMarker(const QString& expr, int Identity) {
    TTarvikfunction F;
    F.TextType = expr;
    TValue v = EmptyValue(1);
    if (CompileFormulaText(F, Identity) && !CheckArgumentCounts(F, false))
        StopsDrawing(EvaluateAtX(F, EmptyValue(1), true, 0, v));
    return v;
}

// The text of a defined value: a real with its sign prefix, or a pair.
QString ValueText(TValue v, int sign, int digits, bool pairForm, QString& prefix) {
    if (v.dimension == 1) {
        if (sign == 2) v.value = -v.value;
        if (sign != 0 && v.value >= 0) prefix = QStringLiteral("+");
        return NumberText(RoundTinyToZero(v.value, digits), digits);
    }
    const Extended re = RoundTinyToZero(v.value, digits);
    const Extended im = RoundTinyToZero(v.Ivalue, digits);
    const QString reText = NumberText(re, digits);
    const QString imText = NumberText(im, digits);
    if (!ComplexMode || pairForm) return u'(' + reText + ListSep + imText + u')';
    const QString imag = im == 1    ? QStringLiteral("i")
                         : im == -1 ? QStringLiteral("-i")
                                    : imText + u'i';
    if (re == 0 && im == 0) return QStringLiteral("0");
    if (re == 0) return imag;
    if (im > 0) return reText + u'+' + imag;
    if (im < 0) return reText + imag;
    return reText;
}

// "!!{e|d}" becomes "{e=!{e|d}}": the expression followed by its value marker.
void ExpandEchoValue(QString& s) {
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        if (QStringView(s).sliced(i).startsWith(u"!!{")) {
            const QString T = s.sliced(i) + u'}';
            const qsizetype q = T.indexOf(u'}');
            const QString inner = T.mid(2, q - 2);
            const qsizetype bar = inner.indexOf(u'|');
            out += (bar < 0 ? inner : inner.left(bar)) + QStringLiteral("=!") + inner +
                   QStringLiteral("}}");
            i = std::min(i + q + 1, s.size());
        } else {
            out += s[i++];
        }
    }
    s = out;
}

// "!{e|d}", "+!{e|d}" and "-!{e|d}" become the value of e in braces.
void SubstituteValue(int Identity, QString& s) {
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QStringView rest = QStringView(s).sliced(i);
        int sign = 0;
        if (rest.startsWith(u"+!{"))
            sign = 1;
        else if (rest.startsWith(u"-!{"))
            sign = 2;
        else if (!rest.startsWith(u"!{")) {
            out += s[i++];
            continue;
        }
        if (sign != 0) ++i;
        const QStringView r = QStringView(s).sliced(i);
        // 1-based positions of the closing "}" and of the digits' "|".
        qsizetype q = r.indexOf(u'}') + 1;
        const bool coefficient = q > 0 && q < r.size() && LetterChars.contains(r[q]);
        if (q == 0) q = kUnclosedMarkerLength;
        qsizetype p = r.indexOf(u'|') + 1;
        int digits = kDefaultDigits;
        if (p == 0 || p >= q)
            p = q;
        else
            digits = ParseDigits(r.mid(p, q - p - 1));
        QString expr = p > 3 ? r.mid(2, p - 3).toString() : QString();
        if (expr.isEmpty()) expr = QStringLiteral(" ");
        const bool pairForm = expr.contains(u"arg") && expr.contains(u'[');

        const TValue v = EvaluateMarker(expr, Identity);
        if (!v.effective || (v.dimension != 1 && v.dimension != 2)) {
            out += QStringLiteral(" error ");
        } else {
            QString prefix;
            QString text = ValueText(v, sign, digits, pairForm, prefix);
            if (coefficient && text == u"1") text.clear();
            if (coefficient && text == u"-1") text = QStringLiteral("-");
            out += u'{' + prefix + text + u'}';
        }
        i += std::min(q, r.size());
    }
    s = out;
}

// One term of a polynomial's text: its coefficient (1 and -1 left out before a power of x),
// its sign and its power.
QString PolynomialTerm(Extended c, int k, int digits) {
    QString text;
    if (k > 0 && NearlyEqual(double(c), 1))
        text.clear();
    else if (k > 0 && NearlyEqual(double(c), -1))
        text = QStringLiteral("-");
    else
        text = NumberText(c, digits);
    if (!text.startsWith(u'-')) text.prepend(u'+');
    if (k == 1) text += u'x';
    if (k > 1) text += QStringLiteral("x^") + QString::number(k);
    return text;
}

// "?{e|d}" becomes e written out as a polynomial in x, or nothing when it is none.
void SubstitutePolynomial(int Identity, QString& s) {
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        if (!QStringView(s).sliced(i).startsWith(u"?{")) {
            out += s[i++];
            continue;
        }
        i += 2;
        const QStringView r = QStringView(s).sliced(i);
        const qsizetype q = r.indexOf(u'}') + 1;
        qsizetype p = r.indexOf(u'|') + 1;
        QStringView digitsText;
        if (p == 0 || p >= q)
            p = q;
        else
            digitsText = r.mid(p, q - p - 1);
        TTarvikfunction F;
        F.TextType = p > 1 ? r.left(p - 1).toString() : QString();
        i += q;

        std::array<Extended, 7> coef{};
        if (!CompileFormulaText(F, Identity) || F.ExecType.empty() ||
            !PolynomialCoefficients(F, coef, 6))
            continue;
        const int digits = digitsText.isEmpty() ? kDefaultDigits : ParseDigits(digitsText);
        QString poly;
        for (int k = 6; k >= 0; --k)
            if (coef[k] != 0) poly += PolynomialTerm(coef[k], k, digits);
        if (poly.startsWith(u'+')) poly.remove(0, 1);
        if (poly.isEmpty()) poly = QStringLiteral("0");
        out += u'{' + poly + u'}';
    }
    s = out;
}

// Every occurrence of pattern, in any letter case, becomes code. No code contains its pattern
// or forms one with the text before it, so the search may go on from the replacement.
void ReplaceTextNoCase(const QString& pattern, const QString& code, QString& s) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = s.indexOf(pattern, from, Qt::CaseInsensitive);
        if (p < 0) return;
        s.replace(p, pattern.size(), code);
        from = p;
    }
}

void ReplaceMarkupTag(const QString& tag, const QString& code, QString& s) {
    ReplaceTextNoCase(u'<' + tag + u'>', code, s);
}

// Deletes the character at offset `at` of every occurrence of pattern (any letter case).
void DeleteCharOfEvery(const QString& pattern, qsizetype at, QString& s) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = s.indexOf(pattern, from, Qt::CaseInsensitive);
        if (p < 0) return;
        s.remove(p + at, 1);
        from = p;
    }
}

// "color =" and "= #" lose their blank everywhere in the text, inside tags or not.
void NormalizeColorTagBlanks(QString& s) {
    DeleteCharOfEvery(QStringLiteral("color ="), 5, s);
    DeleteCharOfEvery(QStringLiteral("= #"), 1, s);
}

// "<Color=#RRGGBB>" becomes code followed by the digits; a tag without ">" stays as typed.
void ReplaceColorTags(const QString& head, char16_t code, QString& s) {
    NormalizeColorTagBlanks(s);
    const QString opener = u'<' + head;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = s.indexOf(opener, from, Qt::CaseInsensitive);
        if (p < 0) return;
        const qsizetype close = s.indexOf(u'>', p + opener.size());
        if (close < 0) return;
        const QString digits = s.mid(p + opener.size(), close - p - opener.size());
        s.replace(p, close - p + 1, QChar(code) + digits);
        from = p + 1;
    }
}

// "v{...}" and "upper{...}": the opener becomes the start code and the first "}" after it the
// end code (appended when there is none).
void ReplaceBraceForm(const QString& opener, char16_t startCode, char16_t endCode, QString& s) {
    for (;;) {
        const qsizetype p = s.indexOf(opener);
        if (p < 0) return;
        s.replace(p, opener.size(), QChar(startCode));
        const qsizetype close = s.indexOf(u'}', p + 1);
        if (close < 0)
            s += QChar(endCode);
        else
            s[close] = QChar(endCode);
    }
}

void ReplaceBraceForms(QString& s) {
    ReplaceBraceForm(QStringLiteral("v{"), lc::VectorStart, lc::VectorEnd, s);
    ReplaceBraceForm(QStringLiteral("upper{"), lc::OverlineStart, lc::OverlineEnd, s);
}

struct TagCode {
    const char16_t* tag;
    char16_t code;
};

// Applied in this order; "/frac" closes a fraction with a plain "}".
constexpr TagCode kStyleTags[] = {
    {u"Normal", lc::Normal}, {u"B", lc::BoldOn},       {u"/B", lc::BoldOff},
    {u"I", lc::ItalicOn},    {u"/I", lc::ItalicOff},   {u"U", lc::UnderlineOn},
    {u"/U", lc::UnderlineOff},
};

struct NamedColor {
    const char16_t* name;
    const char16_t* digits;
};

constexpr NamedColor kNamedColors[] = {
    {u"RED", u"FF0000"},   {u"Blue", u"0000FF"},   {u"Black", u"000000"}, {u"Green", u"00C000"},
    {u"Purple", u"D000D0"}, {u"Syan", u"00C0C0"}, {u"Gray", u"808080"},
};

constexpr TagCode kLaterTags[] = {
    {u"L", lc::Large},         {u"/L", lc::BaseSize},       {u"S", lc::Small},
    {u"/S", lc::BaseSize},     {u"SUB", lc::Subscript},     {u"/SUB", lc::BaseSize},
    {u"SUP", lc::Superscript}, {u"/SUP", lc::BaseSize},     {u"V", lc::VectorStart},
    {u"/V", lc::VectorEnd},    {u"Upper", lc::OverlineStart}, {u"/Upper", lc::OverlineEnd},
    {u"Symbol", lc::SymbolOn}, {u"/Symbol", lc::SymbolOff}, {u"frac", lc::Fraction},
    {u"/frac", u'}'},
};

QString Tag(const char16_t* t) {
    return QString::fromUtf16(t);
}

void ReplaceTags(QString& s) {
    for (const TagCode& t : kStyleTags) ReplaceMarkupTag(Tag(t.tag), QString(QChar(t.code)), s);
    ReplaceColorTags(QStringLiteral("Color=#"), lc::Color, s);
    ReplaceColorTags(QStringLiteral("Color = #"), lc::Color, s);
    ReplaceMarkupTag(QStringLiteral("/Color"), QString(QChar(lc::DefaultColor)), s);
    for (const NamedColor& c : kNamedColors) {
        ReplaceMarkupTag(Tag(c.name), QChar(lc::Color) + Tag(c.digits), s);
        ReplaceMarkupTag(u'/' + Tag(c.name), QString(QChar(lc::DefaultColor)), s);
    }
    for (const TagCode& t : kLaterTags) ReplaceMarkupTag(Tag(t.tag), QString(QChar(t.code)), s);
}

} // namespace

Extended RoundTinyToZero(Extended v, int digits) {
    digits = std::clamp(digits, 0, kMaxDigits);
    return std::fabs(v) * std::pow(10.0L, Extended(digits)) < 1 ? 0 : v;
}

QString ChangeMemoLetter(const QString& str, int Identity) {
    QString s = str;
    ReplaceTextNoCase(QStringLiteral("  "), QStringLiteral(" "), s);
    if (s.contains(u"!!{")) ExpandEchoValue(s);
    if (s.contains(u"!{")) SubstituteValue(Identity, s);
    if (s.contains(u"?{")) SubstitutePolynomial(Identity, s);
    ReplaceTextNoCase(QStringLiteral("~f{"), QString(QChar(lc::Fraction)), s);
    // Most labels hold no tag at all.
    if (s.contains(u'<'))
        ReplaceTags(s);
    else
        NormalizeColorTagBlanks(s);
    ReplaceBraceForms(s);
    return s;
}
