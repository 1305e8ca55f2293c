// The whole renderer on a teacher's project: one redraw at 1280 x 800 where each drawer leaves
// its own colour at the place its object is, the same picture through the metafile export, a
// drag step that leaves the after-image of the dragged point, the trail of a drag drawn again,
// and a drawing cut short by a tap of Esc. The pictures are written next to the test program
// (classroom_*.png).
#include "tests/fixtures/classroom_project.h"

#include "platform/bitmap.h"
#include "platform/input_state.h"
#include "render/after_image_ring.h"
#include "render/draw_cancel.h"
#include "render/explicit_functions.h"
#include "render/layer_metafiles.h"
#include "render/metafile_export.h"
#include "render/point_graph.h"
#include "render/redraw.h"
#include "render/relation_drawing.h"
#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

using namespace classroom;

QString BuildFile(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

QRgb Rgb(TColor c) {
    return ColorToRgb32(c) | 0xFF000000;
}

class ClassroomProject : public ::testing::Test {
protected:
    void SetUp() override { Build(); }
    void TearDown() override { Clear(); }

    // A drag of P in ten steps at 400 x 250, redrawn after each: the trail holds P and the
    // circle around P throughout, and the parabola, which parameter a moves, from the fifth step
    // on. y7, whose formula was deleted after it had left after-images, keeps its colour in the
    // lists that every redraw records.
    static void DrawTrail() {
        Clear();
        Build(400, 250);
        CfnFunctions[3].AImage = true;
        for (auto* list : {&AImgPntColors, &AImgPntDColors}) list->fill(0xFFFFFF);
        for (auto* list : {&AImgSegColors, &AImgSegDColors, &AImgSegLColors}) list->fill(0xFFFFFF);
        AImgCfnColors.fill(0xFFFFFF);
        AImgYfxColors.fill(0xFFFFFF);
        AImgYfxColors[7] = 0x00FF00;
        SetScales(*MainScale, LImage);
        for (int k = 1; k <= 10; ++k) {
            YfxFunctions[1].AImage = k >= 5;
            DragTo(-4 + 0.4L * k, -2 + 0.3L * k);
            if (k % 3 == 2) StepA(0.125L);
            SetScales(*MainScale, LImage);
        }
    }

    static QPoint At(Extended x, Extended y) {
        return {MainScale->x.WtoV(x), MainScale->y.WtoV(y)};
    }

    // Pixels of exactly colour c within r pixels of world (x, y).
    static int ColourNear(const QImage& image, Extended x, Extended y, TColor c, int r = 3) {
        const QPoint p = At(x, y);
        int n = 0;
        for (int v = p.y() - r; v <= p.y() + r; ++v)
            for (int u = p.x() - r; u <= p.x() + r; ++u)
                n += image.valid(u, v) && (image.pixel(u, v) | 0xFF000000) == Rgb(c);
        return n;
    }

    // Pixels of exactly colour c in the box of world corners (x0, y0)..(x1, y1).
    static int ColourIn(const QImage& image, Extended x0, Extended y0, Extended x1, Extended y1,
                        TColor c) {
        const QPoint a = At(x0, y0), b = At(x1, y1);
        int n = 0;
        for (int v = std::min(a.y(), b.y()); v <= std::max(a.y(), b.y()); ++v)
            for (int u = std::min(a.x(), b.x()); u <= std::max(a.x(), b.x()); ++u)
                n += image.valid(u, v) && (image.pixel(u, v) | 0xFF000000) == Rgb(c);
        return n;
    }

    // Pixels in the box of world corners (x0, y0)..(x1, y1) that are none of the given colours.
    static int OtherInk(const QImage& image, Extended x0, Extended y0, Extended x1, Extended y1,
                        std::initializer_list<QRgb> not_) {
        const QPoint a = At(x0, y0), b = At(x1, y1);
        int n = 0;
        for (int v = std::min(a.y(), b.y()); v <= std::max(a.y(), b.y()); ++v)
            for (int u = std::min(a.x(), b.x()); u <= std::max(a.x(), b.x()); ++u) {
                if (!image.valid(u, v)) continue;
                bool known = false;
                for (QRgb k : not_) known = known || (image.pixel(u, v) | 0xFF000000) == k;
                n += !known;
            }
        return n;
    }
};

} // namespace

