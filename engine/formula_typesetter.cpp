// The recursive layout of a drawing text: one left-to-right pass per group, measuring and
// drawing with the same code. Groups nested deeper than a formula may be are drawn as plain
// text, so that no text can exhaust the stack.
#include "engine/formula_typesetter.h"

#include "core/numeric.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "engine/bracket_scan.h"
#include "engine/formula_limits.h"
#include "engine/formula_words.h"
#include "engine/token_table.h"
#include "platform/canvas.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kSymbol = QStringLiteral("Symbol");
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");
constexpr std::uint8_t kAnsiCharset = 0;
constexpr TColor kErrorColor = 0x0000FF;
constexpr TColor kFunctionFrameColor = 0xA0FFA0;

// The Symbol face is drawn by the serif face that stands in for Times New Roman, whose cell
// has the same height and ascent. The Symbol face of the original systems had a taller cell
// (Times' cell is 554/613 of it) and a higher ascent (by 59/554 of the cell), so both
// corrections are neutral here.
constexpr double kSymbolCellRatio = 1.0;
constexpr double kSymbolRaise = 0.0;

int Rnd(double x) {
    return static_cast<int>(Round(static_cast<Extended>(x)));
}

bool InList(char16_t c, std::initializer_list<char16_t> list) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// The position of the closer that matches an opener just before From (depth 1 at From);
// the end of the text when there is none.
std::size_t MatchingMark(const std::u16string& T, std::size_t From,
                         std::initializer_list<char16_t> Openers,
                         std::initializer_list<char16_t> Closers) {
    int depth = 1;
    for (std::size_t i = From; i < T.size(); ++i) {
        if (InList(T[i], Openers))
            ++depth;
        else if (InList(T[i], Closers) && --depth == 0)
            return i;
    }
    return T.size();
}

std::u16string Slice(const std::u16string& T, std::size_t From, std::size_t To) {
    if (From >= T.size() || To <= From) return {};
    return T.substr(From, To - From);
}

// Fractions inside a fraction are written on one line unless stacking is asked for.
std::u16string InlineFractions(const std::u16string& T) {
    std::u16string out;
    out.reserve(T.size() + 8);
    for (char16_t c : T) {
        switch (c) {
        case tk::NumeratorStart: out += {tk::GroupStart, tk::GroupStart}; break;
        case tk::NumeratorEnd: out += tk::GroupEnd; break;
        case tk::DenominatorStart: out += tk::GroupStart; break;
        case tk::DenominatorEnd: out += {tk::GroupEnd, tk::GroupEnd}; break;
        default: out += c;
        }
    }
    return out;
}

struct Extents {
    int width = 0;
    int top = 0;
    int bottom = 0;
    int depth = 0;
};

// The extents of the groups measured so far in one formula, by text, size and stacking. A
// fraction or exponent is measured before it is drawn, and its groups again inside each
// enclosing one that is measured and then drawn: without them a chain of nested fractions would
// be measured once for every level above each of its groups.
using TMeasures = std::unordered_map<std::u16string, Extents>;

// Lays out Text as a group nested Level deep.
Extents Typeset(TCanvas& Canvas, int X, int Y, int S, TColor Color, bool Highlight,
                const std::u16string& Text, bool Draw, bool StackFractions, int Level,
                TMeasures& Measures);

// The tokens of a drawing text as they read, without the layout markup.
QString PlainText(const std::u16string& T) {
    QString s;
    for (std::size_t p = 0; p < T.size(); ++p) {
        const char16_t t = T[p];
        if (t == tk::ErrorCode) {
            s += QString::fromStdU16String(T.substr(p + 1));
            break;
        }
        if (t == tk::DecimalPoint)
            s += DecimalSep;
        else if (NumberTokens[t])
            s += QChar(u'0' + (t - tk::Digit0));
        else if (t == tk::Comma)
            s += ListSep;
        else if (t != 0 && t <= KeywordCount)
            s += QString::fromStdU16String(TokenName(t));
    }
    return s;
}

// One text item: a name, number, sign or word, with its font and its spacing roles.
struct TextItem {
    QString text;
    QString face = kTimes;
    std::uint8_t style = 0;
    int H = 0;
    int shiftDown = 0;
    bool binary = false;
    bool relation = false;
    bool prefix = false;
    bool postfix = false;
    bool comma = false;
    bool pi = false;
    bool theta = false;
    bool error = false;
    bool trigCaret = false;
};

