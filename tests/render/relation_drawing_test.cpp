// Relations drawn as curves: joined polylines, pixel checks on classic relations, the cache
// layers and their reuse, and Esc during a scan.
#include "render/relation_drawing.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/palette.h"
#include "engine/evaluator_hooks.h"
#include "engine/token_codes.h"
#include "platform/input_state.h"
#include "render/relation_scan.h"
#include "tests/render/relation_fixture.h"
#include "tests/support/tap_during_evaluation.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using RelationDrawing = RelationTest;

// Counts the polylines and lines that reach it.
class StrokeCounter : public TNullCanvas {
public:
    int polylines = 0;
    int lines = 0;

protected:
    void DoPolyline(std::span<const TPoint>) override { ++polylines; }
    void DoLine(TPoint, TPoint) override { ++lines; }
};

// The condition pass of a one-condition relation onto Picture.
void DrawRelation(const TEquationFunction& E, TCanvas& Picture) {
    TPlotPixels marks;
    marks.Reset(MainScale->x.VHigh, MainScale->y.VHigh);
    TNullCanvas a;
    DrawCfnGraphsub(*MainScale, Picture, a, E, E.subequations[0], false, false, marks, 1, true);
}

// The pixel of world (x, y) in the 400 x 400 view of -5..5.
int Px(Extended x) {
    return static_cast<int>(std::lround(double(MainScale->x.WtoVE(x))));
}
int Py(Extended y) {
    return static_cast<int>(std::lround(double(MainScale->y.WtoVE(y))));
}

} // namespace

TEST_F(RelationDrawing, CircleIsOneClosedPolyline) {
    const TEquationFunction E = Relation("x^2+y^2=4");
    StrokeCounter counter;
    DrawRelation(E, counter);
    EXPECT_EQ(counter.polylines, 1);
    EXPECT_EQ(counter.lines, 0);

    TBitmap b;
    Blank(b);
    DrawRelation(E, b.Canvas());
    Save(b, QStringLiteral("relation_circle.png"));
    for (auto [x, y] : {std::pair{2.0L, 0.0L},
                        {-2.0L, 0.0L},
                        {0.0L, 2.0L},
                        {0.0L, -2.0L},
                        {std::sqrt(2.0L), std::sqrt(2.0L)}})
        EXPECT_GT(InkNear(b, Px(x), Py(y), 1), 0) << double(x) << ", " << double(y);
    EXPECT_EQ(InkNear(b, 200, 200, 50), 0); // nothing inside
    EXPECT_EQ(InkNear(b, 20, 20, 15), 0);
    const int ink = InkCount(b); // about the circumference, 2π·80 pixels
    EXPECT_GT(ink, 450);
    EXPECT_LT(ink, 700);
}

TEST_F(RelationDrawing, SineOfProductFollowsItsHyperbolas) {
    const TEquationFunction E = Relation("sin(x*y)=0.2");
    StrokeCounter counter;
    DrawRelation(E, counter);
    EXPECT_GT(counter.polylines, 0);
    EXPECT_EQ(counter.lines, 0);
    TBitmap b;
    Blank(b);
    DrawRelation(E, b.Canvas());
    Save(b, QStringLiteral("relation_sin_xy.png"));
    const Extended a = std::asin(0.2L);
    const Extended pi = std::acos(-1.0L);
    for (auto [x, y] : {std::pair{1.0L, a},
                        {-1.0L, -a},
                        {2.0L, (pi - a) / 2},
                        {0.5L, 2 * a},
                        {3.0L, (2 * pi + a) / 3}})
        EXPECT_GT(InkNear(b, Px(x), Py(y), 1), 0) << double(x) << ", " << double(y);
    EXPECT_EQ(InkNear(b, 200, 200, 8), 0); // sin 0 = 0: no curve through the origin
}

