#include "render/label_line.h"

#include "core/color_output.h"
#include "core/formula_records.h"
#include "core/numeric.h"
#include "core/start_globals.h"
#include "core/text_utils.h"
#include "core/ui_scale.h"
#include "engine/compile_entry.h"
#include "engine/formula_typesetter.h"
#include "engine/token_codes.h"
#include "platform/canvas.h"
#include "render/label_markup.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kSymbol = QStringLiteral("Symbol");
// Characters that reach below the base line, in the ordinary and in the Symbol font.
const QString kDescenders = QStringLiteral("gjpqyQ_{}[]()|");
const QString kSymbolDescenders = QStringLiteral("bcfghmrxyzV_{}[]()|");

// Round half to even into an int; a value outside the int range (never a pixel size) gives 0.
int Rnd(Extended x) {
    std::int32_t r = 0;
    return RoundToInt32(x, r) ? r : 0;
}

// Text metrics of single characters in a font, kept across lines: every character of a label
// is measured on its own on every redraw, and the fonts' metrics do not change while the
// program runs.
struct MetricKey {
    QString name;
    int height, width, ppi, magnification;
    std::uint8_t style;
    QString text;
    bool operator==(const MetricKey&) const = default;
};

struct MetricKeyHash {
    std::size_t operator()(const MetricKey& k) const {
        return qHash(k.text, qHash(k.name, std::size_t(k.height) * 31 + k.style));
    }
};

struct Metrics {
    int width, height;
};

Metrics MetricsOf(const QString& text, const TFont& f) {
    static std::unordered_map<MetricKey, Metrics, MetricKeyHash> cache;
    MetricKey key{f.Name, f.Height, f.Width, f.PixelsPerInch, PrintMagnification, f.Style, text};
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() >= 4096) cache.clear();
    const Metrics m{TextWidthAt(text, f), TextHeightAt(text, f)};
    cache.emplace(std::move(key), m);
    return m;
}

int HeightOf(const QString& text, const TFont& f) {
    return MetricsOf(text, f).height;
}

// The extents of a laid-out part of a line, relative to where it started.
struct PartMeasure {
    QString text;
    int height, width, style, ppi; // the canvas font it was measured with
    int advance, top, bottom;
};

// What a line shares with the fraction parts inside it: the caller's settings, the nesting
// depth, and the measures already taken, so that each part is measured once however deeply
// fractions nest.
struct LineContext {
    int Identity;
    TColor DefaultColor;
    bool bpntmode;
    int depth = 0;
    std::vector<PartMeasure> measures;
};

void LayOutLine(TCanvas& C, LineContext& ctx, int& posx, int& lineTop, int& lineBottom,
                int baseLine, const QString& str, bool IamMemo, bool showOk);

// Measures a part without drawing: its advance and its extents relative to its base line.
PartMeasure MeasurePart(TCanvas& C, LineContext& ctx, const QString& part) {
    const TFont& f = C.Font;
    for (const PartMeasure& m : ctx.measures)
        if (m.height == f.Height && m.width == f.Width && m.style == f.Style &&
            m.ppi == f.PixelsPerInch && m.text == part)
            return m;
    int x = 0, top = 0, bottom = 0;
    LayOutLine(C, ctx, x, top, bottom, 0, part, false, false);
    ctx.measures.push_back(
        PartMeasure{part, f.Height, f.Width, f.Style, f.PixelsPerInch, x, top, bottom});
    return ctx.measures.back();
}

// A "{" and a fraction code both open a group that a "}" closes, so that groups and fractions
// nest inside each other.
bool OpensGroup(QChar c) {
    return c == u'{' || c == QChar(lc::Fraction);
}

// 1-based position of the "}" that closes the opener at position 1 of s (a "}" is appended
// when s has none); Length(s) + 1 when it is never closed.
qsizetype MatchingBracePos(QString& s) {
    if (!s.contains(u'}')) s += u'}';
    int depth = 1;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (OpensGroup(s[i])) ++depth;
        if (s[i] == u'}' && --depth == 0) return i + 1;
    }
    return s.size() + 1;
}