class Layout {
public:
    Layout(TCanvas& canvas, int x, int y, int s, TColor color, bool highlight, bool draw,
           bool stack, int level, TMeasures& measures)
        : C(canvas), X(x), Y(y), S(s), M1(s / 10), M2(s / 15), color(color), highlight(highlight),
          draw(draw), stack(stack), level(level), measures(measures), startX(x), vectorStart(x) {
        base = C.Font;
        base.Name = kTimes;
        base.Charset = kAnsiCharset;
        base.Style = 0;
        base.Width = 0;
        base.Height = -S;
        lineHeight = TextHeightAt(QStringLiteral("8"), base);
        top = Y + 100;
        bottom = depth = Y - 100;
    }

    void Run(const std::u16string& T) {
        std::size_t p = 0;
        while (p < T.size()) {
            const char16_t t = T[p];
            C.Font = base;
            if (t == tk::ErrorCode) {
                TextItem item;
                // No picture is wide enough to show more of it.
                item.text = QString::fromStdU16String(T.substr(p + 1, MaxFormulaLength));
                item.error = true;
                item.H = S;
                DrawItem(item);
                break;
            }
            if (t == tk::Sqrt || t == tk::Cbrt || t == tk::conj) {
                p = Radical(T, p);
            } else if (t == tk::NumeratorStart) {
                p = Fraction(T, p);
            } else if (t == tk::LParen || t == tk::LBracket || t == tk::GroupStart) {
                p = Group(T, p);
            } else if (t == tk::Caret) {
                p = Exponent(T, p);
            } else if (t == tk::VectorStart) {
                vectorStart = X;
                ++p;
            } else if (t == tk::VectorEnd) {
                Arrow();
                ++p;
            } else if (NumberTokens[t] || t == tk::DecimalPoint) {
                TextItem item;
                item.H = S;
                while (p < T.size() && (NumberTokens[T[p]] || T[p] == tk::DecimalPoint)) {
                    if (T[p] == tk::DecimalPoint)
                        item.text += DecimalSep;
                    else
                        item.text += QChar(u'0' + (T[p] - tk::Digit0));
                    ++p;
                }
                DrawItem(item);
            } else if (t == 0 || t > KeywordCount) {
                // A markup code that no group consumed (unbalanced input) draws nothing.
                ++p;
            } else {
                const char16_t next = p + 1 < T.size() ? T[p + 1] : u'\0';
                DrawItem(StyledToken(t, next));
                ++p;
            }
        }
    }

    // A group nested deeper than a formula may be is drawn as one run of plain text.
    void RunPlain(const std::u16string& T) {
        C.Font = base;
        TextItem item;
        item.text = PlainText(T).left(MaxFormulaLength);
        item.error = true;
        item.H = S;
        DrawItem(item);
    }

    Extents Result() const {
        if (top > bottom) return Extents{X - startX, 0, S, S};
        return Extents{X - startX, top - Y, bottom - Y, depth - Y};
    }

private:
    TCanvas& C;
    int X;
    int Y;
    const int S;
    const int M1;
    const int M2;
    const TColor color;
    const bool highlight;
    const bool draw;
    const bool stack;
    const int level;
    TMeasures& measures;
    const int startX;
    int vectorStart;
    TFont base;
    int lineHeight = 0;
    int top, bottom, depth;
    bool prevItalic = false;

    void Include(int t, int b, int d) {
        top = std::min(top, t);
        bottom = std::max(bottom, b);
        depth = std::max(depth, d);
    }

    Extents Sub(int x, int y, int s, const std::u16string& T, bool drawIt, bool stackIt) {
        return Typeset(C, x, y, s, color, highlight, T, drawIt, stackIt, level + 1, measures);
    }

    void LineInFontColour(int x1, int y1, int x2, int y2) {
        C.Pen.Color = color;
        C.MoveTo(x1, y1);
        C.LineTo(x2, y2);
    }

