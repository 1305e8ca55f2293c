#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/template_records.h"
#include "core/value_modes.h"
#include "engine/compile_entry.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"
#include "render/coordinate_text.h"
#include "render/curve_hit.h"
#include "render/point_values.h"
#include "render/region_search.h"
#include "coords/scale.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>
#include <tuple>

namespace {

// A view of 400 x 400 pixels showing -5..5 on both axes: 40 pixels to the unit, texts with 2
// decimals. Every test starts from an empty document and empty region images.
class PointValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        FillTemplateRecords();
        ClearAllObjects();
        if (!MainScale) MainScale = new ScaleT;
        savedX_ = MainScale->x;
        savedY_ = MainScale->y;
        SetAxis(MainScale->x, 'x', 400);
        SetAxis(MainScale->y, 'y', 400);
        MainScale->SetXvalue();
        MainScale->Pntvalue = TPntValue{};
        for (int c = 1; c <= MaxCfn; ++c) ClearImage(c);
        ClearChangeFlags();
        savedCircleMode_ = circleMode;
        savedCanAImg_ = CanAImg;
        circleMode = 1;
        CanAImg = true;
        ComplexMode = false;
        MainConsole().ShowParamText = [this](int k, const QString& t) {
            shown_.push_back(std::to_string(k) + ":" + t.toStdString());
        };
    }

    void TearDown() override {
        MainConsole().ShowParamText = [](int, const QString&) {};
        circleMode = savedCircleMode_;
        CanAImg = savedCanAImg_;
        ClearChangeFlags();
        ClearAllObjects();
        ResetParameters();
        DragPointNo = -1;
        MainScale->Pntvalue = TPntValue{};
        MainScale->x = savedX_;
        MainScale->y = savedY_;
        MainScale->SetXvalue();
        for (int c = 1; c <= MaxCfn; ++c) ClearImage(c);
    }

    static void SetAxis(ScaleSubT& axis, char letter, int pixels) {
        axis.Identity = QChar(letter);
        axis.VLow = 0;
        axis.VHigh = pixels;
        axis.SetArea(-5, 5);
        axis.SetRatio();
    }

    static void ClearImage(int c) {
        for (int bx = 0; bx <= 625; ++bx)
            for (int by = 0; by <= 401; ++by) CfnImage[c][bx][by] = 0;
    }

    static void Compile(TTarvikfunction& F, const QString& text, int kind) {
        F.TextType = text;
        if (!text.isEmpty()) {
            ASSERT_TRUE(CompileFormulaText(F, kind)) << text.toStdString();
        }
    }

    // A point or figure given by its coordinate texts.
    static void SetPoint(int i, std::uint8_t kind, const QString& px, const QString& py,
                         const QString& pr = QString()) {
        TPointFunction& p = PntFunctions[i];
        p.kind = kind;
        p.visible = true;
        p.px.TextType = px;
        p.Py.TextType = py;
        SyncPointFunctionText(p, true);
        Compile(p.px, px, i);
        Compile(p.Py, py, i);
        if (!px.isEmpty() && !py.isEmpty()) Compile(p.pV, p.pV.TextType, i);
        Compile(p.Pr, pr, i);
    }

    // A point or curve given by its combined text.
    static void SetPointV(int i, std::uint8_t kind, const QString& pv,
                          const QString& pr = QString()) {
        TPointFunction& p = PntFunctions[i];
        p.kind = kind;
        p.visible = true;
        Compile(p.pV, pv, i);
        Compile(p.Pr, pr, i);
    }

    // Relation c, with the point of slot i kept on it (no point when i is 0).
    static void Bind(int c, const QString& text, int i) {
        TEquationFunction& E = CfnFunctions[c];
        E = DefaultEquation;
        E.LocusPointchar = i == 0 ? QChar('X') : PointLetters[i];
        std::u16string t = text.toStdU16String(), tokens;
        NormalizeFormulaText(t, tokens);
        E.equationO.TextType = QString::fromStdU16String(t);
        E.equationO.DispType = tokens;
        ASSERT_TRUE(CompileEquation(E)) << text.toStdString();
    }

    // The relation drawer's region image of relation c: every pixel where it holds.
    static void DrawImage(int c) {
        ClearImage(c);
        bool any = false;
        for (int px = 0; px <= MainScale->x.VHigh; ++px)
            for (int py = 0; py <= MainScale->y.VHigh; ++py) {
                TValue v;
                std::ignore = EvaluateFunction(CfnFunctions[c].equation, RealValue(MainScale->x.VtoWE(px)),
                                 RealValue(MainScale->y.VtoWE(py)), EmptyValue(1), EmptyValue(1),
                                 false, 0, v);
                if (!v.effective) continue;
                CfnImage[c][px / 4][py / 4] |= std::uint16_t(1u << (4 * (px % 4) + py % 4));
                any = true;
            }
        CfnImage[c][0][401] = 1;
        CfnImage[c][1][401] = any ? 1 : 0;
    }

    // Point i dragged to (x, y): its texts hold the position and its name is marked.
    static void Drag(int i, const QString& x, const QString& y) {
        SetPoint(i, PntFunctions[i].kind, x, y, PntFunctions[i].Pr.TextType);
        IncludeToken(ChangedNames, PointTokenCodes[i]);
        IncludeToken(LastChangedNames, PointTokenCodes[i]);
    }

    static const TPointValue& Value(int i) { return MainScale->Pntvalue[i]; }

    // The point's combined text evaluated, as every formula referring to it sees it.
    static TValue Defined(int i) {
        TValue r;
        std::ignore = EvaluateAtX(PntFunctions[i].pV, EmptyValue(2), false, 0, r);
        return r;
    }

    ScaleSubT savedX_, savedY_;
    std::uint8_t savedCircleMode_ = 1;
    bool savedCanAImg_ = true;
    std::vector<std::string> shown_;
};

} // namespace