// y = 1/x scanned as a relation: the sign changes across x = 0 without a crossing of the zero
// line, whether x = 0 falls on a pixel column (undefined there) or between two columns (the
// column evaluator reports the pole), at every scan density.
TEST_F(RelationDrawing, ReciprocalHasNoLineAcrossItsPole) {
    for (int width : {400, 399})
        for (int S : {1, 2, 4, 8}) {
            View(width, 400, -5, 5, -5, 5);
            ScanWidth = static_cast<std::uint8_t>(S);
            const TEquationFunction E = Relation("y=1/x");
            TBitmap b;
            Blank(b);
            DrawRelation(E, b.Canvas());
            const int pole = Px(0);
            int onPole = 0;
            for (int r = 0; r <= 400; ++r)
                if (std::abs(r - 200) > 40) onPole += InkNear(b, pole, r, 0);
            EXPECT_EQ(onPole, 0) << width << " " << S;
            for (Extended x : {0.25L, 1.0L, 3.0L, -0.5L, -2.0L})
                EXPECT_GT(InkNear(b, Px(x), Py(1 / x), 1), 0) << double(x);
        }
}

// Every visible relation is drawn into its own layer and the layers are combined onto layer 2;
// a relation that did not change is copied from its layer without a new scan; Esc stops a scan,
// leaves what was drawn, and the relation is computed again by the next redraw.
TEST_F(RelationDrawing, CachesAreReusedAndAStoppedScanIsRedone) {
    TLImage Image;
    for (int i = 0; i <= LastLayer; ++i) Blank(Image[i]);
    TNullCanvas a;

    // The scan presses Esc itself once it reaches the lower half of the view.
    static bool pressOnce;
    pressOnce = true;
    EvalHooks().Pressed = [](const TValue&, TValue& R) {
        if (pressOnce && Parameters[ParamY].value < 0) {
            SetKeyDown(vk::Escape, true);
            pressOnce = false;
        }
        R = RealValue(0);
    };
    CfnFunctions[1] = Relation("x^2+y^2+pressed(1)=4", 0x0000C0);
    CfnFunctions[2] = Relation("x=3", 0xC00000);
    CfnFunctions[3] = Relation("y=x", 0x00C000);
    CfnFunctions[3].visible = false;

    MarkAllChanged();
    MarkCfnRedraw();
    DrawCfnGraph(*MainScale, Image, a, false);
    SetKeyDown(vk::Escape, false);
    EXPECT_FALSE(CfnDrawn[1]);
    EXPECT_FALSE(CfnDrawn[2]); // not computed after the stop: blank, and not drawn
    EXPECT_GT(InkNear(Image[3], Px(0), Py(2), 1), 0); // the upper half was drawn
    EXPECT_EQ(InkNear(Image[3], Px(0), Py(-2), 3), 0);
    EXPECT_EQ(InkCount(Image[4]), 0);
    EXPECT_EQ(InkCount(Image[5]), 0); // hidden relations are not drawn

    // The next redraw starts afresh and computes both.
    ClearChangeFlags();
    ClearDrawCancel();
    MarkCfnRedraw();
    EXPECT_TRUE(CfnRedraw[1]);
    EXPECT_TRUE(CfnRedraw[2]);
    Image[2].Fill(clWhite);
    DrawCfnGraph(*MainScale, Image, a, false);
    EXPECT_TRUE(CfnDrawn[1]);
    EXPECT_TRUE(CfnDrawn[2]);
    EXPECT_GT(InkNear(Image[3], Px(0), Py(-2), 1), 0);
    EXPECT_GT(InkNear(CompleteRelationLayer(Image), Px(0), Py(-2), 1), 0);
    EXPECT_GT(InkNear(CompleteRelationLayer(Image), Px(3), Py(4), 1), 0);
    EXPECT_EQ(AImgCfnColors[1], 0xFFFFFF); // not recorded
    Save(Image[2], QStringLiteral("relation_layers.png"));

    // Nothing changed: the layers are reused as they are (a mark put into C2's layer shows).
    ClearChangeFlags();
    MarkCfnRedraw();
    EXPECT_FALSE(CfnRedraw[1]);
    EXPECT_FALSE(CfnRedraw[2]);
    // Layer 2 takes both caches and is kept from then on; a cache written since is combined
    // again.
    DrawCfnGraph(*MainScale, Image, a, false);
    Image[4].Canvas().SetPixel(12, 12, clBlack);
    DrawCfnGraph(*MainScale, Image, a, false);
    EXPECT_TRUE(Inked(CompleteRelationLayer(Image), 12, 12));
    Image[4].Canvas().SetPixel(10, 10, clBlack);
    Image[2].Fill(clWhite);
    DrawCfnGraph(*MainScale, Image, a, false);
    EXPECT_TRUE(Inked(CompleteRelationLayer(Image), 10, 10));
    EXPECT_GT(InkNear(CompleteRelationLayer(Image), Px(0), Py(2), 1), 0);

    // A change of C2's name recomputes C2 only.
    ClearChangeFlags();
    MarkNamesChanged(std::u16string{static_cast<char16_t>(tk::C1 + 1)});
    MarkCfnRedraw();
    EXPECT_FALSE(CfnRedraw[1]);
    EXPECT_TRUE(CfnRedraw[2]);
    DrawCfnGraph(*MainScale, Image, a, false);
    EXPECT_FALSE(Inked(Image[4], 10, 10));
}

