#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "engine/formula_limits.h"
#include "engine/formula_typesetter.h"
#include "engine/lexer.h"
#include "platform/bitmap.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/ink_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kSize = 24; // pixels per em of the tests

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    int CentreX2() const { return left + right; }
};

// The box of the pixels that are not white, within columns [x0, x1).
Ink InkOf(const TBitmap& b, int x0 = 0, int x1 = 1 << 30) {
    Ink ink;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, b.Width()); ++x)
            if ((b.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Writes the picture beside the test program, for a reader to check by eye.
void SavePicture(const TBitmap& b, const char* name) {
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    EXPECT_TRUE(b.Image().save(path));
}

class FormulaTypesetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDefaultLocaleTokenTables();
        PrintMagnification = 1;
        FunctionArea = true;
    }

    static std::u16string Disp(const char16_t* typed) {
        std::u16string text = typed, tokens;
        NormalizeFormulaText(text, tokens);
        return tokens;
    }

    struct Result {
        int width = 0, top = 0, bottom = 0;
    };

    // Typesets at 18 points (24 pixels at 96 per inch) with its top-left at (10, 40).
    static Result Draw(TBitmap& b, const char16_t* typed, bool highlight = false,
                       bool stack = true) {
        b.SetSize(400, 160);
        b.Fill(clWhite);
        Result r;
        DrawFormulaAt(b.Canvas(), 10, 40, 18, clBlack, highlight, Disp(typed), r.width, r.top,
                      r.bottom, true, stack);
        return r;
    }

    static Result Measure(const char16_t* typed, bool stack = true) {
        TBitmap b(1, 1);
        Result r;
        DrawFormulaAt(b.Canvas(), 0, 0, 18, clBlack, false, Disp(typed), r.width, r.top, r.bottom,
                      false, stack);
        return r;
    }
};

TEST_F(FormulaTypesetterTest, ExtentsOfPlainFormulas) {
    TBitmap b(1, 1);
    int w = 0, t = 0, bo = 0, d = 0;
    TypesetFormula(b.Canvas(), 0, 0, kSize, clBlack, false, u"", w, t, bo, d, false, true);
    EXPECT_EQ(w, kSize / 2);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(bo, kSize);
    EXPECT_EQ(d, kSize);

    // A lower-case letter without ascender reaches 0.35 em, one with an ascender or a digit
    // 0.2 em; without descender the bottom is 0.87 of the line.
    TFont base;
    base.Height = -kSize;
    const int line = TextHeightAt(QStringLiteral("8"), base);
    const Result x = Measure(u"x");
    EXPECT_EQ(x.top, std::lround(kSize * 0.35));
    EXPECT_EQ(x.bottom, std::lround(line * 0.87));
    const Result one = Measure(u"1");
    EXPECT_EQ(one.top, std::lround(kSize * 0.2));
    EXPECT_EQ(Measure(u"y").bottom, line);

    // Operators add space on both sides; drawing and measuring agree.
    EXPECT_GT(Measure(u"x+1").width, x.width + one.width + 2);
    TBitmap drawn;
    const Result dr = Draw(drawn, u"2x^2-3x+1");
    const Result me = Measure(u"2x^2-3x+1");
    EXPECT_EQ(dr.width, me.width);
    EXPECT_EQ(dr.top, me.top);
    EXPECT_EQ(dr.bottom, me.bottom);
    const Ink ink = InkOf(drawn);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + dr.width);
    EXPECT_GE(ink.top, 40 + dr.top - 2);
    EXPECT_LE(ink.bottom, 40 + dr.bottom + 1);
}

TEST_F(FormulaTypesetterTest, FractionPartsAreCentredOverTheBar) {
    for (const char16_t* typed : {u"1/(x+2)", u"(x+200)/3"}) {
        TBitmap b;
        Draw(b, typed);
        int left = 0, right = 0;
        const int bar = LongestRunRow(b, left, right);
        ASSERT_GT(bar, 0) << QString::fromStdU16String(typed).toStdString();
        Ink above, below;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = left; x <= right; ++x) {
                if ((b.Image().pixel(x, y) & 0xFFFFFF) == 0xFFFFFF || y == bar) continue;
                Ink& part = y < bar ? above : below;
                part.left = std::min(part.left, x);
                part.right = std::max(part.right, x);
                part.top = std::min(part.top, y);
                part.bottom = std::max(part.bottom, y);
            }
        ASSERT_FALSE(above.Empty());
        ASSERT_FALSE(below.Empty());
        EXPECT_NEAR(above.CentreX2(), left + right, 4);
        EXPECT_NEAR(below.CentreX2(), left + right, 4);
        EXPECT_LT(above.bottom, bar);
        EXPECT_GT(below.top, bar);
    }
}