TEST_F(PointValuesTest, KindTableInBothCircleModes) {
    struct Row {
        int slot;
        std::uint8_t kind;
        const char* pv; // combined text, or x and y texts separated by '|'
        const char* pr;
        std::uint8_t kind1, kind2; // stored kind with circleMode 1 and 2
        Extended x, y, r1, r2;
    };
    const Row rows[] = {
        {1, pkPoint, "2|3", "", pkPoint, pkPoint, 2, 3, 0, 0},
        {2, pkCircle, "1|1", "-2", pkCircle, pkCircle, 1, 1, -2, 0},
        {3, pkCircle, "1|1", "sqrt(-1)", pkCircle, pkCircle, 1, 1, 0, 0},
        {4, pkHorizontalLines, "|1", "-3", pkHorizontalLines, pkEmpty, 0, 1, -2, 0},
        {5, pkHorizontalLines, "|1", "2", pkHorizontalLines, pkHorizontalLines, 0, 1, 3, 3},
        {6, pkVerticalLines, "2|", "1", pkVerticalLines, pkVerticalLines, 2, 0, 3, 3},
        {7, pkPolarCurve, "(1,0)", "-1", pkPoint, pkEmpty, 1, 0, -1, 0},
        {8, pkParametricCurve, "(t,t^2+1)", "", pkPoint, pkPoint, 1, 2, 0, 0},
        {9, pkPointSequence, "(1,2)", "", pkPoint, pkPoint, 1, 2, 0, 0},
        {10, pkEquation, "(1,2)", "", pkEmpty, pkEmpty, 0, 0, 0, 0},
        {11, pkEmpty, "", "", pkEmpty, pkEmpty, 0, 0, 0, 0},
        {12, pkPoint, "sqrt(-1)|1", "", pkEmpty, pkEmpty, 0, 1, 0, 0},
    };
    for (const Row& row : rows) {
        const QString pv = QString::fromUtf8(row.pv);
        const qsizetype bar = pv.indexOf(u'|');
        if (bar >= 0)
            SetPoint(row.slot, row.kind, pv.left(bar), pv.mid(bar + 1), row.pr);
        else if (row.kind != pkEmpty)
            SetPointV(row.slot, row.kind, pv, row.pr);
    }
    for (std::uint8_t mode : {1, 2}) {
        circleMode = mode;
        MainScale->Pntvalue[11].pxv = 7; // an empty slot's leftovers are cleared
        GetPntValue(*MainScale);
        for (const Row& row : rows) {
            const TPointValue& v = Value(row.slot);
            const bool defined = (mode == 1 ? row.kind1 : row.kind2) != pkEmpty;
            EXPECT_EQ(v.kind, mode == 1 ? row.kind1 : row.kind2) << row.slot << " mode " << int(mode);
            if (defined) {
                EXPECT_EQ(v.pxv, row.x) << row.slot;
                EXPECT_EQ(v.Pyv, row.y) << row.slot;
                EXPECT_EQ(v.Prv, mode == 1 ? row.r1 : row.r2) << row.slot;
            }
            const TValue c = MainScale->pntAValue[row.slot].D[100];
            EXPECT_EQ(c.effective, defined) << row.slot;
            if (defined) {
                EXPECT_EQ(c.value, v.pxv) << row.slot;
            }
        }
        EXPECT_EQ(Value(11).pxv, 0);
    }
}