// 0-based positions of the separators of s outside groups.
std::vector<qsizetype> TopLevelPositions(QChar separator, const QString& s) {
    std::vector<qsizetype> found;
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (OpensGroup(s[i])) ++depth;
        if (s[i] == u'}') --depth;
        if (depth == 0 && s[i] == separator) found.push_back(i);
    }
    return found;
}

// The parts of a fraction's content: split at its only "|" outside groups, or else at the
// first "/" outside groups; without either, the whole content is the numerator.
std::pair<QString, QString> SplitFraction(const QString& s) {
    const std::vector<qsizetype> bars = TopLevelPositions(u'|', s);
    if (bars.size() == 1) return {s.left(bars[0]), s.mid(bars[0] + 1)};
    const std::vector<qsizetype> slashes = TopLevelPositions(u'/', s);
    if (!slashes.empty()) return {s.left(slashes[0]), s.mid(slashes[0] + 1)};
    return {s, QString()};
}

// s without the characters of chars and without every control code.
QString StripLabelCodes(const QString& chars, const QString& s) {
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c.unicode() > 0x1F && !chars.contains(c)) r += c;
    return r;
}

bool IsHexDigits(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
}

class LabelLine {
public:
    LabelLine(TCanvas& canvas, LineContext& ctx, int& posx, int baseLine, bool IamMemo,
              bool showOk)
        : C(canvas), ctx(ctx), posx(posx), baseLine(baseLine), y(baseLine), IamMemo(IamMemo),
          showOk(showOk) {}

    void Run(QString str, int& lineTop, int& lineBottom) {
        const qsizetype comment = str.indexOf(QStringLiteral("//"));
        if (comment >= 0) str.truncate(comment);
        str = ChangeMemoLetter(str, ctx.Identity);

        base = C.Font;
        C.Brush.Style = bsClear;
        C.Font.Charset = DEFAULT_CHARSET;
        C.Font.Name = kTimes;
        hA = HeightOf(QStringLiteral("A"), C.Font);
        top = baseLine;
        bottom = baseLine - 100;

        qsizetype i = 0;
        while (i < str.size()) {
            const char16_t c = str[i].unicode();
            if (c == lc::Fraction && ctx.depth < MaxLabelFractionDepth) {
                i = Fraction(str, i);
            } else if (c == u'{') {
                i = BraceGroup(str, i);
            } else if (c >= 0x20) {
                // A surrogate pair is one character.
                const qsizetype n =
                    QChar::isHighSurrogate(c) && i + 1 < str.size() && str[i + 1].isLowSurrogate()
                        ? 2
                        : 1;
                if (mode != 2) mode = c >= 0x2000 ? 0 : 1;
                run = str.mid(i, n);
                i += n;
                Flush();
            } else {
                Flush();
                i = ApplyCode(str, i);
            }
        }

        if (!IamMemo) C.Font = base;
        lineTop = top - baseLine;
        lineBottom = bottom - baseLine;
    }

private:
    TCanvas& C;
    LineContext& ctx;
    int& posx;
    const int baseLine;
    int y;
    const bool IamMemo;
    const bool showOk;
    TFont base;
    QString run; // the character waiting to be drawn
    int startX = 0;
    int mode = 1; // 0 wide-character font, 1 ordinary font, 2 Symbol font
    int hA = 0;
    int top = 0;
    int bottom = 0;

    // Draws the waiting character in the font of the current mode and widens the extents.
    void Flush() {
        TFont& f = C.Font;
        const int keepHeight = f.Height;
        const int size = f.Size();
        f.Charset = DEFAULT_CHARSET;
        if (mode == 0) {
            f.Name = SctickerLargeFont;
        } else if (mode == 1) {
            f.Name = SctickerSmallFont;
            f.SetSize(Rnd(size * 1.07L));
        } else {
            f.Name = kSymbol;
            f.SetSize(Rnd(size * 1.1L));
        }
        const int h = HeightOf(QStringLiteral("A"), f);
        int t = y - h;
        if (mode != 0) t += Rnd(h / 4.0L) - Rnd(hA / 6.0L);
        int b = y;
        if (mode != 0) {
            const QString& low = mode == 1 ? kDescenders : kSymbolDescenders;
            b = ContainsAnyChar(run, low) ? t + h : t + Rnd(h * 0.85L);
        }
        if (!run.isEmpty()) {
            if (showOk) C.TextOut(posx, t, run);
            posx += MetricsOf(run, f).width + Rnd(h / 20.0L);
        }
        f.Height = keepHeight;
        bottom = std::max(bottom, b);
        if (mode != 0) t += Rnd(hA / 8.0L);
        top = std::min(top, t);
        run.clear();
    }

