// The value line, the interval lines and the shaded area: XOR drawing that a second pass
// removes, the shade colours by sign, area mode and direction, the columns that are skipped,
// and a picture of the area under sin x (value_lines_sin.png next to the test program).
#include "render/value_lines.h"

#include "coords/scale.h"
#include "core/dialog_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/palette.h"
#include "engine/token_codes.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "render/change_tracking.h"
#include "render/explicit_functions.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/recording_services.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The view spans columns 0..400 of a wider bitmap, so that drawing past the view would show.
constexpr int ViewColumns = 400;
constexpr int Rows = 300;
constexpr int BitmapWidth = 440;

constexpr QRgb White = 0xFFFFFF;
// What each XOR colour makes of white.
constexpr QRgb OnWhite(TColor c) {
    const QRgb rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    return rgb ^ White;
}

class ValueLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        SetStandardPalette();
        if (!MainScale) MainScale = new ScaleT;
        savedX_ = MainScale->x;
        savedY_ = MainScale->y;
        Axis(MainScale->x, 'x', ViewColumns, -5, 5);
        Axis(MainScale->y, 'y', Rows, -3, 3);
        MainScale->SetXvalue();
        PrintMagnification = 1;
        DrawMode = 1;
        CanAImg = false;
        InvertDisplay = false;
        picture.SetSize(BitmapWidth, Rows + 1);
        picture.Fill(clWhite);
    }
    void TearDown() override {
        ClearAllObjects();
        InvertDisplay = false;
        for (int i = 1; i <= MaxYfx; ++i) MainScale->YfxValue[i].effective = false;
        MainScale->x = savedX_;
        MainScale->y = savedY_;
        MainScale->SetXvalue();
        ClearChangeFlags();
    }

    static void Axis(ScaleSubT& axis, char letter, int pixels, Extended lo, Extended hi) {
        axis.Identity = QChar(letter);
        axis.VLow = 0;
        axis.VHigh = pixels;
        axis.SetArea(lo, hi);
        axis.SetRatio();
    }

    // Compiles the functions y1, y2, ... and samples them as the redraw does.
    static void Functions(std::initializer_list<const char*> texts) {
        int i = 0;
        for (const char* text : texts) {
            TEquationFunction& f = YfxFunctions[++i];
            f.equation = Compiled(QString::fromUtf8(text), -1);
            ASSERT_FALSE(f.equation.ExecType.empty()) << text;
            f.visible = true;
            f.Colorno = clBlue;
            f.Lwidth = 1;
            f.Lstyle = 1;
        }
        MarkAllChanged();
        MarkNameRangeChanged(tk::y1, tk::y1 + MaxYfx - 1);
        GetYfxvalue(*MainScale);
        ClearChangeFlags();
    }

    // An interval given by its two limits (nullopt: undefined), shading function D minus S.
    static void Interval(std::optional<Extended> s, std::optional<Extended> e, int D = 1, int S = 0,
                         bool areaQ = false) {
        Iinterval.Svalue = s ? RealValue(*s) : EmptyValue(1);
        Iinterval.Evalue = e ? RealValue(*e) : EmptyValue(1);
        Iinterval.Sfunc.visible = Iinterval.Efunc.visible = true;
        Iinterval.DFuncno = D;
        Iinterval.SFuncno = S;
        Iinterval.AreaQ = areaQ;
    }

    static int Col(Extended x) { return MainScale->x.WtoV(x); }
    static int Row(Extended y) { return MainScale->y.WtoV(y); }
    QRgb At(int c, int r) const { return picture.Image().pixel(c, r) & 0xFFFFFF; }
    // Columns with any pixel that is not white.
    std::vector<int> InkedColumns() const {
        std::vector<int> out;
        for (int c = 0; c < picture.Width(); ++c)
            for (int r = 0; r < picture.Height(); ++r)
                if (At(c, r) != White) {
                    out.push_back(c);
                    break;
                }
        return out;
    }

    void Shade() { SetInterval(*MainScale, picture.Canvas(), false); }

    TBitmap picture;
    ScaleSubT savedX_, savedY_;
};

// Every overlay is XOR: a second pass gives back the picture under it, whatever it held.
TEST_F(ValueLinesTest, DrawingTwiceRestoresTheLayer) {
    const RecordingServices services;
    GraphAreaForm().sbYvalueDown = true;
    GraphAreaForm().sbIvalueDown = true;
    Dialogs().ValueWindowExists = [] { return true; };
    Dialogs().ValueWindowVisible = [] { return true; };
    Functions({"sin(x)+x/3"});
    YvalueValue = RealValue(-2.5);
    Interval(-3, 4);
    // A busy layer under the overlays: coloured bands and a diagonal.
    TCanvas& c = picture.Canvas();
    for (int band = 0; band < 8; ++band) {
        c.Brush.Color = TColor(0x204080 * (band + 1) & 0xFFFFFF);
        c.Brush.Style = bsSolid;
        c.FillRect(TRect{band * 55, 0, band * 55 + 40, Rows + 1});
    }
    c.MoveTo(0, 0);
    c.LineTo(BitmapWidth, Rows);
    const QImage before = picture.Image().copy();

    for (bool inverted : {false, true}) {
        InvertDisplay = inverted;
        SetVIline(*MainScale, c, false);
        EXPECT_NE(picture.Image(), before);
        SetVIline(*MainScale, c, false);
        EXPECT_EQ(picture.Image(), before) << "inverted " << inverted;
    }
    EXPECT_EQ(c.Pen.Mode, pmCopy);
    EXPECT_EQ(c.Pen.Color, clBlack);
}