    TextItem StyledToken(char16_t t, char16_t next) const {
        TextItem item;
        item.H = S;
        item.text = t == tk::Comma ? QString(ListSep) : QString::fromStdU16String(TokenName(t));
        item.comma = t == tk::Comma;
        if ((VariableTokens[t] || UserFunctionTokens[t] || YFunctionTokens[t]) &&
            t != tk::mousePos && t != tk::centerPos)
            item.style = fsBold | fsItalic;
        if (t == tk::Pi) {
            item.face = kSymbol;
            item.text = QStringLiteral("p");
            item.style = fsBold;
            item.pi = true;
        } else if (t == tk::Theta) {
            item.face = kSymbol;
            item.text = QStringLiteral("q");
            item.theta = true;
        }
        if (BinaryOpTokens[t]) {
            item.binary = true;
            item.relation = t >= tk::Ge && t <= tk::Eq;
            if (item.relation || t == tk::Minus) item.face = kSymbol;
            if (t == tk::Le) item.text = QStringLiteral("\u00A3");
            if (t == tk::Ge) item.text = QStringLiteral("\u00B3");
            if (t == tk::Ne) item.text = QStringLiteral("\u00B9");
        }
        if (t == tk::Sum || t == tk::Product || t == tk::Intgr) {
            item.face = kSymbol;
            item.text = t == tk::Sum       ? QStringLiteral("\u00E5")
                        : t == tk::Product ? QStringLiteral("P")
                                           : QStringLiteral("\u00F2");
            item.H = Rnd(S * 1.3);
            item.shiftDown = Rnd(S * 0.15);
        } else if (t == tk::Gamma || t == tk::Beta) {
            item.face = kSymbol;
            item.text = t == tk::Gamma ? QStringLiteral("G") : QStringLiteral("B");
        } else if (const QString* word = FormulaWord(t)) {
            item.face = kMincho;
            item.text = *word;
            item.H = Rnd(S * 0.9);
            item.style = 0;
        }
        item.prefix = PrefixFunctionTokens[t];
        item.postfix = PostfixOpTokens[t];
        item.trigCaret = TrigFunctionTokens[t] && next == tk::Caret;
        return item;
    }

    void DrawItem(const TextItem& item) {
        const bool symbol = item.face == kSymbol;
        const bool times = item.face == kTimes;
        const int H = item.H;
        TFont font = base;
        font.Name = item.face;
        font.Height = -H;
        font.Style = item.style;
        font.Charset = symbol                 ? SYMBOL_CHARSET
                       : item.face == kMincho ? DEFAULT_CHARSET
                                              : kAnsiCharset;
        double T = lineHeight;
        int d = 0;
        if (H != S) {
            T = TextHeightAt(QStringLiteral("8"), font);
            if (symbol || item.text == QStringLiteral("\u00F2")) T *= kSymbolCellRatio;
            d = Rnd((lineHeight - T) * 0.8);
        }
        if (symbol) d -= Rnd(T * kSymbolRaise);
        d += item.shiftDown;
        const int y0 = Y + d;

        if (item.binary || item.prefix) X += M1;
        // A decimal point is pulled towards its digit; the dot of .x, .y and .r stays clear of
        // the point letter before it, which would otherwise cover it.
        if (item.text.startsWith(u'.') && !item.postfix) X -= H / 6;
        const bool isF = item.text == QStringLiteral("f");
        if (isF) X += H / 8;
        const bool italic = (item.style & fsItalic) != 0 || item.theta;
        if (italic && prevItalic) X += H / 15;

        if (draw) {
            C.Font = font;
            C.Font.Color = item.error && highlight ? kErrorColor : color;
            C.TextOut(X, y0, item.text);
        }
        X += TextWidthAt(item.text, font);
        if (isF) X += H / 8;

        int itemTop;
        if (item.pi) {
            itemTop = y0 + Rnd(H * 0.5);
        } else if (item.theta) {
            itemTop = y0 + Rnd(H * 0.35);
            X += 2 * M1;
        } else if (times && !isF && !HasTall(item.text)) {
            itemTop = y0 + Rnd(H * 0.35);
        } else {
            itemTop = y0 + Rnd(H * 0.2);
        }
        if (item.relation || item.postfix || (item.prefix && !item.trigCaret)) X += 2 * M1;
        if (item.binary) X += M1;
        if (item.comma) X += 4 * M1;
        const bool noDescender = times && !HasDescender(item.text);
        Include(itemTop, noDescender ? y0 + Rnd(T * 0.87) : y0 + Rnd(T), y0 + Rnd(T));
        prevItalic = italic;
    }

    static bool HasTall(const QString& s) {
        for (QChar c : s)
            if (c.isUpper() || c.isDigit() || QStringLiteral("bdfhijklt").contains(c)) return true;
        return false;
    }

    static bool HasDescender(const QString& s) {
        for (QChar c : s)
            if (QStringLiteral("gjpqyzQ_").contains(c)) return true;
        return false;
    }