    void ShowColor(TColor color) {
        C.Font.Color = OutputColor(color);
        if (ctx.bpntmode) C.Font.Color = AfterImageColor(C.Font.Color);
    }

    void SetSize(Extended factor) { C.Font.SetSize(Rnd(base.Size() * factor)); }

    // The arrow of a vector span or the overline of an overlined span, one character height
    // above the current base line.
    void DrawSpanLine(bool arrow) {
        C.Pen.Width = Rnd(-C.Font.Height / 20.0L);
        C.Pen.Color = OutputColor(C.Font.Color);
        const int yl = y + C.Font.Height;
        C.MoveTo(startX, yl);
        C.LineTo(posx, yl);
        if (arrow) {
            const int d = C.Font.Size() / 2;
            C.MoveTo(posx, yl);
            C.LineTo(posx - d, yl - d / 2);
        }
    }

    // Applies the control code at i; returns the position after it (and its argument).
    qsizetype ApplyCode(const QString& str, qsizetype i) {
        TFont& f = C.Font;
        switch (str[i].unicode()) {
        case lc::Normal:
            f.Style = 0;
            ShowColor(ctx.DefaultColor);
            f.Height = base.Height;
            y = baseLine;
            mode = 1;
            break;
        case lc::BoldOn: f.Style |= fsBold; break;
        case lc::BoldOff: f.Style &= ~fsBold; break;
        case lc::ItalicOn: f.Style |= fsItalic; break;
        case lc::ItalicOff: f.Style &= ~fsItalic; break;
        case lc::UnderlineOn: f.Style |= fsUnderline; break;
        case lc::UnderlineOff: f.Style &= ~fsUnderline; break;
        case lc::DefaultColor: ShowColor(ctx.DefaultColor); break;
        case lc::Color: {
            // Six hexadecimal digits RRGGBB; anything less stays in the text and is drawn.
            const QStringView digits = QStringView(str).mid(i + 1, 6);
            if (digits.size() == 6 && IsHexDigits(digits)) {
                const uint rgb = digits.toUInt(nullptr, 16);
                ShowColor(RGB(int(rgb >> 16), int(rgb >> 8), int(rgb)));
                return i + 7;
            }
            break;
        }
        case lc::Large: SetSize(1.3L); break;
        case lc::Small: SetSize(0.7L); break;
        case lc::BaseSize:
            f.Height = base.Height;
            y = baseLine;
            break;
        case lc::VectorStart:
        case lc::OverlineStart: startX = posx; break;
        case lc::VectorEnd:
            if (showOk) DrawSpanLine(true);
            break;
        case lc::OverlineEnd:
            if (showOk) DrawSpanLine(false);
            break;
        case lc::Subscript: SetSize(0.6L); break;
        case lc::Superscript:
            SetSize(0.6L);
            y = baseLine - Rnd(hA * 0.4L);
            break;
        case lc::SymbolOn: mode = 2; break;
        case lc::SymbolOff: mode = 1; break;
        default: break;
        }
        return i + 1;
    }

    // A brace group typeset as a formula; markup inside it has no effect.
    qsizetype BraceGroup(const QString& str, qsizetype i) {
        Flush();
        QString rest = str.mid(i);
        const qsizetype e = MatchingBracePos(rest);
        DrawFormula(StripLabelCodes(QStringLiteral("{}|"), rest.mid(1, e - 2)));
        return std::min(i + e, str.size());
    }