TEST_F(PointValuesTest, AttributesAndTheLocusWidth) {
    SetPoint(1, pkPoint, "1", "2");
    TPointFunction& p = PntFunctions[1];
    p.PColorNo = 0x123456;
    p.Lwidth = 3;
    p.PAImage = true;
    p.LabelPos = 7;
    GetPntValue(*MainScale);
    EXPECT_EQ(Value(1).PColorNo, 0x123456);
    EXPECT_EQ(Value(1).LabelPos, 7);
    EXPECT_TRUE(Value(1).PAImage);
    EXPECT_EQ(Value(1).Lwidth, 255); // no locus step from the previous position
    MarkLocusStep();
    CanAImg = false;
    GetPntValue(*MainScale);
    EXPECT_EQ(Value(1).Lwidth, 3);
    EXPECT_FALSE(Value(1).PAImage);
}

TEST_F(PointValuesTest, PointKeptOnAnEquationCurve) {
    SetPoint(1, pkPoint, "2", "0");
    Bind(1, QStringLiteral("x^2+y^2=4"), 1);
    Drag(1, QStringLiteral("3"), QStringLiteral("0.1"));
    GetPntValue(*MainScale);
    const TPointValue& v = Value(1);
    ASSERT_EQ(v.kind, pkPoint);
    EXPECT_NEAR(double(std::hypot(v.pxv, v.Pyv)), 2, 0.03);
    EXPECT_NEAR(double(v.pxv), 2, 0.05);
    EXPECT_NEAR(double(v.Pyv), 0.067, 0.05);
    // The texts hold the position found, with the axis's two decimals.
    EXPECT_EQ(PntFunctions[1].px.TextType, FormatNumberText(MainScale->x, -1, v.pxv).trimmed());
    EXPECT_EQ(PntFunctions[1].Py.TextType, FormatNumberText(MainScale->y, -1, v.Pyv).trimmed());
    EXPECT_EQ(PntFunctions[1].px.TextType.section(u'.', 1).size(), 2);
    const TValue d = Defined(1);
    ASSERT_TRUE(d.effective);
    EXPECT_NEAR(double(d.value), double(v.pxv), 0.005);
    EXPECT_NEAR(double(d.Ivalue), double(v.Pyv), 0.005);
}

TEST_F(PointValuesTest, PointKeptOnARegionSearchedByProbes) {
    SetPoint(1, pkPoint, "0", "0");
    Bind(1, QStringLiteral("x^2+y^2<4"), 1);
    // Dragged outside: onto the edge near the drag position.
    Drag(1, QStringLiteral("3"), QStringLiteral("0"));
    GetPntValue(*MainScale);
    ASSERT_EQ(Value(1).kind, pkPoint);
    EXPECT_NEAR(double(std::hypot(Value(1).pxv, Value(1).Pyv)), 2, 0.03);
    EXPECT_LT(std::hypot(Value(1).pxv, Value(1).Pyv), 2);
    EXPECT_NEAR(double(Value(1).Pyv), 0, 0.5); // on the first ray that meets the region
    // Dragged inside: it stays.
    ClearChangeFlags();
    Drag(1, QStringLiteral("1"), QStringLiteral("-0.5"));
    GetPntValue(*MainScale);
    EXPECT_EQ(Value(1).kind, pkPoint);
    EXPECT_EQ(Value(1).pxv, 1);
    EXPECT_EQ(Value(1).Pyv, -0.5L);
    EXPECT_EQ(PntFunctions[1].pV.TextType, QStringLiteral("(1.00,-0.50)"));
}