// Each drawer's ink is where its object is, in its colour: the curves of the explicit functions,
// the circle and the hatch of the region, the point marks (free, kept and defined), the figures,
// the parametric curve, a label's brace formula and a tick label.
TEST_F(ClassroomProject, EachDrawerInksItsOwnPixels) {
    SetScales(*MainScale, LImage);
    const QImage image = LImage[0].Image().copy();
    ASSERT_TRUE(image.save(BuildFile("classroom_project.png")));
    ASSERT_EQ(image.width(), 1280);
    ASSERT_EQ(image.height(), 800);

    const struct {
        const char* what;
        Extended x, y;
        TColor colour;
    } owned[] = {
        {"parabola y1 at x=2", 2, -2, ParabolaColour},
        {"sin x at x=-1.5", -1.5L, std::sin(-1.5L), SineColour},
        {"1/x at x=0.5", 0.5L, 2, ReciprocalColour},
        {"sqrt x at x=6", 6, std::sqrt(6.0L), RootColour},
        {"int x at x=2.5", 2.5L, 2, FloorColour},
        {"circle at 225 degrees", -3 / std::sqrt(2.0L), -3 / std::sqrt(2.0L), CircleColour},
        {"circle kept around P", -4, -1, KeptCircleColour},
        {"free point R", -3, 4, PointColour},
        {"kept point T", -3, -2, PointColour},
        {"defined midpoint of QR", -4.5L, 3.5L, PointColour},
        {"triangle side PU", -3, -1, FigureColour},
        {"arrow from S", -1.5L, -3.5L, FigureColour},
        {"parametric curve at t=0", 6, 2.5L, CurveColour},
    };
    for (const auto& o : owned) EXPECT_GT(ColourNear(image, o.x, o.y, o.colour), 0) << o.what;

    // The region y > x^2 is hatched inside and left blank outside, away from other objects.
    EXPECT_GT(ColourNear(image, 0.6L, 4.2L, RegionColour, 6), 0);
    EXPECT_EQ(ColourNear(image, 6.5L, -3.5L, RegionColour, 6), 0);

    // The brace formula of V's label, to the right of V at (3, 0), and the tick label 2 below
    // the x axis: ink of neither the background, the grid nor the curves that pass there.
    const QRgb paper = image.pixel(image.width() - 1, image.height() - 1) | 0xFF000000;
    const QRgb grid = image.pixel(At(-7, -4.5L).x(), At(-7, -4.5L).y()) | 0xFF000000;
    EXPECT_GT(OtherInk(image, 3.3L, 0.05L, 4.6L, 0.3L,
                       {paper, grid, Rgb(CircleColour), Rgb(ReciprocalColour), Rgb(SineColour),
                        Rgb(RootColour)}),
              20);
    EXPECT_GT(OtherInk(image, 1.9L, -0.1L, 2.1L, -0.35L, {paper, grid, Rgb(SineColour)}), 10);
    EXPECT_EQ(OtherInk(image, 1.7L, -0.6L, 1.9L, -0.8L, {paper, grid}), 0);
}

