// Colours the row refreshes derive: after-image colours per point kind, the letter colour, and
// the lists the renderer's after-image ring reads.
#include "core/color_output.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "datapanel/row_colors.h"

#include <gtest/gtest.h>

namespace {

// The four colours the expectations compare against; None is the value expected wherever a row
// records no after-image colour, and Fill is only ever the third colour, so a result equal to Fill
// shows which field was picked.
constexpr std::int32_t None = 0xFFFFFF, Mark = 0x0000FF, Line = 0x00FF00, Fill = 0xFF0000;

// Builds a point of the given kind with its mark-image and line-image flags, its mark and line
// colours, and a fill that is always Fill.
TPointFunction Pnt(std::uint8_t kind, bool pImage, bool rImage, std::int32_t mark = Mark,
                   std::int32_t line = Line) {
    TPointFunction p;
    p.kind = kind;
    p.PAImage = pImage;
    p.RAImage = rImage;
    p.PColorNo = mark;
    p.RcolorNo = line;
    p.DcolorNo = Fill;
    return p;
}

// Each case gives the expected pair from PntAImgColors and the letter colour; for example a polar
// curve with only its line image on yields (Line, Fill) and a Line letter, while a sequence with
// both images on yields (Line, Mark) and a Mark letter.
TEST(RowColors, PointKinds) {
    struct Case {
        const char* what;
        TPointFunction p;
        std::int32_t aimg, aimgD, label;
    };
    const Case cases[] = {
        {"point records nothing", Pnt(pkPoint, true, true), None, None, Mark},
        {"circle records nothing, letter in its line colour", Pnt(pkCircle, true, true), None, None,
         Line},
        {"circle without a line", Pnt(pkCircle, false, false, Mark, None), None, None, Mark},
        {"line pair letter in the mark colour", Pnt(pkHorizontalLines, false, true), None, None,
         Mark},
        {"polar curve with after-images", Pnt(pkPolarCurve, false, true), Line, Fill, Line},
        {"polar curve without", Pnt(pkPolarCurve, true, false), None, None, Line},
        {"parametric curve", Pnt(pkParametricCurve, false, true), Line, Fill, Line},
        {"sequence, marks recorded", Pnt(pkPointSequence, true, true), Line, Mark, Mark},
        {"sequence, marks only", Pnt(pkPointSequence, true, false), None, Mark, Mark},
        {"sequence without marks", Pnt(pkPointSequence, false, true, None), Line, Fill, Line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PntAImgColors(c.p), std::pair(c.aimg, c.aimgD));
        EXPECT_EQ(PntLabelColor(c.p), c.label);
    }
}

// A hidden object's letter colour is its colour passed through AdjustBrightness with 0.6; the
// inequality check makes sure that adjustment really changes Line.
TEST(RowColors, FontIsLightenedWhileTheObjectIsHidden) {
    EXPECT_EQ(RowFontColor(Line, false), Line);
    EXPECT_EQ(RowFontColor(Line, true), AdjustBrightness(Line, 0.6L));
    EXPECT_NE(RowFontColor(Line, true), Line);
}

// Saves the four global lists, fills them from a few prepared slots, and restores them afterwards
// so later tests see the lists unchanged; slot 3 has a colour but no after-image flag, so it stays
// None.
TEST(RowColors, FillsTheListsTheRendererReads) {
    const auto yfx = AImgYfxColors;
    const auto cfn = AImgCfnColors;
    const auto pnt = AImgPntColors;
    const auto pntD = AImgPntDColors;
    ClearAllObjects();
    YfxFunctions[2].AImage = true;
    YfxFunctions[2].Colorno = Line;
    YfxFunctions[3].Colorno = Line;
    CfnFunctions[9].AImage = true;
    CfnFunctions[9].Colorno = Fill;
    PntFunctions[4] = Pnt(pkPolarCurve, false, true);
    PntFunctions[5] = Pnt(pkPoint, true, true);
    FillAfterImageColors();
    EXPECT_EQ(AImgYfxColors[2], Line);
    EXPECT_EQ(AImgYfxColors[3], None);
    EXPECT_EQ(AImgCfnColors[9], Fill);
    EXPECT_EQ(AImgPntColors[4], Line);
    EXPECT_EQ(AImgPntDColors[4], Fill);
    EXPECT_EQ(AImgPntDColors[5], None);
    // Clears the objects again before restoring the lists, so no slot set here reaches another
    // test.
    ClearAllObjects();
    AImgYfxColors = yfx;
    AImgCfnColors = cfn;
    AImgPntColors = pnt;
    AImgPntDColors = pntD;
}

} // namespace