// A tap of Esc while a relation is drawn stops the evaluation under way; a stopped sum is
// undefined, and max passes it over, so the stopped values read as if the sum were not there.
// Nothing computed by the stopped pass or row is drawn, what was finished stays, and the drawing
// counts as cut short: for each way a relation is drawn. pressed(1) makes the sum long only
// where the scan should be stopped.
TEST_F(RelationDrawing, AStoppedEvaluationDrawsNothingOfWhatItComputed) {
    using Point = std::pair<Extended, Extended>;
    struct Case {
        const char* what;
        const char* text;
        bool autocalc;                // lets the conic path be tried
        bool boundary;                // the boundary pass over a summary that passes every cell
        Extended yLow;                // the view shows y from here to yLow + 10
        bool (*longAt)(Extended y);   // where pressed(1) makes the sum long
        std::vector<Point> blank;     // where the stopped values would put the curve
        std::vector<Point> inked;     // on the curve drawn before the stop
    };
    const auto below0 = [](Extended y) { return y < 0; };
    const auto at0 = [](Extended y) { return y == 0; };
    const char* const circle = "x^2+y^2=max(Sum(k,1,pressed(1),0)+4,1)";
    // No curve; stopped, the circle of radius 1.
    const char* const none = "x^2+y^2=min(Sum(k,1,pressed(1),0)-0.2,1)";
    const Case cases[] = {
        // Stopped: the line y = 1.
        {"solved for y", "y=max(Sum(k,1,1000000000,k),1)", false, false, -5, below0,
         {{-4, 1}, {-2, 1}, {0, 1}, {2, 1}, {4, 1}}, {}},
        // The rows above y = 0 are finished; the first row below stops, and would put a piece of
        // the circle of radius 1 into the cells between them.
        {"row scan", none, false, false, -5, below0, {{-0.2L, 0}, {0, 0}, {0.2L, 0}}, {}},
        {"boundary pass", none, false, true, -5, below0, {{-0.2L, 0}, {0, 0}, {0.2L, 0}}, {}},
        // The upper half of the circle of radius 2 drawn before the stop stays.
        {"row scan, finished rows", circle, false, false, -5, below0, {},
         {{0, 2}, {-1.2L, 1.6L}, {1.2L, 1.6L}}},
        // The fit sees no row at y = 0; the pass at y = 0 stops, and the three passes would
        // give the hyperbola x^2 - 2 y^2 = 1.
        {"conic", circle, true, false, -5.0125L, at0,
         {{-1, 0}, {1, 0}, {-3, 2}, {3, -2}}, {}},
    };
    static bool (*longAt)(Extended) = nullptr;
    EvalHooks().Pressed = [](const TValue&, TValue& R) {
        R = RealValue(longAt(Parameters[ParamY].value) ? 1000000000 : 0);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        View(400, 400, -5, 5, k.yLow, k.yLow + 10);
        longAt = k.longAt;
        TEquationFunction E = Relation(k.text, 0x0000C0);
        E.Autocalc = k.autocalc;
        TBitmap b;
        Blank(b);
        TPlotPixels marks;
        marks.Reset(MainScale->x.VHigh, MainScale->y.VHigh);
        if (k.boundary)
            for (int r = 0; r < marks.Rows(); ++r)
                for (int c = 0; c < marks.Columns(); ++c) marks(c, r) = 1;
        TNullCanvas a;
        QObject target;
        ClearDrawCancel();
        EXPECT_TRUE(TapDuringEvaluation(&target, Qt::Key_Escape, 20, [&] {
            DrawCfnGraphsub(*MainScale, b.Canvas(), a, E, E.subequations[0], false, false, marks,
                            1, true, !k.boundary);
        }));
        EXPECT_TRUE(IsDrawCancelled(false));
        for (const auto& [x, y] : k.blank)
            EXPECT_EQ(InkNear(b, Px(x), Py(y), 2), 0) << double(x) << ", " << double(y);
        for (const auto& [x, y] : k.inked)
            EXPECT_GT(InkNear(b, Px(x), Py(y), 1), 0) << double(x) << ", " << double(y);
        ClearInputState();
    }
}