// The metafile export replayed at the view's own size gives the screen's picture.
TEST_F(ClassroomProject, MetafileReplayGivesTheSamePicture) {
    SetScales(*MainScale, LImage);
    const QImage screen = LImage[0].Image().convertToFormat(QImage::Format_RGB32);
    TMetafile picture;
    ASSERT_EQ(DrawGraphMetafile(*MainScale, picture, 1), EvalOutcome::Done);
    TBitmap replay(picture.Width, picture.Height);
    replay.Fill(TColor(BackColor));
    picture.Replay(replay.Canvas());
    const QImage replayed = replay.Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(replayed.save(BuildFile("classroom_project_replay.png")));
    ASSERT_EQ(replayed.size(), screen.size());
    // The screen lays the relations' layer over the rest with an AND, the export paints them
    // over: where the hatch crosses the axes or the grid the screen's pixel is the darker one.
    // Anything else that differs is a fault.
    int crossings = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb s = screen.pixel(x, y), r = replayed.pixel(x, y);
            if (s == r) continue;
            const bool relation =
                r == Rgb(RegionColour) || r == Rgb(CircleColour) || r == Rgb(KeptCircleColour);
            EXPECT_TRUE(relation && (s & ~r) == 0)
                << x << "," << y << " screen " << std::hex << s << " replay " << r;
            if (++crossings > 1000) FAIL() << "the pictures differ in more than 1000 pixels";
        }
}

// A drag step of P redraws what follows it (T and U on their curves, the triangle) and leaves
// the after-image of P at the place it left.
TEST_F(ClassroomProject, DragStepMovesTheDependentsAndLeavesTheAfterImage) {
    SetScales(*MainScale, LImage);
    DragTo(-4.5L, -3);
    SetScales(*MainScale, LImage);
    const QImage image = LImage[0].Image().copy();
    ASSERT_TRUE(image.save(BuildFile("classroom_project_drag.png")));
    const TPntValue& v = MainScale->Pntvalue;
    EXPECT_NEAR(double(v[Dragged].pxv), -4.5, 1E-9);
    EXPECT_NEAR(double(v[Dragged].Pyv), -3, 1E-9);
    EXPECT_NEAR(double(std::hypot(v[KeptT].pxv + 4.5L, v[KeptT].Pyv + 3)), 1, 0.02);
    const Extended u = v[KeptU].pxv + 4.5L;
    EXPECT_NEAR(double(v[KeptU].Pyv - u * u / 2), -3, 0.02);
    EXPECT_GT(ColourNear(image, -4.5L, -3, PointColour), 0);
    // The trace: reddish pixels, paler than the point itself, where P was.
    const QPoint was = At(-4, -2);
    int trace = 0;
    for (int y = was.y() - 3; y <= was.y() + 3; ++y)
        for (int x = was.x() - 3; x <= was.x() + 3; ++x) {
            const QRgb p = image.pixel(x, y);
            trace += (p | 0xFF000000) != Rgb(PointColour) && qRed(p) > qGreen(p) + 40 &&
                     qRed(p) > qBlue(p) + 40;
        }
    EXPECT_GT(trace, 8);
}