    std::size_t Radical(const std::u16string& T, std::size_t p) {
        const char16_t t = T[p];
        const std::size_t end =
            MatchingMark(T, p + 1, {tk::Sqrt, tk::Cbrt, tk::conj}, {tk::RadicalEnd});
        const int x0 = t == tk::conj ? X + M1 : X + S / 2;
        const Extents r = Sub(x0, Y, S, Slice(T, p + 1, end), draw, stack);
        X = x0 + r.width;
        const int b = Y + r.top - 2 * M2;
        const int G = Rnd((Y - b + r.bottom) * 1.214);
        int signTop = b;
        if (draw) {
            LineInFontColour(x0 - Rnd(S / 20.0), b, X, b);
            if (t != tk::conj) {
                TFont font = base;
                if (t == tk::Cbrt) {
                    font.Height = -std::max(Rnd(S * 0.6), std::min(S, MinFormulaPixelSize));
                    C.Font = font;
                    C.Font.Color = color;
                    C.TextOut(x0 - S / 2 + Rnd(S * 0.1), b, QStringLiteral("3"));
                }
                font.Name = kSymbol;
                font.Charset = SYMBOL_CHARSET;
                font.Height = -G;
                font.Width = S / 2;
                C.Font = font;
                C.Font.Color = color;
                C.TextOut(x0 - S / 2, b - Rnd(G * 0.07), QStringLiteral("\u00D6"));
            }
        }
        if (t != tk::conj) signTop = b - Rnd(G * 0.06);
        Include(std::min(b, signTop), Y + r.bottom, Y + r.bottom);
        return end + 1;
    }

    std::size_t Fraction(const std::u16string& T, std::size_t p) {
        const std::size_t numEnd = MatchingMark(T, p + 1, {tk::NumeratorStart}, {tk::NumeratorEnd});
        std::u16string num = Slice(T, p + 1, numEnd);
        std::size_t q = numEnd + 1;
        if (q < T.size() && T[q] == tk::Slash) ++q;
        std::u16string den;
        std::size_t next = q;
        if (q < T.size() && T[q] == tk::DenominatorStart) {
            const std::size_t denEnd =
                MatchingMark(T, q + 1, {tk::DenominatorStart}, {tk::DenominatorEnd});
            den = Slice(T, q + 1, denEnd);
            next = denEnd + 1;
        }
        StripOuterBrackets(num);
        StripOuterBrackets(den);
        if (!stack) {
            num = InlineFractions(num);
            den = InlineFractions(den);
        }
        X += M1;
        const int x0 = X;
        const int barY = Y + Rnd(S * 0.55);
        const Extents n = Sub(0, 0, S, num, false, stack);
        const Extents dn = Sub(0, 0, S, den, false, stack);
        const int wide = std::max(n.width, dn.width);
        // A bar over a stacked fraction reaches further than that fraction's own bar, so that
        // the grouping can be read.
        const bool nested = stack && (num.find(tk::NumeratorStart) != std::u16string::npos ||
                                      den.find(tk::NumeratorStart) != std::u16string::npos);
        const int overhang = nested ? M1 + S / 6 : M1;
        X += wide + 2 * overhang;
        const int denY = barY - dn.top + 2 * M2;
        Include(barY - n.bottom + n.top, denY + dn.bottom, denY + dn.bottom);
        if (draw) {
            Sub(x0 + overhang + (wide - n.width) / 2, barY - n.bottom, S, num, true, stack);
            Sub(x0 + overhang + (wide - dn.width) / 2, denY, S, den, true, stack);
            LineInFontColour(x0, barY, X, barY);
        }
        return next;
    }

    std::size_t Group(const std::u16string& T, std::size_t p) {
        const char16_t t = T[p];
        std::size_t end;
        if (t == tk::LParen)
            end = MatchingMark(T, p + 1, {tk::LParen}, {tk::RParen});
        else if (t == tk::LBracket)
            end = MatchingMark(T, p + 1, {tk::LBracket}, {tk::RBracket});
        else
            end = MatchingMark(T, p + 1, {tk::GroupStart},
                               {tk::GroupEnd, tk::RadicalEnd, tk::ExponentEnd});
        const bool bracket = t != tk::GroupStart;
        const bool framed = !bracket && highlight && FunctionArea;
        const bool closed = end < T.size();
        const int indent = bracket ? S / 2 : framed ? 4 : 0;
        const int start = X;
        Extents c = Sub(X + indent, Y, S, Slice(T, p + 1, end), draw, stack);
        if (!bracket) c.depth = c.bottom;
        const int G = std::max(S, Rnd((c.depth - c.top) * 1.214) + 2 * M1);
        const int above = bracket ? M1 : framed ? 3 : 0;
        const int below = bracket ? 2 * M1 : framed ? 3 : 0;
        const int contentEnd = X + indent + c.width;
        if (draw && framed) {
            const TPen pen = C.Pen;
            C.Pen.Color = kFunctionFrameColor;
            C.Pen.Width = 2;
            // The pen of width 2 straddles the outline: the frame is drawn one pixel in from
            // the group's start so that it stays inside the measured size.
            C.Rectangle(start + 1, Y + c.top - 2, contentEnd + 2, Y + c.bottom + 2);
            C.Pen = pen;
            C.Pen.Width = std::max(1, S / 20);
        }
        if (draw && bracket) {
            TFont font = base;
            font.Height = -G;
            font.Width = S / 2;
            C.Font = font;
            C.Font.Color = color;
            const int offset = t == tk::LParen ? M1 : S / 4;
            const int y = Y + c.top - above - Rnd(G * 0.14);
            C.TextOut(start + offset, y,
                      t == tk::LParen ? QStringLiteral("(") : QStringLiteral("|"));
            if (closed)
                C.TextOut(contentEnd + offset, y,
                          t == tk::LParen ? QStringLiteral(")") : QStringLiteral("|"));
        }
        X = contentEnd + (bracket ? S / 2 : S / 8);
        Include(Y + c.top - above, Y + c.bottom + below, Y + c.depth + below);
        return closed ? end + 1 : T.size();
    }

