#include "core/color_output.h"
#include "core/document_options.h"
#include "core/numeric.h"
#include "core/ui_scale.h"
#include "engine/formula_typesetter.h"
#include "engine/lexer.h"
#include "engine/token_codes.h"
#include "render/label_line.h"
#include "tests/render/label_test_support.h"
#include "tests/support/ink_rows.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Every expected pixel size in these tests goes through the same Round before being narrowed to
// int.
int Rnd(Extended x) {
    return int(Round(x));
}

class LabelLine : public LabelRenderTest {
protected:
    // advance is how far x moved; top and bottom are the extents the call writes back relative to
    // the base line.
    struct Layout {
        int advance = 0, top = 0, bottom = 0;
    };

    // Lays the line out from x = 10 on the base line 60 of b, drawing when draw is set.
    static Layout Lay(TBitmap& b, const QString& text, bool draw = true, bool memo = false,
                      TColor defaultColor = clBlack, bool bpnt = false) {
        Layout l;
        int x = 10;
        // x is passed by reference and moved past the text, so the advance is taken from x after
        // the call; top and bottom are written straight into l.
        DrawLabelLinesub(b.Canvas(), x, l.top, l.bottom, 60, -2, text, memo, defaultColor, draw,
                         bpnt);
        l.advance = x - 10;
        return l;
    }

    // A fresh prepared bitmap with drawing off, so nothing is inked and the numbers can be set
    // against a drawn run of the same text.
    static Layout Measure(const QString& text) {
        TBitmap b;
        Prepare(b);
        return Lay(b, text, false);
    }

    // The font an ordinary character is drawn in: the label font 1.07 times as large.
    static TFont OrdinaryFont() {
        TFont f;
        // 12 * 1.07 = 12.84, which Rnd rounds to 13 points.
        f.SetSize(Rnd(12 * 1.07L));
        f.Name = QStringLiteral("Times New Roman");
        return f;
    }

    // The advance of ordinary characters: each its width plus a twentieth of its "A" height.
    static int OrdinaryAdvance(const QString& text) {
        const TFont f = OrdinaryFont();
        // The gap is the "A" height over 20, rounded: a height of 20 gives 1, and any height under
        // 10 gives 0.
        const int gap = Rnd(TextHeightAt(QStringLiteral("A"), f) / 20.0L);
        int w = 0;
        // Each character is measured alone and gets its own gap, so "1.5" gets three gaps; nothing
        // between pairs is counted.
        for (QChar c : text) w += TextWidthAt(QString(c), f) + gap;
        return w;
    }

    static void Save(const TBitmap& b, const char* name) {
        // The result of save is not checked, so a failed write does not fail the test.
        b.Image().save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    }
};

TEST_F(LabelLine, EmptyLinesAndComments) {
    TBitmap b;
    Prepare(b);
    const Layout empty = Lay(b, QString());
    EXPECT_EQ(empty.advance, 0);
    EXPECT_EQ(empty.top, 0);
    // Layout starts bottom at 0, so the -100 is written by the call even for an empty line.
    EXPECT_EQ(empty.bottom, -100);
    EXPECT_TRUE(InkOf(b).Empty());

    // Everything from // on is dropped: the advance equals that of "ab" alone, and no ink reaches
    // past it.
    const Layout commented = Lay(b, QStringLiteral("ab//cd"));
    EXPECT_EQ(commented.advance, Measure(QStringLiteral("ab")).advance);
    EXPECT_LT(InkOf(b).right, 10 + commented.advance);
    // A line that is all comment advances nothing.
    EXPECT_EQ(Lay(b, QStringLiteral("// all comment")).advance, 0);
}