TEST_F(PointValuesTest, PointKeptOnARegionSearchedInItsImage) {
    SetPoint(1, pkPoint, "0", "0");
    Bind(1, QStringLiteral("(x^2+y^2<4)and(y>0)"), 1);
    DrawImage(1);
    Drag(1, QStringLiteral("3"), QStringLiteral("1"));
    GetPntValue(*MainScale);
    ASSERT_EQ(Value(1).kind, pkPoint);
    const Extended x = Value(1).pxv, y = Value(1).Pyv;
    EXPECT_NEAR(double(std::hypot(x, y)), 2, 0.05);
    EXPECT_NEAR(double(std::atan2(y, x)), std::atan2(1.0, 3.0), 0.05);
    EXPECT_LT(x * x + y * y, 4);
    // A current image with nothing marked: the point is undefined, its texts stay.
    const QString texts = PntFunctions[1].pV.TextType;
    ClearImage(1);
    CfnImage[1][0][401] = 1;
    ClearChangeFlags();
    Drag(1, QStringLiteral("4"), QStringLiteral("4"));
    GetPntValue(*MainScale);
    EXPECT_EQ(Value(1).kind, pkEmpty);
    EXPECT_EQ(PntFunctions[1].pV.TextType, QStringLiteral("(4,4)"));
    EXPECT_NE(texts, PntFunctions[1].pV.TextType);
    // A single comparison is a region too: searched in its (empty) image, not on its boundary.
    SetPoint(2, pkPoint, "3", "0");
    Bind(2, QStringLiteral("x^2+y^2<=4"), 2);
    CfnImage[2][0][401] = 1;
    Drag(2, QStringLiteral("3"), QStringLiteral("0"));
    GetPntValue(*MainScale);
    EXPECT_EQ(Value(2).kind, pkEmpty);
}

// The pixel rows are 0..VHigh: with 404 rows the last block row is complete and searched.
TEST_F(PointValuesTest, ImageSearchReachesTheLastBlockRow) {
    MainScale->y.VHigh = 403;
    MainScale->y.SetArea(-5, 5);
    MainScale->y.SetRatio();
    Bind(1, QStringLiteral("y<-4.95"), 0);
    DrawImage(1);
    for (int by = 0; by < 100; ++by)
        for (int bx = 0; bx <= 100; ++bx) ASSERT_EQ(CfnImage[1][bx][by], 0);
    const TValue R = searchPos(*MainScale, 1, 1, CfnFunctions[1].equation, 0, 4);
    ASSERT_TRUE(R.effective);
    EXPECT_NEAR(double(R.value), 0, 0.05);
    EXPECT_LT(R.Ivalue, -4.95);
    // A target far outside the view starts from the middle instead of overflowing.
    const TValue far = searchPos(*MainScale, 1, 1, CfnFunctions[1].equation, 1E30L, -1E300L);
    ASSERT_TRUE(far.effective);
    EXPECT_LT(far.Ivalue, -4.95);
}

TEST_F(PointValuesTest, CircleWhoseCentreIsKeptOnARelationStaysACircle) {
    SetPoint(1, pkCircle, "2", "0", "0.5");
    Bind(1, QStringLiteral("y=1"), 1);
    Drag(1, QStringLiteral("2"), QStringLiteral("1.5"));
    GetPntValue(*MainScale);
    EXPECT_EQ(Value(1).kind, pkCircle);
    EXPECT_NEAR(double(Value(1).Pyv), 1, 0.02);
    EXPECT_EQ(Value(1).Prv, 0.5L);
}