    std::size_t Exponent(const std::u16string& T, std::size_t p) {
        const std::size_t end =
            MatchingMark(T, p + 1, {tk::GroupStart, tk::Caret}, {tk::GroupEnd, tk::ExponentEnd});
        const int s = std::max(Rnd(S * 0.65), std::min(S, MinFormulaPixelSize));
        const std::u16string content = Slice(T, p + 1, end);
        // An exponent reaching below one line of its size (a fraction, a tall bracket) is
        // lifted by the excess, so that its lowest point stands where a plain exponent's does.
        TFont line = base;
        line.Height = -s;
        const int plainDepth = TextHeightAt(QStringLiteral("8"), line);
        const Extents e = Sub(0, 0, s, content, false, stack);
        const int y = std::min(Y, top) - 2 * M2 - std::max(e.depth - plainDepth, 0);
        // Measuring does not depend on the position, so only drawing needs a second pass.
        if (draw) Sub(X + S / 15, y, s, content, true, stack);
        X += e.width + M1;
        top = std::min(top, y + e.top);
        bottom = std::max(bottom, y + e.bottom);
        return end + 1;
    }

    void Arrow() {
        const int a = Y + Rnd(M1 * 1.5);
        const int h = S / 6;
        if (draw) {
            LineInFontColour(vectorStart + M1, a, X - M1, a);
            LineInFontColour(X - M1, a, X - M1 - 2 * h, a - h);
        }
        top = std::min(top, a - h);
    }
};

Extents Typeset(TCanvas& Canvas, int X, int Y, int S, TColor Color, bool Highlight,
                const std::u16string& Text, bool Draw, bool StackFractions, int Level,
                TMeasures& Measures) {
    S = std::max(S, 1);
    if (Text.empty()) return Extents{S / 2, 0, S, S};
    // Measuring does not depend on the position.
    std::u16string key;
    if (!Draw) {
        key = Text + static_cast<char16_t>(std::min(S, 0xFFFF)) + (StackFractions ? u'1' : u'0');
        if (const auto found = Measures.find(key); found != Measures.end()) return found->second;
    }
    const TFont savedFont = Canvas.Font;
    const TPen savedPen = Canvas.Pen;
    const TBrush savedBrush = Canvas.Brush;
    Canvas.Brush.Style = bsClear;
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Mode = Highlight ? pmMask : pmCopy;
    Canvas.Pen.Width = std::max(1, S / 15);
    Layout layout(Canvas, X, Y, S, Color, Highlight, Draw, StackFractions, Level, Measures);
    if (Level > MaxFormulaNesting)
        layout.RunPlain(Text);
    else
        layout.Run(Text);
    const Extents e = layout.Result();
    Canvas.Font = savedFont;
    Canvas.Pen = savedPen;
    Canvas.Brush = savedBrush;
    if (!Draw) Measures.emplace(std::move(key), e);
    return e;
}

} // namespace

void TypesetFormula(TCanvas& Canvas, int X, int Y, int S, TColor Color, bool Highlight,
                    const std::u16string& Text, int& Width, int& Top, int& Bottom, int& Depth,
                    bool Draw, bool StackFractions) {
    TMeasures measures;
    const Extents e =
        Typeset(Canvas, X, Y, S, Color, Highlight, Text, Draw, StackFractions, 0, measures);
    Width = e.width;
    Top = e.top;
    Bottom = e.bottom;
    Depth = e.depth;
}