    void DrawFormula(const QString& t) {
        TTarvikfunction F;
        F.TextType = t;
        CompileFormulaText(F, -2);
        if (F.DispType.find(tk::ErrorCode) != std::u16string::npos) return;
        const int formulaTop = y + Rnd(C.Font.Height * 550 / 500.0L);
        const int size = Rnd(C.Font.Size() * 1.1L);
        int W = 0, T = 0, B = 0;
        DrawFormulaAt(C, posx, formulaTop, size, C.Font.Color, false, F.DispType, W, T, B, showOk,
                      true);
        bottom = std::max(bottom, formulaTop + B);
        top = std::min(top, formulaTop + T);
        posx += W;
    }

    // A fraction: its content up to the matching "}", split at its one "|" or else at the
    // first "/" outside braces, the numerator centred over the denominator.
    qsizetype Fraction(const QString& str, qsizetype i) {
        Flush();
        mode = 1;
        Flush();
        QString rest = str.mid(i);
        const qsizetype e = MatchingBracePos(rest);
        const auto [num, den] = SplitFraction(rest.mid(1, e - 2));
        ++ctx.depth;
        DrawFraction(num, den);
        --ctx.depth;
        return std::min(i + e, str.size());
    }

    void DrawFraction(const QString& num, const QString& den) {
        const PartMeasure d = MeasurePart(C, ctx, den);
        const PartMeasure n = MeasurePart(C, ctx, num);
        const int g = Rnd(C.Font.Size() * 0.1L);
        const int right = std::max(n.advance, d.advance) + posx + 3 * g;
        const int offset = std::abs(n.advance - d.advance) / 2;
        const int numX = posx + 2 * g + (n.advance < d.advance ? offset : 0);
        const int denX = posx + 2 * g + (d.advance < n.advance ? offset : 0);
        const int h8 = HeightOf(QStringLiteral("8"), C.Font);
        const int lw = den.isEmpty() ? 0 : Rnd(h8 / 20.0L);
        const int lift = den.isEmpty() ? 0 : Rnd(h8 * 0.45L) + n.bottom;
        int t = 0, b = 0;
        if (showOk) {
            int x = numX;
            LayOutLine(C, ctx, x, t, b, y - lift - lw, num, IamMemo, true);
        }
        top = std::min(top, y - lift - lw + n.top - n.bottom);
        const int barY = y - Rnd(h8 * 0.45L);
        bottom = std::max(bottom, barY - d.top + lw + d.bottom);
        if (!den.isEmpty() && showOk) {
            int x = denX;
            LayOutLine(C, ctx, x, t, b, barY - d.top + 3 * lw, den, IamMemo, true);
            const TPen saved = C.Pen;
            C.Pen.Style = psSolid;
            C.Pen.Color = C.Font.Color;
            C.Pen.Width = lw;
            C.MoveTo(posx - Rnd(h8 / 20.0L) + g, barY);
            C.LineTo(right + 1, barY);
            C.Pen = saved;
        }
        posx = right + g;
    }
};

void LayOutLine(TCanvas& C, LineContext& ctx, int& posx, int& lineTop, int& lineBottom,
                int baseLine, const QString& str, bool IamMemo, bool showOk) {
    LabelLine(C, ctx, posx, baseLine, IamMemo, showOk).Run(str, lineTop, lineBottom);
}

} // namespace

void DrawLabelLinesub(TCanvas& Imagecanvas, int& posx, int& lineTop, int& lineBottom,
                      int baseLine, int Identity, const QString& str, bool IamMemo,
                      TColor DefaultColor, bool showOk, bool bpntmode) {
    LineContext ctx{Identity, DefaultColor, bpntmode, 0, {}};
    LayOutLine(Imagecanvas, ctx, posx, lineTop, lineBottom, baseLine, str, IamMemo, showOk);
}

void DrawLabelLine(TCanvas& Imagecanvas, int& posx, int posy, int Identity, const QString& str,
                   bool IamMemo, TColor DefaultColor, bool showOk, bool bpntmode) {
    int lineTop = 0, lineBottom = 0;
    DrawLabelLinesub(Imagecanvas, posx, lineTop, lineBottom, posy - Imagecanvas.Font.Height,
                     Identity, str, IamMemo, DefaultColor, showOk, bpntmode);
}