TEST_F(LabelLine, OrdinaryCharactersAdvanceByWidthAndGap) {
    // A wide capital, narrow letters with a descender and a space, and digits with a point, each
    // checked both drawn and measured.
    for (const QString& text : {QStringLiteral("AB"), QStringLiteral("Wij g"), QStringLiteral("1.5")}) {
        TBitmap b;
        Prepare(b);
        const Layout drawn = Lay(b, text);
        EXPECT_EQ(drawn.advance, OrdinaryAdvance(text)) << text.toStdString();
        const Layout measured = Measure(text);
        EXPECT_EQ(measured.advance, drawn.advance);
        EXPECT_EQ(measured.top, drawn.top);
        EXPECT_EQ(measured.bottom, drawn.bottom);
        const Ink ink = InkOf(b);
        EXPECT_GE(ink.left, 10);
        EXPECT_LT(ink.right, 10 + drawn.advance);
        // Ink may reach one pixel past the reported top and bottom, hence the allowance of one.
        EXPECT_GE(ink.top, 60 + drawn.top - 1);
        EXPECT_LE(ink.bottom, 60 + drawn.bottom + 1);
    }
    // A descender reaches lower than a line without one.
    EXPECT_GT(Measure(QStringLiteral("gy")).bottom, Measure(QStringLiteral("ax")).bottom);
}

TEST_F(LabelLine, StylesSizesAndBaseLines) {
    // Draws the text on a fresh bitmap and returns only its ink, so styles are compared by pixel
    // counts and boxes.
    auto inkOf = [](const QString& text) {
        TBitmap b;
        Prepare(b);
        Lay(b, text);
        return InkOf(b);
    };
    const Ink plain = inkOf(QStringLiteral("HHHH"));
    // Bold adds ink whatever the case of the tags; an empty bold pair before the text leaves the
    // count equal to plain, so the closing tag ends bold.
    EXPECT_GT(inkOf(QStringLiteral("<b>HHHH")).count, plain.count);
    EXPECT_GT(inkOf(QStringLiteral("<B>HHHH</b>")).count, plain.count);
    EXPECT_EQ(inkOf(QStringLiteral("<b></b>HHHH")).count, plain.count);
    // Italic leans: the top of the letters moves right.
    EXPECT_GT(inkOf(QStringLiteral("<i>HHHH")).right, plain.right);
    // Underline: a row below the letters inked under most of the line (each character is
    // underlined on its own).
    {
        TBitmap b;
        Prepare(b);
        Lay(b, QStringLiteral("<u>HHHH"));
        int left = 0, right = 0;
        // left and right receive the ends of the longest inked run; its row must lie below the
        // plain letters.
        const int row = LongestRunRow(b, left, right);
        EXPECT_GT(row, plain.bottom);
        TBitmap line;
        line.Assign(b.Image().copy(0, row, b.Width(), 1));
        // Only that one row is copied, and its ink must cover more than three quarters of the
        // plain letters' width.
        EXPECT_GT(InkOf(line).count, (plain.right - plain.left) * 3 / 4);
    }
    // <L> widens and <S> narrows the same text, and an empty <L></L> pair leaves the advance as it
    // was.
    EXPECT_GT(Measure(QStringLiteral("<L>HH")).advance, Measure(QStringLiteral("HH")).advance);
    EXPECT_LT(Measure(QStringLiteral("<S>HH")).advance, Measure(QStringLiteral("HH")).advance);
    EXPECT_EQ(Measure(QStringLiteral("<L></L>HH")).advance, Measure(QStringLiteral("HH")).advance);

    // A superscript is raised above the letter before it; a subscript keeps the base line.
    const Ink x = inkOf(QStringLiteral("H"));
    TBitmap sup;
    Prepare(sup);
    Lay(sup, QStringLiteral("H<sup>2"));
    // Columns right of the plain H's right edge hold only the 2; its top above H's top and its
    // bottom more than two pixels above H's bottom show the raise.
    EXPECT_LT(InkOf(sup, x.right + 1).top, x.top);
    EXPECT_LT(InkOf(sup, x.right + 1).bottom, x.bottom - 2);
    TBitmap sub;
    Prepare(sub);
    Lay(sub, QStringLiteral("H<sub>2"));
    // Read from the column after H: the 2's bottom stays within a pixel of H's bottom while its
    // top is lower than H's.
    EXPECT_GE(InkOf(sub, x.right + 1).bottom, x.bottom - 1);
    EXPECT_GT(InkOf(sub, x.right + 1).top, x.top);

    // Symbol mode draws the Greek letter of the Symbol code.
    EXPECT_EQ(Measure(QStringLiteral("<symbol>p</symbol>")).advance > 0, true);
    TBitmap pi1, pi2;
    Prepare(pi1);
    Prepare(pi2);
    Lay(pi1, QStringLiteral("<symbol>p"));
    Lay(pi2, QStringLiteral("p"));
    // The same letter with and without symbol mode must give differing images.
    EXPECT_NE(pi1.Image(), pi2.Image());
}