// The lines: the value line only while the value window exists and is visible with a defined
// x; each interval line only when its formula is shown and its value defined. The windows'
// numbers are refreshed only when asked.
TEST_F(ValueLinesTest, LinesFollowTheWindowsAndTheirValues) {
    const RecordingServices services;
    GraphAreaForm().sbYvalueDown = true;
    bool exists = false, visible = false;
    Dialogs().ValueWindowExists = [&] { return exists; };
    Dialogs().ValueWindowVisible = [&] { return visible; };
    YvalueValue = RealValue(1);
    const QRgb line = OnWhite(0x55AAAA);

    SetVIline(*MainScale, picture.Canvas(), true);
    EXPECT_TRUE(services.calls.empty()); // no window: nothing asked, nothing drawn
    EXPECT_TRUE(InkedColumns().empty());

    exists = true;
    SetVIline(*MainScale, picture.Canvas(), true);
    EXPECT_EQ(services.calls, std::vector<std::string>{"showYvalue"});
    EXPECT_TRUE(InkedColumns().empty()); // hidden window: no line

    visible = true;
    YvalueValue = EmptyValue(1);
    SetVIline(*MainScale, picture.Canvas(), false);
    EXPECT_TRUE(InkedColumns().empty());
    YvalueValue = RealValue(1);
    SetVIline(*MainScale, picture.Canvas(), false);
    EXPECT_EQ(services.calls.size(), 1u); // showY False refreshes nothing
    EXPECT_EQ(At(Col(1), Row(2.5)), line);
    EXPECT_EQ(At(Col(1), 0), line);
    EXPECT_EQ(At(Col(1), Rows - 1), line);
    const auto cols = InkedColumns();
    EXPECT_LE(cols.size(), 3u);
    EXPECT_TRUE(std::find(cols.begin(), cols.end(), Col(1)) != cols.end());

    // Interval lines, no shading function: a line for each shown, defined end.
    GraphAreaForm().sbYvalueDown = false;
    GraphAreaForm().sbIvalueDown = true;
    picture.Fill(clWhite);
    Interval(-2, std::nullopt, 0);
    Iinterval.Efunc.visible = true;
    SetVIline(*MainScale, picture.Canvas(), false);
    EXPECT_EQ(At(Col(-2), Row(1)), line);
    EXPECT_GE(InkedColumns().front(), Col(-2) - 1);
    EXPECT_LE(InkedColumns().back(), Col(-2) + 1);
    picture.Fill(clWhite);
    Interval(-2, 3, 0);
    Iinterval.Sfunc.visible = false;
    SetVIline(*MainScale, picture.Canvas(), false);
    EXPECT_EQ(At(Col(-2), Row(1)), White);
    EXPECT_EQ(At(Col(3), Row(1)), line);
}

// The colour of a column follows its sign, area mode and the direction of the interval; on the
// inverted display the two shades change. Sampled inside the area at x = 1.5 and x = 2.5.
TEST_F(ValueLinesTest, ShadeColoursFollowSignModeAndDirection) {
    Functions({"x-2", "1", "x-1"});
    const QRgb A = OnWhite(0x333300), B = OnWhite(0x003333);
    const QRgb invA = OnWhite(0x7777CC), invB = OnWhite(0xCC7777);
    struct Case {
        Extended s, e;
        int D, S;
        bool areaQ, inverted;
        QRgb below2, above2; // the shade left and right of x = 2
        Extended y1, y2;     // rows sampled: between the boundary and the curve
    };
    const Case cases[] = {
        {1, 3, 1, 0, false, false, A, B, -0.25, 0.25}, // left to right: above B, below A
        {3, 1, 1, 0, false, false, B, A, -0.25, 0.25}, // reversed: swapped
        {1, 3, 1, 0, true, false, B, B, -0.25, 0.25},  // area mode: one colour
        {3, 1, 1, 0, true, false, A, A, -0.25, 0.25},  // area mode reversed
        {1, 3, 1, 0, false, true, invA, invB, -0.25, 0.25},
        {1, 3, 3, 2, false, false, A, B, 0.75, 1.25}, // y3 - y2: x - 1 against 1
    };
    for (const Case& k : cases) {
        picture.Fill(clWhite);
        InvertDisplay = k.inverted;
        Interval(k.s, k.e, k.D, k.S, k.areaQ);
        Shade();
        const std::string what = std::to_string(double(k.s)) + ".." + std::to_string(double(k.e)) +
                                 " D" + std::to_string(k.D) + " S" + std::to_string(k.S) +
                                 (k.areaQ ? " area" : "") + (k.inverted ? " inverted" : "");
        EXPECT_EQ(At(Col(1.5), Row(k.y1)), k.below2) << what;
        EXPECT_EQ(At(Col(2.5), Row(k.y2)), k.above2) << what;
        // Nothing beyond the curve or outside the interval.
        EXPECT_EQ(At(Col(1.5), Row(k.y2)), White) << what;
        EXPECT_EQ(At(Col(0.5), Row(k.y1)), White) << what;
        EXPECT_EQ(At(Col(3.5), Row(k.y2)), White) << what;
        const auto cols = InkedColumns();
        ASSERT_FALSE(cols.empty()) << what;
        EXPECT_EQ(cols.front(), Col(1)) << what;
        EXPECT_EQ(cols.back(), Col(3)) << what;
    }
}