TEST_F(FormulaTypesetterTest, NestedFractionsStackOnlyWhenAsked) {
    const Result stacked = Measure(u"(1/x)/3", true);
    const Result inlined = Measure(u"(1/x)/3", false);
    EXPECT_GT(stacked.bottom - stacked.top, inlined.bottom - inlined.top + kSize / 2);
    EXPECT_LT(stacked.width, inlined.width);
}

TEST_F(FormulaTypesetterTest, ExponentIsRaisedAndSmaller) {
    TBitmap base, power, digit;
    const Result x = Draw(base, u"x");
    Draw(power, u"x^2");
    Draw(digit, u"2");
    const Ink xInk = InkOf(base);
    const Ink expInk = InkOf(power, 10 + x.width);
    const Ink digitInk = InkOf(digit);
    ASSERT_FALSE(expInk.Empty());
    EXPECT_LT(expInk.Height(), digitInk.Height() * 4 / 5);
    EXPECT_LT(expInk.top, xInk.top);
    EXPECT_LT(expInk.bottom, xInk.bottom - kSize / 4);
    EXPECT_LT(Measure(u"x^2").top, Measure(u"x").top);
}

TEST_F(FormulaTypesetterTest, TallExponentIsRaisedAboveTheBaseline) {
    // An exponent holding a fraction reaches below a line; it is lifted by that much, so that
    // it stands as high as a plain exponent does instead of beside its base.
    TBitmap base, plain, tall;
    const Result e = Draw(base, u"e");
    Draw(plain, u"e^2");
    Draw(tall, u"e^((x/2)^2)");
    SavePicture(tall, "typeset_tall_exponent.png");
    const Ink eInk = InkOf(base);
    const Ink plainExp = InkOf(plain, 10 + e.width);
    const Ink tallExp = InkOf(tall, 10 + e.width);
    ASSERT_FALSE(tallExp.Empty());
    EXPECT_EQ(InkOf(tall, 0, 10 + e.width / 2).bottom, eInk.bottom); // the base stays put
    // Only the bracket's tail reaches below a plain exponent, and it stays clear of the base
    // line (unlifted it reached 5 pixels below it).
    EXPECT_LT(tallExp.bottom, eInk.bottom - 1);
    EXPECT_LE(tallExp.bottom, plainExp.bottom + kSize / 4);
    EXPECT_LT(tallExp.top, eInk.top - kSize / 2);
    // The measured size holds the lifted exponent.
    const Result r = Measure(u"e^((x/2)^2)");
    EXPECT_LE(40 + r.top, tallExp.top + 1);
    EXPECT_LT(r.top, Measure(u"e^2").top);
}