TEST_F(LabelLine, FontStateAfterTheLine) {
    TBitmap b;
    Prepare(b);
    // Font saved before the line; an ordinary line must restore it after bold, red and large, and
    // leave the brush clear.
    const TFont before = b.Canvas().Font;
    Lay(b, QStringLiteral("<b><red><L>x"));
    EXPECT_EQ(b.Canvas().Font, before);
    EXPECT_EQ(b.Canvas().Brush.Style, bsClear);

    // A sticker line leaves its style, colour and size to the next line.
    Lay(b, QStringLiteral("<b><red><L>x"), true, true);
    EXPECT_TRUE(b.Canvas().Font.Style & fsBold);
    EXPECT_EQ(b.Canvas().Font.Color, OutputColor(RGB(255, 0, 0)));
    // Height is compared as stored; a changed value shows the <L> size was left in force.
    EXPECT_LT(b.Canvas().Font.Height, before.Height);
}

TEST_F(LabelLine, Colours) {
    const TColor red = RGB(255, 0, 0);
    const TColor blue = RGB(0, 0, 255);
    const TColor green = RGB(0, 128, 0);
    struct Case {
        const char* text;
        TColor first;  // colour of the first letter "X"
        TColor second; // of the second
    };
    const Case cases[] = {
        {"<red>X</red>X", red, green},
        {"<color=#0000FF>X<normal>X", blue, green},
        {"<Color = #0000ff>X</color>X", blue, green},
        {"<blue>X<red>X", blue, red},
    };
    for (const Case& c : cases) {
        TBitmap b;
        Prepare(b);
        // The canvas is black while green is passed as the default colour, so a green letter shows
        // the default was used after </red> or <normal>.
        b.Canvas().Font.Color = clBlack;
        Lay(b, QString::fromLatin1(c.text), true, false, green);
        const Ink all = InkOf(b);
        // Columns before middle belong to the first X: the start 10 plus one ordinary X advance.
        const int middle = 10 + OrdinaryAdvance(QStringLiteral("X"));
        // All ink left of middle must be in the first colour, and there must be some.
        EXPECT_EQ(InkOf(b, 0, middle, c.first).count, InkOf(b, 0, middle).count) << c.text;
        EXPECT_GT(InkOf(b, 0, middle, c.first).count, 0) << c.text;
        EXPECT_EQ(InkOf(b, middle, all.right + 1, c.second).count,
                  InkOf(b, middle, all.right + 1).count)
            << c.text;
    }

    // Fewer than six characters, or no hexadecimal number, after a colour code: the colour
    // stays and the characters are drawn.
    for (const QString& text : {QStringLiteral("<color=#12>X"), QStringLiteral("<color=#GGGGGG>X"),
                               QStringLiteral("<color=#>"), QString(QChar(0x11)) + "12"}) {
        TBitmap b;
        Prepare(b);
        const Layout l = Lay(b, text);
        QString shown = text;
        // Removes the opening, every ">" and the 0x11 code to leave the characters expected as
        // ordinary text; "<color=#12>X" leaves "12X".
        shown.remove(QStringLiteral("<color=#")).remove(u'>').remove(QChar(0x11));
        EXPECT_EQ(l.advance, OrdinaryAdvance(shown)) << text.toStdString();
        // All ink is black, so no colour change took effect.
        EXPECT_EQ(InkOf(b, 0, 1 << 30, clBlack).count, InkOf(b).count) << text.toStdString();
    }

    // After-image mode shows every colour in its shade.
    AfterImageColorNo = 2;
    TBitmap b;
    Prepare(b);
    // The last argument set draws in after-image mode; every inked pixel must be the shade of the
    // red.
    Lay(b, QStringLiteral("<red>X"), true, false, clBlack, true);
    const TColor shade = AfterImageColor(OutputColor(red));
    EXPECT_NE(shade, red);
    EXPECT_EQ(InkOf(b, 0, 1 << 30, shade).count, InkOf(b).count);
}