// A relation redrawn for every picture (a drag, a script's frames) is combined after layer 2,
// which then holds nothing: layer 2 stays unmade instead of being made and copied whole each time.
TEST_F(RelationDrawing, AnEmptyLayerTwoStaysUnmadeWhileItsRelationIsRedrawn) {
    TLImage Image;
    for (int i = 0; i <= LastLayer; ++i) Blank(Image[i]);
    // As the program starts: layer 2 sized and cleared, not made.
    Image[2].SetSize(0, 0);
    Image[2].SetSize(MainScale->x.VHigh + 1, MainScale->y.VHigh + 1);
    Image[2].Clear(clWhite);
    ASSERT_FALSE(Image[2].Made());
    TNullCanvas a;
    const std::int32_t back = BackColor;
    BackColor = 0xFFFFFF;
    CfnFunctions[1] = Relation("x^2+y^2=4", 0x0000C0);
    for (int frame = 0; frame < 3; ++frame) {
        ClearChangeFlags();
        MarkNamesChanged(std::u16string{static_cast<char16_t>(tk::C1)});
        MarkCfnRedraw();
        DrawCfnGraph(*MainScale, Image, a, false);
        TBitmap combined;
        Blank(combined);
        combined.Canvas().CopyMode = LayerRop;
        CombineRelationLayer(combined.Canvas(), Image);
        EXPECT_GT(InkNear(combined, Px(0), Py(2), 1), 0) << "frame " << frame;
        EXPECT_FALSE(Image[2].Made()) << "frame " << frame;
    }
    BackColor = back;
}