// Undefined columns stay unshaded; the interval is clipped to the view and one wholly outside
// draws nothing; the guards on the interval and the function numbers draw nothing at all.
TEST_F(ValueLinesTest, SkipsUndefinedColumnsAndColumnsOutsideTheView) {
    Functions({"sqrt(x-2)", "2"});
    Interval(1, 3);
    Shade();
    auto cols = InkedColumns();
    ASSERT_FALSE(cols.empty());
    EXPECT_GE(cols.front(), Col(2) - 1);
    EXPECT_EQ(cols.back(), Col(3));

    // Partly outside on either side: shaded only from column 0 or up to the last column.
    picture.Fill(clWhite);
    Functions({"2", "sqrt(x-2)"});
    Interval(-9, 2);
    Shade();
    cols = InkedColumns();
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(cols.front(), 0);
    EXPECT_EQ(cols.back(), Col(2));
    picture.Fill(clWhite);
    Interval(12, 3);
    Shade();
    cols = InkedColumns();
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(cols.front(), Col(3));
    EXPECT_EQ(cols.back(), ViewColumns); // the bitmap's further columns stay white

    struct Case {
        const char* what;
        std::optional<Extended> s, e;
        int D, S;
    };
    const Case nothing[] = {
        {"wholly right of the view", 6, 9, 1, 0},
        {"wholly left of the view", -20, -6, 1, 0},
        {"undefined start", std::nullopt, 3, 1, 0},
        {"undefined end", 1, std::nullopt, 1, 0},
        {"empty interval", 1, 1, 1, 0},
        {"no function", 1, 3, 0, 0},
        {"function minus itself", 1, 3, 2, 2},
        {"function number out of range", 1, 3, 25, 0},
        {"subtracted number out of range", 1, 3, 1, -1},
    };
    for (const Case& k : nothing) {
        picture.Fill(clWhite);
        Interval(k.s, k.e, k.D, k.S);
        Shade();
        EXPECT_TRUE(InkedColumns().empty()) << k.what;
    }
    // Samples not valid as a whole.
    picture.Fill(clWhite);
    Interval(1, 3, 1, 2);
    MainScale->YfxValue[2].effective = false;
    Shade();
    EXPECT_TRUE(InkedColumns().empty());
}

// The picture: sin x with the area from -pi/2 to 2.5 shaded and both interval lines, over the
// x axis.
TEST_F(ValueLinesTest, PictureOfTheAreaUnderSine) {
    RecordingServices services;
    GraphAreaForm().sbIvalueDown = true;
    Dialogs().IntegralWindowExists = [] { return true; };
    Functions({"sin(x)"});
    Interval(-1.5707963267948966L, 2.5);
    TCanvas& c = picture.Canvas();
    c.MoveTo(0, Row(0));
    c.LineTo(ViewColumns + 1, Row(0));
    TMetafile traces;
    TMetafileCanvas aimage(traces);
    DrawYfxGraph(*MainScale, c, aimage, false, false);
    services.calls.clear();
    SetVIline(*MainScale, c, true);
    EXPECT_EQ(services.calls, std::vector<std::string>{"showIvalue"});
    const QDir dir(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(picture.Image().save(dir.filePath(QStringLiteral("value_lines_sin.png"))));

    const QRgb A = OnWhite(0x333300), B = OnWhite(0x003333);
    EXPECT_EQ(At(Col(-1), Row(-0.4)), A);
    EXPECT_EQ(At(Col(1.5), Row(0.5)), B);
    EXPECT_EQ(At(Col(1.5), Row(1.0) - 2), White); // above the curve
}

} // namespace