// Every drawer on views beyond the program's own limits (2500 x 1600 at most) and of one pixel:
// the whole picture, a drag step with its after-image and the metafile export are drawn at the
// size asked, and nothing fails. Curves end where their samples end, without a stray line.
TEST_F(ClassroomProject, EveryDrawerDrawsAtAnyViewSize) {
    for (const QSize size : {QSize(2501, 1601), QSize(2560, 1600), QSize(1, 1)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        Clear();
        Build(size.width(), size.height());
        ASSERT_NO_THROW(SetScales(*MainScale, LImage));
        EXPECT_EQ(LImage[0].Image().size(), size);
        DragTo(-4.5L, -3);
        ASSERT_NO_THROW(SetScales(*MainScale, LImage));
        EXPECT_EQ(LImage[0].Image().size(), size);
        if (size.width() == 2560) {
            const QImage image = LImage[0].Image();
            ASSERT_TRUE(image.save(BuildFile("classroom_project_2560x1600.png")));
            // The parabola leaves the view at x = 5.6; right of x = 7 it has no pixel.
            EXPECT_EQ(ColourIn(image, 7, -5, 8, 5, ParabolaColour), 0);
        }
        TMetafile picture;
        EvalOutcome drawn = EvalOutcome::Stopped;
        ASSERT_NO_THROW(drawn = DrawGraphMetafile(*MainScale, picture, 1));
        EXPECT_EQ(drawn, EvalOutcome::Done);
        EXPECT_EQ(QSize(picture.Width, picture.Height), size);
    }
}

// A full redraw after a trail draws the trail again from the history, and at the view the trail
// was drawn in the rebuilt after-image layer is the one the drag left, pixel for pixel; the
// explicit functions that leave no after-images are drawn too.
TEST_F(ClassroomProject, AFullRedrawDrawsTheTrailAgainAsTheDragLeftIt) {
    DrawTrail();
    // The layer as the next redraw stamps it before rebuilding it: the drag's traces and the
    // after-images of the last state.
    TBitmap drawn(LImage[1].Width(), LImage[1].Height());
    drawn.Canvas().Draw(0, 0, LImage[1]);
    DrawMetafileOnto(AImageMetafile, drawn);
    const QImage expected = drawn.Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(expected.save(BuildFile("classroom_project_trail_drawn.png")));

    // The explicit functions are sampled again by the redraw itself, and by the replay for the
    // first snapshot, for the three in which a moved the parabola and for the four others in
    // which it shows; y7, which every snapshot lists but nothing can draw, is never a cause.
    static int samplings;
    samplings = 0;
    RedrawDrawers.GetYfxvalue = [](ScaleT& S) {
        ++samplings;
        GetYfxvalue(S);
    };
    MarkAllChanged();
    SetScales(*MainScale, LImage);
    RedrawDrawers.GetYfxvalue = GetYfxvalue;
    EXPECT_EQ(samplings, 9);
    const QImage replayed = LImage[1].Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(replayed.save(BuildFile("classroom_project_trail.png")));
    ASSERT_EQ(replayed.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += expected.pixel(x, y) != replayed.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(Bpnt.Count(), 10);
}

// A tap of Esc or F1 whose press and release both reach the program between two of a long
// drawing's looks at the keys cuts the drawing short as a held key does: the scan of the
// relations, and the replay of an after-image trail.
TEST_F(ClassroomProject, ATapBetweenTwoLooksCutsALongDrawingShort) {
    static int replayed;
    for (const bool trail : {false, true}) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
            SCOPED_TRACE(testing::Message() << "trail " << trail << ", key " << key);
            if (trail) {
                DrawTrail();
            } else {
                Clear();
                Build(400, 250);
            }
            MarkAllChanged();
            replayed = 0;
            RedrawDrawers.DrawPntGraph = [](ScaleT& S, TCanvas& GC, TCanvas& AC, TPntValue V,
                                            bool AImageOn, bool AimageOnly) {
                replayed += BPntDrawing;
                DrawPntGraph(S, GC, AC, V, AImageOn, AimageOnly);
            };
            QObject target;
            bool tapped = false;
            FakeClock clock;
            // The pump throttles by the time of its last run, which an earlier row's clock or
            // another test set: it last ran long ago, so the drawing's first look pumps.
            PumpInputStateNow();
            clock.Advance(1000);
            // Posted at the drawing's first look at the clock, both come in with the next pump.
            clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
                if (tapped) return;
                tapped = true;
                QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, key, {}));
                QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyRelease, key, {}));
            });
            SetScales(*MainScale, LImage);
            clock.AdvanceOnEachLook(0);
            RedrawDrawers.DrawPntGraph = DrawPntGraph;
            EXPECT_TRUE(tapped);
            EXPECT_TRUE(IsDrawCancelled(false));
            if (trail) {
                EXPECT_LT(replayed, Bpnt.Count() / 2);
            } else {
                EXPECT_FALSE(CfnDrawn[1] && CfnDrawn[2]);
            }
            ClearInputState();
        }
    }
}