// Layer 2 kept between redraws with the caches just drawn combined after it, layers cleared and
// combined only where the relations inked: every redraw gives the picture fresh layers give.
// Two relations are dragged past two that stay while relations move, hide, empty, vanish and
// come back, layer 2 is overwritten, the view resized, the background and the combination
// changed, a scan stopped, a redraw made without relation changes, and the complete layer 2
// read in the middle of the drag as scripts and after-images read it.
TEST_F(RelationDrawing, InkBoundedLayersMatchFreshOnes) {
    enum Action { Redraw, NoRedraw, ReadComplete, Overwrite, Stop };
    struct Step {
        const char* what;
        int drag = -1;                                  // C3 and C4 moved to this place
        std::vector<std::pair<int, std::string>> texts = {}; // "" deletes the relation
        std::vector<std::pair<int, bool>> shown = {};
        Action action = Redraw;
        bool kept = false; // layer 2 left as it was
        int size = 400;
        std::int32_t back = 0xFFFFFF;
        std::uint32_t rop = SRCAND;
    };
    const std::vector<Step> steps{
        {"start"},
        {"first drag", 1},
        {"drag", 2, {}, {}, Redraw, true},
        {"complete layer read", 3, {}, {}, ReadComplete, true},
        {"drag after the read", 4},
        {"nothing changed", -1, {}, {}, NoRedraw},
        {"drag", 5, {}, {}, Redraw, true},
        {"stopped drag", 6, {}, {}, Stop, true},
        {"stopped scans redone", -1, {}, {}, Redraw, true},
        {"C1 moves alone", -1, {{1, "(x-1)^2+y^2=9"}}},
        {"C2 hidden", 7, {}, {{2, false}}},
        {"C2 shown, C4 empty", -1, {{4, "x^2+y^2=-1"}}, {{2, true}}},
        {"C3 deleted", -1, {{3, ""}}},
        {"all hidden", -1, {}, {{1, false}, {2, false}, {4, false}}},
        {"all shown", 8, {}, {{1, true}, {2, true}}},
        {"layer 2 overwritten", 9, {}, {}, Overwrite},
        {"resized", 1, {}, {}, Redraw, false, 300},
        {"drag at the new size", 2, {}, {}, Redraw, false, 300},
        {"grey background at the first size", 3, {}, {}, Redraw, false, 400, 0xE0E0E0},
        {"drag on grey", 4, {}, {}, Redraw, false, 400, 0xE0E0E0},
        {"white again", 5},
        {"drag on white", 6},
        {"copied instead of combined", 7, {}, {}, Redraw, false, 400, 0xFFFFFF, SRCCOPY},
        {"drag copying", 8, {}, {}, Redraw, false, 400, 0xFFFFFF, SRCCOPY},
        {"combined again", 9},
        {"drag combining", 1, {}, {}, Redraw, true},
    };
    const std::int32_t back = BackColor;
    const std::uint32_t rop = LayerRop;
    const TColor colours[] = {0x0000C0, 0xC00000, 0x00C000, 0xA000A0};
    const auto relation = [&colours](int i, const std::string& text) {
        TEquationFunction E = text.empty() ? TEquationFunction{} : Relation(text.c_str());
        E.Colorno = colours[i - 1];
        if (i == 2) E.HptnNo = 3;
        return E;
    };
    const auto draggedTexts = [](int at) {
        const QString a = QString::number(at - 5), b = QString::number(at % 3 - 1);
        return std::vector<std::pair<int, std::string>>{
            {3, QStringLiteral("(x-(%1))^2+(y-(%2))^2=1").arg(a, b).toStdString()},
            {4, QStringLiteral("y=(x-(%1))^2/2+(%2)").arg(a, b).toStdString()}};
    };
    // The pictures of every step (the complete layer 2 too where it is read), drawn with one
    // set of layers kept throughout, or with fresh layers redrawn whole at every step.
    const auto run = [&](bool kept) {
        TNullCanvas a;
        TLImage reused;
        View(400, 400, -5, 5, -5, 5);
        for (int i = 0; i <= LastLayer; ++i) Blank(reused[i]);
        BackColor = 0xFFFFFF;
        LayerRop = SRCAND;
        CfnFunctions[1] = relation(1, "x^2+y^2=4");
        CfnFunctions[2] = relation(2, "y>x^2");
        for (int i = 1; i <= MaxCfn; ++i) CfnDrawn[i] = false;
        int size = 400;
        std::vector<QImage> pictures;
        for (const Step& s : steps) {
            ClearChangeFlags();
            ClearDrawCancel();
            if (&s == &steps.front()) MarkAllChanged();
            std::vector<std::pair<int, std::string>> texts = s.texts;
            if (&s == &steps.front()) texts = draggedTexts(0);
            if (s.drag >= 0) texts = draggedTexts(s.drag);
            for (const auto& [i, text] : texts) {
                CfnFunctions[i] = relation(i, text);
                MarkNamesChanged(std::u16string{static_cast<char16_t>(tk::C1 + i - 1)});
            }
            for (const auto& [i, on] : s.shown) CfnFunctions[i].visible = on;
            if (s.back != BackColor) {
                BackColor = s.back;
                MarkAllChanged();
            }
            LayerRop = s.rop;
            if (s.size != size) {
                size = s.size;
                View(size, size, -5, 5, -5, 5);
                for (int i = 0; i <= LastLayer; ++i) reused[i].SetSize(size + 1, size + 1);
                for (int i = 1; i <= MaxCfn; ++i) RegionImageValid(CfnImage[i]) = 0;
                MarkAllChanged();
            }
            TLImage fresh;
            TLImage& Image = kept ? reused : fresh;
            if (!kept) {
                for (int i = 0; i <= LastLayer; ++i) Blank(fresh[i]);
                MarkAllChanged();
            }
            if (kept && s.action == Overwrite) Image[2].Fill(clBlack);
            if (kept && s.action == Stop) SetKeyDown(vk::Escape, true);
            const qint64 key = Image[2].Image().cacheKey();
            MarkCfnRedraw();
            if (!kept || s.action != NoRedraw) DrawCfnGraph(*MainScale, Image, a, false);
            SetKeyDown(vk::Escape, false);
            if (kept && s.kept) {
                EXPECT_EQ(key, Image[2].Image().cacheKey()) << s.what;
            }
            if (s.action == ReadComplete)
                pictures.push_back(CompleteRelationLayer(Image).Image().copy());
            TBitmap combined;
            Blank(combined);
            combined.Canvas().CopyMode = LayerRop;
            CombineRelationLayer(combined.Canvas(), Image);
            // A stopped scan leaves a picture of its own; the next redraw completes it.
            pictures.push_back(kept && s.action == Stop ? QImage() : combined.Image().copy());
        }
        return pictures;
    };
    const std::vector<QImage> reusedPictures = run(true);
    const std::vector<QImage> freshPictures = run(false);
    BackColor = back;
    LayerRop = rop;
    ASSERT_EQ(reusedPictures.size(), freshPictures.size());
    std::size_t n = 0;
    for (const Step& s : steps) {
        if (s.action == ReadComplete) {
            Save(TBitmap(reusedPictures[n]), QStringLiteral("relation_layers_dragged.png"));
            EXPECT_EQ(reusedPictures[n], freshPictures[n]) << s.what << " (complete layer)";
            ++n;
        }
        if (s.action != Stop) {
            EXPECT_EQ(reusedPictures[n], freshPictures[n]) << s.what;
        }
        ++n;
    }
}