// A chain A <- B <- C of points kept on relations, in every assignment of perm: B's line
// follows A's height and C's line B's height, so only the dependency order places all three
// in one redraw.
TEST_F(PointValuesTest, ChainOfThreeBoundPointsInOneRedraw) {
    std::array<int, 3> perm{1, 2, 3};
    do {
        const int a = perm[0], b = perm[1], c = perm[2];
        const QString A(PointLetters[a]), B(PointLetters[b]);
        ClearAllObjects();
        ClearChangeFlags();
        SetPoint(a, pkPoint, "2", "0");
        SetPoint(b, pkPoint, "1", "0");
        SetPoint(c, pkPoint, "0", "-1");
        Bind(a, QStringLiteral("x^2+y^2=4"), a);
        Bind(b, QStringLiteral("y=") + A + QStringLiteral(".y"), b);
        Bind(c, QStringLiteral("x=") + B + QStringLiteral(".y"), c);
        for (int i : perm) IncludeToken(LastChangedNames, PointTokenCodes[i]);
        GetPntValue(*MainScale);
        ClearChangeFlags();
        Drag(a, QStringLiteral("0"), QStringLiteral("2.5"));
        IncludeToken(ChangedNames, PointTokenCodes[b]);
        IncludeToken(ChangedNames, PointTokenCodes[c]);
        GetPntValue(*MainScale);
        const std::string order = std::to_string(a) + std::to_string(b) + std::to_string(c);
        EXPECT_NEAR(double(Value(a).pxv), 0, 0.05) << order;
        EXPECT_NEAR(double(Value(a).Pyv), 2, 0.05) << order;
        EXPECT_NEAR(double(Value(b).pxv), 1, 0.05) << order;
        EXPECT_NEAR(double(Value(b).Pyv), 2, 0.05) << order;
        EXPECT_NEAR(double(Value(c).pxv), 2, 0.05) << order;
        EXPECT_NEAR(double(Value(c).Pyv), -1, 0.05) << order;
    } while (std::next_permutation(perm.begin(), perm.end()));
}

TEST_F(PointValuesTest, UnchangedPointOnARelationKeepsItsPlaceAndMovedOnesMarkTheirRelation) {
    SetPoint(1, pkPoint, "2", "0");
    Bind(1, QStringLiteral("x^2+y^2=4"), 1);
    TPointValue kept;
    kept.kind = pkPoint;
    kept.pxv = 0.6L;
    kept.Pyv = 0.8L;
    kept.PColorNo = 0x00FF00;
    MainScale->Pntvalue[1] = kept;
    GetPntValue(*MainScale);
    EXPECT_EQ(Value(1).pxv, 0.6L);
    EXPECT_EQ(Value(1).Pyv, 0.8L);
    EXPECT_EQ(Value(1).PColorNo, 0x00FF00); // the whole record of the last redraw
    EXPECT_EQ(PntFunctions[1].pV.TextType, QStringLiteral("(2,0)"));
    // Marked by propagation: placed from its previous position, and its relation is marked.
    IncludeToken(ChangedNames, PointTokenCodes[1]);
    GetPntValue(*MainScale);
    EXPECT_NEAR(double(Value(1).pxv), 1.2, 0.05);
    EXPECT_NEAR(double(Value(1).Pyv), 1.6, 0.05);
    EXPECT_TRUE(InTokenSet(ChangedNames, CurveTokenCodes[1]));
}

TEST_F(PointValuesTest, HiddenRelationAndTheOriginAreNotPlaced) {
    SetPoint(1, pkPoint, "3", "3");
    Bind(1, QStringLiteral("x^2+y^2=4"), 1);
    CfnFunctions[1].visible = false;
    SetPoint(22, pkPoint, "0", "0");
    Bind(2, QStringLiteral("y=1"), 22);
    Drag(1, QStringLiteral("3"), QStringLiteral("3"));
    Drag(22, QStringLiteral("0"), QStringLiteral("0"));
    GetPntValue(*MainScale);
    EXPECT_EQ(Value(1).pxv, 3);
    EXPECT_EQ(PntFunctions[1].pV.TextType, QStringLiteral("(3,3)"));
    EXPECT_EQ(Value(22).kind, pkPoint);
    EXPECT_EQ(Value(22).Pyv, 0);
}