namespace {

// What the redraw computed for the three objects the stop cuts short.
struct SlowObjects {
    int functionColumns = 0; // y1's defined columns
    int curveSamples = 0;    // the parametric curve's defined samples
    std::uint8_t keptKind = pkEmpty;
    Extended keptX = 0, keptY = 0; // V, kept on the circle
};

SlowObjects SlowObjectsDrawn() {
    const ScaleT& S = *MainScale;
    SlowObjects o;
    for (int c = S.x.VLow; c <= S.x.VHigh; ++c) o.functionColumns += S.YfxValue[1].value.D[c].effective;
    for (const TLocusPoint& p : S.LocusValue[Curve].Pdata) o.curveSamples += p.effective;
    o.keptKind = S.Pntvalue[KeptV].kind;
    o.keptX = S.Pntvalue[KeptV].pxv;
    o.keptY = S.Pntvalue[KeptV].Pyv;
    return o;
}

} // namespace

// Parameter d moves y1, the circle that keeps V and the parametric curve, each of which computes
// a Sum that a held Esc ends undefined. A step of d drawn while Esc is held leaves them undrawn;
// the next redraw, which changes nothing about them, draws them whole, as the step drawn without
// a stop does, and the cut-short state is recorded as no after-image.
TEST_F(ClassroomProject, TheRedrawAfterAStopDrawsWhatTheStopCutShort) {
    const auto build = [] {
        Clear();
        Build(400, 250);
        Explicit(1, "a*x^2+b*x+c+Sum(k,1,300,d-d)", ParabolaColour);
        Relation(1, "x^2+y^2=d^2+Sum(k,1,300,0)", CircleColour, KeptV);
        TPointFunction& curve = PntFunctions[Curve];
        Compile(curve.pV, QStringLiteral("(2cos(3t)+d+1+Sum(k,1,300,0),1.5sin(2t)+2.5)"), Curve);
        SyncPointFunctionText(curve, false);
        Compile(curve.px, curve.px.TextType, Curve);
        Compile(curve.Py, curve.Py.TextType, Curve);
        MarkEverything();
        SetScales(*MainScale, LImage);
        Parameters[ParamD].value = 2.5L;
        IncludeToken(ChangedNames, ParamTokenCodes[ParamD]);
        IncludeToken(LastChangedNames, ParamTokenCodes[ParamD]);
        MarkValuesChanged();
    };
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "then P dragged" : "then a redraw that changes nothing");
        // The step drawn whole, then the next redraw.
        build();
        const int before = Bpnt.Count();
        SetScales(*MainScale, LImage);
        if (drag) DragTo(-4.5L, -3);
        SetScales(*MainScale, LImage);
        const SlowObjects whole = SlowObjectsDrawn();
        const int recorded = Bpnt.Count() - before;
        ASSERT_GT(whole.functionColumns, 300);
        ASSERT_GT(whole.curveSamples, 100);
        ASSERT_EQ(whole.keptKind, pkPoint);
        ASSERT_NEAR(double(std::hypot(whole.keptX, whole.keptY)), 2.5, 0.02);

        // The step drawn while Esc is held.
        build();
        const int beforeStop = Bpnt.Count();
        SetKeyDown(vk::Escape, true);
        SetScales(*MainScale, LImage);
        ClearInputState();
        ASSERT_TRUE(IsDrawCancelled(false));
        const SlowObjects cut = SlowObjectsDrawn();
        EXPECT_EQ(cut.functionColumns, 0);
        EXPECT_EQ(cut.curveSamples, 0);
        EXPECT_EQ(cut.keptKind, pkEmpty);
        if (drag) DragTo(-4.5L, -3);
        SetScales(*MainScale, LImage);
        EXPECT_FALSE(IsDrawCancelled(false));
        const SlowObjects again = SlowObjectsDrawn();
        EXPECT_EQ(again.functionColumns, whole.functionColumns);
        EXPECT_EQ(again.curveSamples, whole.curveSamples);
        EXPECT_EQ(again.keptKind, whole.keptKind);
        EXPECT_NEAR(double(again.keptX), double(whole.keptX), 0.02);
        EXPECT_NEAR(double(again.keptY), double(whole.keptY), 0.02);
        // The drag records the state before it only when that state was drawn whole.
        EXPECT_EQ(Bpnt.Count() - beforeStop, drag ? recorded - 1 : recorded);
    }
}