TEST_F(LabelLine, FractionsStackCentredPartsOverABar) {
    // 12 * 0.1 = 1.2, rounded to g = 1 pixel.
    const int g = Rnd(12 * 0.1L);
    struct Case {
        const char* text;
        const char* num;
        const char* den;
    };
    // "|" or "/" splits the parts, and "|" is chosen in "a/b|cc"; two bars or no separator give no
    // denominator, and a "/" inside braces stays in the numerator.
    const Case cases[] = {
        {"~f{1|234}", "1", "234"},       {"~f{234/1}", "234", "1"},
        {"<frac>ab/c</frac>", "ab", "c"}, {"~f{a/b|cc}", "a/b", "cc"},
        {"~f{a|b|c}", "a|b|c", ""},      {"~f{abc}", "abc", ""},
        {"~f{{x/2}/3}", "{x/2}", "3"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const int wNum = Measure(QString::fromLatin1(c.num)).advance;
        const int wDen = Measure(QString::fromLatin1(c.den)).advance;
        TBitmap b;
        Prepare(b);
        const Layout l = Lay(b, text);
        // The width is the wider part plus 4g: for 1 over 234, the width of 234 plus 4 pixels.
        EXPECT_EQ(l.advance, std::max(wNum, wDen) + 4 * g) << c.text;
        EXPECT_EQ(Measure(text).advance, l.advance) << c.text;
        int left = 0, right = 0;
        const int bar = LongestRunRow(b, left, right);
        // Without a denominator no bar is drawn, so the longest run is shorter than the text.
        if (*c.den == 0) {
            EXPECT_LT(right - left, std::max(wNum, wDen)) << c.text << ": no bar";
            continue;
        }
        const int h8 = TextHeightAt(QStringLiteral("8"), b.Canvas().Font);
        // The bar is 0.45 of the "8" height above the base line: for a height of 11 that is 60 -
        // Rnd(4.95) = 55.
        EXPECT_EQ(bar, 60 - Rnd(h8 * 0.45L)) << c.text;
        // The bar starts g minus a twentieth of the "8" height after x = 10 and ends 3g past the
        // wider part, so it overhangs both parts.
        EXPECT_EQ(left, 10 + g - Rnd(h8 / 20.0L)) << c.text;
        EXPECT_EQ(right, 10 + std::max(wNum, wDen) + 3 * g) << c.text;
        // The numerator above the bar, the denominator below, the narrower centred.
        TBitmap above, below;
        // The image is split at the bar row, leaving the bar itself out of both halves.
        above.Assign(b.Image().copy(0, 0, b.Width(), bar));
        below.Assign(b.Image().copy(0, bar + 1, b.Width(), b.Height() - bar - 1));
        const Ink n = InkOf(above), d = InkOf(below);
        ASSERT_FALSE(n.Empty() || d.Empty()) << c.text;
        // The sums of the edges within 4 put the two centres within 2 pixels of each other.
        EXPECT_NEAR(n.left + n.right, d.left + d.right, 4) << c.text;
    }

    // Fractions nest in either part, and no closing brace is left over to be drawn.
    const int inner = Measure(QStringLiteral("~f{1|2}")).advance;
    // The outer width is built from the inner fraction's measured width, so nesting follows the
    // same 4g rule.
    EXPECT_EQ(Measure(QStringLiteral("~f{~f{1|2}|345}")).advance,
              std::max(inner, Measure(QStringLiteral("345")).advance) + 4 * g);
    // The trailing x adds exactly one ordinary advance, so the inner and outer closing braces are
    // both consumed.
    EXPECT_EQ(Measure(QStringLiteral("~f{1|~f{1|2}}x")).advance,
              std::max(inner, Measure(QStringLiteral("1")).advance) + 4 * g +
                  OrdinaryAdvance(QStringLiteral("x")));
    // A missing "}" is supplied.
    EXPECT_EQ(Measure(QStringLiteral("~f{1|234")).advance,
              Measure(QStringLiteral("~f{1|234}")).advance);
}

TEST_F(LabelLine, BraceGroupsAreTypesetAsFormulas) {
    TBitmap b;
    Prepare(b);
    const Layout l = Lay(b, QStringLiteral("{x^2+1}"));
    std::u16string text = u"x^2+1", tokens;
    NormalizeFormulaText(text, tokens);
    int W = 0, T = 0, B = 0;
    TBitmap m(1, 1);
    // The expected width comes from normalizing the group's text into tokens and typesetting it at
    // 12 * 1.1 = 13.2, rounded to 13.
    DrawFormulaAt(m.Canvas(), 0, 0, Rnd(12 * 1.1L), clBlack, false, tokens, W, T, B, false, true);
    EXPECT_EQ(l.advance, W);
    // -16 * 550 / 500 = -17.6, rounded to -18, so the formula is placed 18 above the base line;
    // top is clamped so it is never above 0.
    const int formulaTop = 60 + Rnd(-16 * 550 / 500.0L);
    EXPECT_EQ(l.top, std::min(0, formulaTop + T - 60));
    EXPECT_FALSE(InkOf(b).Empty());

    // Markup inside has no effect; a missing "}" is supplied.
    EXPECT_EQ(Measure(QStringLiteral("{<b>x^2</b>+1}")).advance, l.advance);
    EXPECT_EQ(Measure(QStringLiteral("{x^2+1")).advance, l.advance);

    // A group that does not lex is left out.
    std::u16string bad = u"x#", badTokens;
    NormalizeFormulaText(bad, badTokens);
    // Confirms that "x#" really yields an error token, so the empty result below comes from the
    // lexing failure.
    ASSERT_NE(badTokens.find(tk::ErrorCode), std::u16string::npos);
    TBitmap e;
    Prepare(e);
    EXPECT_EQ(Lay(e, QStringLiteral("{x#}")).advance, 0);
    EXPECT_TRUE(InkOf(e).Empty());
}

TEST_F(LabelLine, TheWholeRestFollowsAGroupOrAFraction) {
    // 300 narrow letters after a group or fraction must all be laid out, so the advance is exactly
    // the sum of both parts.
    const QString tail(300, u'i');
    for (const QString& head : {QStringLiteral("{x}"), QStringLiteral("~f{1|2}")})
        EXPECT_EQ(Measure(head + tail).advance,
                  Measure(head).advance + OrdinaryAdvance(tail))
            << head.toStdString();
}

TEST_F(LabelLine, OverlineAndVectorArrow) {
    for (const bool arrow : {false, true}) {
        TBitmap b;
        Prepare(b);
        // An X before the marked group gives the group a known start.
        const QString text = arrow ? QStringLiteral("Xv{AB}") : QStringLiteral("Xupper{AB}");
        const Layout l = Lay(b, text);
        const int start = 10 + OrdinaryAdvance(QStringLiteral("X"));
        const int end = 10 + l.advance;
        EXPECT_EQ(end, start + OrdinaryAdvance(QStringLiteral("AB")));
        // yl is 16 pixels above the base line, the pixel height of the 12-point canvas font.
        const int yl = 60 - 16;
        // Every column over AB has ink on that row.
        for (int x = start; x < end; ++x)
            EXPECT_NE(b.Image().pixel(x, yl) & 0xFFFFFF, 0xFFFFFFu) << x;
        // The overline ends before posx; the barb of an arrow starts at posx and goes back and
        // up from there.
        EXPECT_EQ((b.Image().pixel(end, yl) & 0xFFFFFF) != 0xFFFFFF, arrow);
        // d is half of 12, so 6: the barb's top must lie 3 or 4 pixels above yl and its left
        // within 6 pixels of the end.
        const int d = 12 / 2;
        TBitmap over;
        // Only the area over AB and above yl is copied, where a barb alone can appear.
        over.Assign(b.Image().copy(start, 0, end - start, yl));
        const Ink barb = InkOf(over);
        if (arrow) {
            ASSERT_FALSE(barb.Empty());
            EXPECT_GE(barb.top, yl - d / 2);
            EXPECT_LE(barb.top, yl - d / 2 + 1);
            EXPECT_GE(barb.left, end - start - d);
        } else {
            EXPECT_TRUE(barb.Empty());
        }
    }
}

TEST_F(LabelLine, DeeplyNestedFractionsFinish) {
    // Sixty levels, with both separators: parts are measured once, and fractions deeper than
    // the limit are drawn as plain text.
    for (const QChar sep : {QChar(u'|'), QChar(u'/')}) {
        QString text;
        // Sixty "~f{1" plus separator openings, then x and sixty closing braces.
        for (int i = 0; i < 60; ++i) text += QStringLiteral("~f{1") + sep;
        text += u'x' + QString(60, u'}');
        TBitmap b;
        Prepare(b, 1300, 400);
        const Layout l = Lay(b, text);
        EXPECT_GT(l.advance, 0);
        // Measured and drawn advances agree even at this depth.
        EXPECT_EQ(Measure(text).advance, l.advance);
        if (sep == u'|') Save(b, "label_nested_fractions.png");
    }
    // Up to the limit every level is stacked.
    QString atLimit;
    // Exactly MaxLabelFractionDepth levels, so every one is stacked.
    for (int i = 0; i < MaxLabelFractionDepth; ++i) atLimit += QStringLiteral("~f{1|");
    atLimit += u'x' + QString(MaxLabelFractionDepth, u'}');
    QString beyond = QStringLiteral("~f{1|") + atLimit + u'}';
    const int g = Rnd(12 * 0.1L);
    const int innermost = std::max(OrdinaryAdvance(QStringLiteral("1")),
                                   OrdinaryAdvance(QStringLiteral("x")));
    // The innermost 1 over x plus 4g for each level.
    EXPECT_EQ(Measure(atLimit).advance, innermost + MaxLabelFractionDepth * 4 * g);
    // One level past the limit, drawn as plain text, is wider than one more stacked level would
    // make it.
    EXPECT_GT(Measure(beyond).advance, Measure(atLimit).advance + 4 * g);
}

TEST_F(LabelLine, DrawLabelLinePutsTheBaseLineOneCharacterBelowItsTop) {
    TBitmap a, b;
    Prepare(a);
    Prepare(b);
    int x = 10;
    // DrawLabelLine is given 44 as the top; drawing at 44 matches Lay's base line of 60, one
    // 16-pixel character lower.
    DrawLabelLine(a.Canvas(), x, 44, -2, QStringLiteral("Ag"), false, clBlack, true, false);
    EXPECT_EQ(x, 10 + OrdinaryAdvance(QStringLiteral("Ag")));
    Lay(b, QStringLiteral("Ag"));
    // The two images must be identical pixel for pixel.
    EXPECT_EQ(a.Image(), b.Image());
}

} // namespace