// A parameter defined by a point's coordinate follows the point once it is placed, also when
// it was already defined before the points were computed.
TEST_F(PointValuesTest, DefinedParametersFollowThePlacedPoints) {
    SetPoint(1, pkPoint, "2", "0");
    Bind(1, QStringLiteral("x^2+y^2=4"), 1);
    Tparam& a = Parameters[1];
    a.Defmode = true;
    Compile(a.Defprm, QStringLiteral("P.y"), -2);
    a.value = 5;
    Tparam& b = Parameters[2];
    b.Defmode = true;
    Compile(b.Defprm, QStringLiteral("sqrt(-1)"), -2);
    b.value = 7;
    Drag(1, QStringLiteral("0"), QStringLiteral("3"));
    GetPntValue(*MainScale);
    ASSERT_EQ(Value(1).kind, pkPoint);
    EXPECT_EQ(a.value, Defined(1).Ivalue);
    EXPECT_NEAR(double(a.value), 2, 0.05);
    EXPECT_EQ(b.value, 7); // an undefined definition keeps the value
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0], "1:3");
    EXPECT_EQ(shown_.back().substr(0, 2), "1:");
}

TEST_F(PointValuesTest, EquationSearchFromAFarStartAndItsFailures) {
    Bind(1, QStringLiteral("x^2+y^2=1"), 1);
    Extended rx = 0, ry = 0;
    // Start in a corner of the view, far from the curve.
    ASSERT_TRUE(OnCfnNo3(*MainScale, CfnFunctions[1], 2, 2, rx, ry));
    EXPECT_NEAR(double(std::hypot(rx, ry)), 1, 0.05);
    // Not bound to a point: no search.
    Bind(2, QStringLiteral("x^2+y^2=1"), 0);
    EXPECT_FALSE(Setcfnpos(*MainScale, CfnFunctions[2], rx, ry));
    // Bound to a point not yet computed: from the centre.
    ASSERT_TRUE(Setcfnpos(*MainScale, CfnFunctions[1], rx, ry));
    EXPECT_NEAR(double(std::hypot(rx, ry)), 1, 0.05);
    // No curve in the view, and no code: not found.
    Bind(3, QStringLiteral("x^2+y^2=-1"), 0);
    EXPECT_FALSE(OnCfnNo3(*MainScale, CfnFunctions[3], 200, 200, rx, ry));
    EXPECT_FALSE(OnCfnNo3(*MainScale, DefaultEquation, 200, 200, rx, ry));
    // A code too short to hold a comparison is used as it stands: F = x meets x = 0.
    TEquationFunction shortCode = DefaultEquation;
    shortCode.equation.ExecType = {tk::x, tk::Blank};
    ASSERT_TRUE(OnCfnNo3(*MainScale, shortCode, 100, 100, rx, ry));
    EXPECT_NEAR(double(rx), 0, 0.05);
    // A view one pixel wide has no search circles (their probe spacing would be 0).
    SetAxis(MainScale->x, 'x', 1);
    EXPECT_FALSE(OnCfnNo3(*MainScale, CfnFunctions[3], 0, 200, rx, ry));
    EXPECT_EQ(DragPointNo, -1);
}

TEST_F(PointValuesTest, NearestCurveWinsAndAPointerOnTheCurveIsConfirmed) {
    auto curve = [](const char* F) {
        TEquationFunction E = DefaultEquation;
        Compile(E.equation, QString::fromUtf8(F), -2);
        return E;
    };
    const std::vector<TEquationFunction> lines = {curve("y-1"), curve("y-1.5"), curve("y-1.5")};
    Extended rx = 0, ry = 0;
    // Pointer at (0, 1.3): y = 1.5 is nearer; of the two equal ones the first.
    EXPECT_EQ(OnfxNo(*MainScale, lines, 200, 148, rx, ry, 16), 2);
    EXPECT_NEAR(double(ry), 1.5, 0.01);
    EXPECT_NEAR(double(rx), 0, 0.01);
    // Too far for the tolerance: none, and rx, ry are the pointer's own position.
    EXPECT_EQ(OnfxNo(*MainScale, lines, 200, 300, rx, ry, 4), 0);
    EXPECT_EQ(ry, MainScale->y.VtoWE(300));
    // Exactly on y = x at the origin the first step has length 0: a hit where the pointer is.
    const std::vector<TEquationFunction> diagonal = {curve("y-x")};
    EXPECT_EQ(OnfxNo(*MainScale, diagonal, 200, 200, rx, ry, 16), 1);
    EXPECT_EQ(rx, 0);
    EXPECT_EQ(ry, 0);
    EXPECT_EQ(OnfxNo(*MainScale, diagonal, 203, 200, rx, ry, 16), 1);
    EXPECT_NEAR(double(rx), double(ry), 0.01);
}