TEST_F(FormulaTypesetterTest, OuterBarOfAStackedFractionIsTheLonger) {
    TBitmap b;
    Draw(b, u"1/2/3");
    SavePicture(b, "typeset_fraction_of_fraction.png");
    int left = 0, right = 0;
    const int outer = LongestRunRow(b, left, right);
    ASSERT_GT(outer, 0);
    // The other bar: the longest run of ink above the outer one.
    int innerLeft = 1 << 30, innerRight = -1, best = 0;
    for (int y = 0; y < outer - 1; ++y) {
        int run = 0;
        for (int x = 0; x < b.Width(); ++x) {
            if ((b.Image().pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) {
                run = 0;
                continue;
            }
            if (++run > best) {
                best = run;
                innerLeft = x - run + 1;
                innerRight = x;
            }
        }
    }
    ASSERT_GT(best, kSize / 4);
    EXPECT_LE(left, innerLeft - kSize / 8);
    EXPECT_GE(right, innerRight + kSize / 8);
}

TEST_F(FormulaTypesetterTest, HighlightFramesLieInsideTheMeasuredSize) {
    for (const char16_t* typed :
         {u"sin x", u"sin(sin x)", u"f(x)+cos x", u"Sqrt(sin x)", u"1/sin x", u"tan^2 x"}) {
        for (int size : {6, 9, 18}) {
            TBitmap b(400, 200);
            b.Fill(clWhite);
            Result r;
            DrawFormulaAt(b.Canvas(), 20, 60, size, clBlack, true, Disp(typed), r.width, r.top,
                          r.bottom, true, true);
            Ink frame;
            for (int y = 0; y < b.Height(); ++y)
                for (int x = 0; x < b.Width(); ++x)
                    if ((b.Image().pixel(x, y) & 0xFFFFFF) == 0xA0FFA0) {
                        frame.left = std::min(frame.left, x);
                        frame.right = std::max(frame.right, x);
                        frame.top = std::min(frame.top, y);
                        frame.bottom = std::max(frame.bottom, y);
                    }
            const std::string what =
                QString::fromStdU16String(typed).toStdString() + " at " + std::to_string(size);
            ASSERT_FALSE(frame.Empty()) << what;
            EXPECT_GE(frame.left, 20) << what;
            EXPECT_LT(frame.right, 20 + r.width) << what;
            EXPECT_GE(frame.top, 60 + r.top) << what;
            EXPECT_LT(frame.bottom, 60 + r.bottom) << what;
        }
    }
}

TEST_F(FormulaTypesetterTest, DeepExponentsKeepAReadableSize) {
    // Each level shrinks to 0.65 of the one below until the smallest size is reached, which
    // then keeps every further level as wide as the one before.
    std::u16string typed = u"x";
    int previous = Measure(typed.c_str()).width;
    std::vector<int> growth;
    for (int level = 1; level <= 12; ++level) {
        typed += u"^x";
        const int w = Measure(typed.c_str()).width;
        growth.push_back(w - previous);
        previous = w;
    }
    for (int g : growth) {
        EXPECT_GE(g, 2);
        EXPECT_LE(g, kSize);
    }
    EXPECT_EQ(growth[10], growth[11]);
}

TEST_F(FormulaTypesetterTest, RootBarCoversTheRadicand) {
    TBitmap root, plain;
    Draw(root, u"Sqrt(x+1)");
    Draw(plain, u"x+1");
    const Ink inner = InkOf(plain);
    int left = 0, right = 0;
    const int bar = LongestRunRow(root, left, right);
    const Ink all = InkOf(root);
    EXPECT_EQ(bar, all.top); // the bar is the highest ink
    EXPECT_LT(bar, inner.top);
    // The radicand is moved right by half an em; the bar spans it.
    EXPECT_LE(left, inner.left + kSize / 2);
    EXPECT_GE(right, inner.right + kSize / 2);
    // The radical sign stands left of the radicand and reaches below the bar.
    const Ink sign = InkOf(root, 0, left + 2);
    EXPECT_LT(sign.left, left);
    EXPECT_GT(sign.bottom, inner.bottom - kSize / 4);
}

TEST_F(FormulaTypesetterTest, UnrecognisedRestIsRedOnlyWhenHighlighted) {
    auto count = [](const TBitmap& b, QRgb c) {
        int n = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) n += (b.Image().pixel(x, y) & 0xFFFFFF) == c;
        return n;
    };
    TBitmap plain, marked;
    Draw(plain, u"x+1#?", false);
    Draw(marked, u"x+1#?", true);
    EXPECT_EQ(count(plain, 0xFF0000), 0);
    EXPECT_GT(count(marked, 0xFF0000), 10);
    // The recognised part stays black, and the raw rest is drawn after it.
    TBitmap head;
    const Result h = Draw(head, u"x+1");
    EXPECT_GT(InkOf(plain).right, 10 + h.width);
}

int RedPixels(const TBitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += (b.Image().pixel(x, y) & 0xFFFFFF) == 0xFF0000;
    return n;
}

// A formula nested past the limit is drawn as its plain text, red where the rest of an
// unfinished formula is; the layout itself draws a group nested deeper than that as plain text.
TEST_F(FormulaTypesetterTest, NestingPastTheLimitIsDrawnAsPlainText) {
    for (int depth : {MaxFormulaNesting, MaxFormulaNesting + 1, 10000}) {
        const std::u16string typed =
            std::u16string(depth, u'(') + u"x" + std::u16string(depth, u')');
        TBitmap b;
        const Result r = Draw(b, typed.c_str(), true);
        EXPECT_EQ(RedPixels(b) > 0, depth > MaxFormulaNesting) << depth;
        EXPECT_GT(r.width, 0) << depth;
    }
    for (int depth : {MaxFormulaNesting, MaxFormulaNesting + 1, 10000}) {
        const std::u16string text = std::u16string(depth, tk::LParen) + tk::x;
        TBitmap b(1600, 160);
        b.Fill(clWhite);
        int width = 0, top = 0, bottom = 0, lowest = 0;
        TypesetFormula(b.Canvas(), 10, 40, 8, clBlack, true, text, width, top, bottom, lowest, true,
                       true);
        EXPECT_EQ(RedPixels(b) > 0, depth > MaxFormulaNesting) << depth;
    }
}

TEST_F(FormulaTypesetterTest, FunctionApplicationsAreFramedWhenHighlighted) {
    auto hasFrame = [](const TBitmap& b) {
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if ((b.Image().pixel(x, y) & 0xFFFFFF) == 0xA0FFA0) return true;
        return false;
    };
    TBitmap b;
    Draw(b, u"sin x", true);
    EXPECT_TRUE(hasFrame(b));
    FunctionArea = false;
    Draw(b, u"sin x", true);
    EXPECT_FALSE(hasFrame(b));
}