// A dozen classic relations, each in its own tile of one picture for a reader to look at, with
// a point of each curve checked.
TEST_F(RelationDrawing, ClassicRelationsGallery) {
    struct Case {
        const char* text;
        Extended x, y; // a point on the curve
    } cases[] = {
        {"x^2+y^2=4", 2, 0},
        {"x^2-y^2=1", 1.25L, 0.75L},
        {"x^y=y^x", 2, 4},
        {"sin(x)=cos(y)", 0, 1.5707963267948966L},
        {"(x^2+y^2)^2=8(x^2-y^2)", 2.8284271247461901L, 0},
        {"abs(x)+abs(y)=3", 1, 2},
        {"y=1/x", 2, 0.5L},
        {"x^3+y^3=6x*y", 3, 3},
        {"y^2=x^3-4x", -1, 1.7320508075688772L},
        {"x^2/16+y^2/4=1", 0, 2},
        {"y^2=x^2*(x+2)", -1, 1},
        {"sin(x^2+y^2)=0", 1.7724538509055159L, 0},
    };
    constexpr int tile = 300;
    TBitmap sheet(4 * tile, 3 * tile);
    sheet.Fill(clWhite);
    View(tile - 1, tile - 1, -5, 5, -5, 5);
    int i = 0;
    for (const Case& c : cases) {
        TBitmap b;
        Blank(b);
        DrawRelation(Relation(c.text, 0xA03000), b.Canvas());
        EXPECT_GT(InkNear(b, Px(c.x), Py(c.y), 1), 0) << c.text;
        b.Canvas().Font.Height = 14;
        b.Canvas().Brush.Style = bsClear;
        b.Canvas().TextOut(4, 4, QString::fromUtf8(c.text));
        b.Canvas().Pen.Color = 0xC0C0C0;
        b.Canvas().MoveTo(0, tile - 1);
        b.Canvas().LineTo(tile, tile - 1);
        b.Canvas().MoveTo(tile - 1, 0);
        b.Canvas().LineTo(tile - 1, tile);
        sheet.Canvas().Draw(i % 4 * tile, i / 4 * tile, b);
        ++i;
    }
    Save(sheet, QStringLiteral("relation_gallery.png"));
}