// Draws one token and compares it with the text drawn directly in the stand-in face.
void ExpectGlyphOf(const std::u16string& text, const QString& expected, const QString& face,
                   int height, std::uint8_t style) {
    TBitmap typeset(120, 80), direct(120, 80);
    typeset.Fill(clWhite);
    direct.Fill(clWhite);
    int w = 0, t = 0, b = 0, d = 0;
    TypesetFormula(typeset.Canvas(), 10, 10, kSize, clBlack, false, text, w, t, b, d, true, true);
    TCanvas& c = direct.Canvas();
    c.Font.Name = face;
    c.Font.Height = -height;
    c.Font.Style = style;
    c.Brush.Style = bsClear;
    c.TextOut(10, 10, expected);
    const Ink a = InkOf(typeset), e = InkOf(direct);
    ASSERT_FALSE(a.Empty());
    EXPECT_EQ(a.Width(), e.Width()) << expected.toStdString();
    EXPECT_EQ(a.Height(), e.Height()) << expected.toStdString();
}

// The dot of a point's component stands apart from the point's letter: D.x is drawn as three
// separate marks (letter, dot, component), not as "Dx" with the dot under the letter's foot.
TEST_F(FormulaTypesetterTest, ComponentDotStandsApartFromThePointLetter) {
    for (const char16_t* typed : {u"D.x", u"A.y", u"B.r"}) {
        SCOPED_TRACE(QString::fromStdU16String(typed).toStdString());
        TBitmap b;
        Draw(b, typed);
        int runs = 0;
        bool inked = false;
        for (int x = 0; x < b.Width(); ++x) {
            bool column = false;
            for (int y = 0; y < b.Height() && !column; ++y)
                column = (b.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            runs += column && !inked;
            inked = column;
        }
        EXPECT_EQ(runs, 3);
    }
}

TEST_F(FormulaTypesetterTest, GreekLettersComeFromTheSymbolMap) {
    const QString serif = QStringLiteral("Liberation Serif");
    ExpectGlyphOf(std::u16string(1, tk::Pi), QStringLiteral("π"), serif, kSize, fsBold);
    ExpectGlyphOf(std::u16string(1, tk::Theta), QStringLiteral("θ"), serif, kSize,
                  fsBold | fsItalic);
    ExpectGlyphOf(std::u16string(1, tk::Le), QStringLiteral("≤"), serif, kSize, 0);
}

TEST_F(FormulaTypesetterTest, GeometricFunctionsAreDrawnAsJapaneseWords) {
    ExpectGlyphOf(std::u16string(1, tk::Gcentr), QStringLiteral("重心"),
                  QStringLiteral("IPAPMincho"), std::lround(kSize * 0.9), 0);
    ExpectGlyphOf(std::u16string(1, tk::polygon), QStringLiteral("多角形"),
                  QStringLiteral("IPAPMincho"), std::lround(kSize * 0.9), 0);
}

TEST_F(FormulaTypesetterTest, PictureShrinksATallFormulaToItsHeight) {
    const std::u16string tall = Disp(u"1/(1+1/(1+1/(1+1/x)))");
    TBitmap large(400, 300), small(400, 40);
    DrawFormulaImage(large, 12, tall, false, true, QString(), clWhite);
    DrawFormulaImage(small, 12, tall, false, true, QString(), clWhite);
    // Ink inside the frame: the frame's own pixels are on the border.
    auto inner = [](const TBitmap& b) {
        Ink ink;
        for (int y = 1; y < b.Height() - 1; ++y)
            for (int x = 1; x < b.Width() - 1; ++x)
                if ((b.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    };
    const Ink big = inner(large), fit = inner(small);
    ASSERT_FALSE(fit.Empty());
    EXPECT_GT(big.Height(), 40);
    EXPECT_LE(fit.Height(), 38);
    EXPECT_GT(fit.Height(), 24);
    EXPECT_LT(fit.Width(), big.Width());
    // The frame: grey on the top and left edges.
    EXPECT_EQ(small.Image().pixel(0, 5) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(small.Image().pixel(5, 0) & 0xFFFFFF, 0x808080u);
}

TEST_F(FormulaTypesetterTest, PictureCentresOneLineAndDrawsTheCaption) {
    TBitmap b(300, 40);
    EXPECT_EQ(CenterFormulaTop(b, 12), 12); // (40 - 16) / 2
    DrawFormulaImage(b, 10, Disp(u"x+1"), false, true, QStringLiteral("A:"), clWhite);
    bool green = false;
    for (int y = 1; y < 39 && !green; ++y)
        for (int x = 1; x < 30 && !green; ++x)
            green = (b.Image().pixel(x, y) & 0xFFFFFF) == 0x008000;
    EXPECT_TRUE(green);
    const Ink ink = InkOf(b, 1, 299);
    EXPECT_GT(ink.right, 30);
}

} // namespace
