#include "coords/scale.h"
#include "core/start_globals.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "render/ellipses.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Op = TMetafile::Op;
constexpr Extended Pi = std::numbers::pi_v<Extended>;

// A w x h view showing -10..10 on both axes.
std::unique_ptr<ScaleT> View(int w, int h) {
    auto s = std::make_unique<ScaleT>();
    s->x.Identity = QChar('x');
    s->y.Identity = QChar('y');
    s->x.VHigh = w;
    s->y.VHigh = h;
    for (ScaleSubT* a : {&s->x, &s->y}) {
        a->SetArea(-10, 10);
        a->SetRatio();
    }
    return s;
}

struct Magnification {
    explicit Magnification(int m) { PrintMagnification = m; }
    ~Magnification() { PrintMagnification = 1; }
};

// Every coordinate a recording sent to the canvas.
std::vector<TPoint> AllPoints(const TMetafile& m) {
    std::vector<TPoint> all;
    for (const auto& r : m.Records()) {
        all.insert(all.end(), r.points.begin(), r.points.end());
        if (r.op == Op::Ellipse || r.op == Op::Rectangle) {
            all.emplace_back(r.rect.Left, r.rect.Top);
            all.emplace_back(r.rect.Right, r.rect.Bottom);
        }
    }
    return all;
}

void ExpectWithinLimit(const TMetafile& m, int limit) {
    for (const TPoint& p : AllPoints(m)) {
        EXPECT_LE(std::abs(p.x()), limit) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(p.y()), limit) << p.x() << "," << p.y();
    }
}

bool Filled(const QImage& image, int x, int y) {
    return image.pixelColor(x, y) != QColor(Qt::white);
}

// The row where the painted column x turns from white to filled, scanning down; -1 when none.
int FirstFilledRow(const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if (Filled(image, x, y)) return y;
    return -1;
}

void Save(const TBitmap& b, const char* name) {
    const QDir dir(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(b.Image().save(dir.filePath(QString::fromLatin1(name))));
}

class EllipsesTest : public ::testing::Test {
protected:
    std::unique_ptr<ScaleT> scale = View(600, 400);
    TMetafile rec;
    TMetafileCanvas canvas{rec};
    void SetUp() override {
        canvas.Pen.Color = clBlue;
        canvas.Brush = TBrush{clRed, bsSolid, nullptr};
    }
};

} // namespace

TEST_F(EllipsesTest, ArcAngleThresholds) {
    // A circle of radius 100 around (300, 200); rays given by points on the circle.
    auto ray = [](Extended t) {
        return std::pair<Extended, Extended>{300 + 100 * std::cos(t), 200 + 100 * std::sin(t)};
    };
    struct Case {
        Extended from, to; // the start and end rays' angles, clockwise on the screen
        Op op;
        std::size_t records, points;
    } cases[] = {
        {1, 1, Op::Line, 0, 0},                 // coinciding rays: nothing
        {0.00005L, 0, Op::Line, 1, 2},          // a sliver: one straight line
        {0, 0.00005L, Op::Line, 1, 2},          // all but a sliver: one straight line
        {0, -Pi / 2, Op::Polyline, 1, 46},      // a quarter: 45 steps of 2 degrees
        {Pi / 2, -Pi / 2, Op::Polyline, 1, 91}, // a half
    };
    for (const Case& c : cases) {
        rec.Clear();
        const auto [x3, y3] = ray(c.from);
        const auto [x4, y4] = ray(c.to);
        arc1(*scale, canvas, 200, 100, 400, 300, x3, y3, x4, y4, ArcOpen);
        ASSERT_EQ(rec.Count(), c.records) << double(c.from) << " " << double(c.to);
        if (!c.records) continue;
        EXPECT_EQ(rec.Records()[0].op, c.op);
        EXPECT_EQ(rec.Records()[0].points.size(), c.points);
    }
    // The quarter runs counter-clockwise on the screen from the start ray at 3 o'clock up to
    // 12 o'clock.
    rec.Clear();
    arc1(*scale, canvas, 200, 100, 400, 300, 450, 200, 300, 0, ArcOpen);
    ASSERT_EQ(rec.Count(), 1u);
    const auto& pts = rec.Records()[0].points;
    EXPECT_EQ(pts.front(), TPoint(300, 100));
    EXPECT_EQ(pts.back(), TPoint(400, 200));
    for (const TPoint& p : pts) EXPECT_NEAR(std::hypot(p.x() - 300, p.y() - 200), 100, 0.75);
}

TEST_F(EllipsesTest, SectorAndBowCloseTheirShapes) {
    arc1(*scale, canvas, 200, 100, 400, 300, 450, 200, 300, 0, ArcSector);
    arc1(*scale, canvas, 200, 100, 400, 300, 450, 200, 300, 0, ArcBow);
    ASSERT_EQ(rec.Count(), 4u); // fill and outline of each
    EXPECT_EQ(rec.Records()[0].op, Op::Polygon);
    EXPECT_EQ(rec.Records()[0].points.back(), TPoint(300, 200)); // through the centre
    EXPECT_EQ(rec.Records()[2].op, Op::Polygon);
    EXPECT_EQ(rec.Records()[2].points.front(), TPoint(300, 100));
    EXPECT_EQ(rec.Records()[2].points.back(), TPoint(400, 200)); // closed by the chord
}

TEST_F(EllipsesTest, ArcAroundTheViewIsInvisibleButItsSectorAndBowFillTheView) {
    // A circle of radius 2000 around the view's centre; the arc is its upper half.
    for (std::uint8_t type : {ArcOpen, ArcSector, ArcBow}) {
        TBitmap b(600, 400);
        b.Canvas().Brush = TBrush{clRed, bsSolid, nullptr};
        b.Canvas().Pen.Color = clBlue;
        arc1(*scale, b.Canvas(), -1700, -1800, 2300, 2200, 2300, 200, -1700, 200, type);
        EXPECT_EQ(Filled(b.Image(), 300, 50), type != ArcOpen) << int(type);
        EXPECT_FALSE(Filled(b.Image(), 300, 350)) << int(type); // lower half is not the arc's
    }
}

TEST_F(EllipsesTest, ArcStepsAreCappedAndHugeArcsStayExactWhereTheyShow) {
    // A circle of radius 1e9 pixels whose top passes through the view's centre (300, 200);
    // the arc is its upper half, from 9 o'clock to 3 o'clock over the top.
    const Extended R = 1E9L, cx = 300, cy = 200 + R;
    TBitmap b(600, 400);
    b.Canvas().Pen.Color = clBlue;
    arc1(*scale, b.Canvas(), cx - R, cy - R, cx + R, cy + R, cx + R, cy, cx - R, cy, ArcOpen);
    arc1(*scale, canvas, cx - R, cy - R, cx + R, cy + R, cx + R, cy, cx - R, cy, ArcOpen);
    ASSERT_EQ(rec.Count(), 1u);
    EXPECT_LE(rec.Records()[0].points.size(), 2000u + 4000u + 2u);
    ExpectWithinLimit(rec, 100000);
    // Across the view the outline is the row of the top within a pixel.
    for (int x : {0, 150, 300, 450, 599}) {
        const Extended dx = x - cx;
        const int expected = int(Round(cy - std::sqrt(R * R - dx * dx)));
        EXPECT_NEAR(FirstFilledRow(b.Image(), x), expected, 1) << x;
    }
}

TEST_F(EllipsesTest, DiscContainingTheViewFillsItWithOneRectangle) {
    ellipse1(*scale, canvas, -5000, -5000, 5600, 5400);
    ASSERT_EQ(rec.Count(), 1u);
    EXPECT_EQ(rec.Records()[0].op, Op::Rectangle);
    EXPECT_EQ(rec.Records()[0].rect, (TRect{-100, -100, 610, 410}));
    rec.Clear();
    canvas.Brush = TBrush{clWhite, bsSolid, nullptr};
    ellipse1(*scale, canvas, -5000, -5000, 5600, 5400);
    EXPECT_EQ(rec.Count(), 0u);
}

TEST_F(EllipsesTest, SmallEllipsesNearTheViewAndPrintedOnesUseTheCanvasEllipse) {
    ellipse1(*scale, canvas, 10.4L, 20.6L, 110, 90);
    {
        Magnification m(4);
        ellipse1(*scale, canvas, -700000, -700000, 700000, 700000);
    }
    ASSERT_EQ(rec.Count(), 2u);
    EXPECT_EQ(rec.Records()[0].op, Op::Ellipse);
    EXPECT_EQ(rec.Records()[0].rect, (TRect{10, 21, 110, 90}));
    EXPECT_EQ(rec.Records()[1].op, Op::Ellipse);
    EXPECT_EQ(rec.Records()[1].rect, (TRect{-700000, -700000, 700000, 700000}));
}

TEST_F(EllipsesTest, HugeCirclesDrawTheirVisiblePartWithinTheCoordinateLimit) {
    struct Case {
        int magnification;
        Extended R, cx, cy; // in output pixels; the view is 600 x 400 times the magnification
        const char* picture;
    } cases[] = {
        {1, 1E6L, 50 - 1E6L, 200, "ellipse_huge_left.png"},                 // nearly straight edge
        {1, 5000, 300, 5150, "ellipse_large_below.png"},                    // visible stretch
        {1, 3E5L, 300, 3E5L + 100, "ellipse_larger_below.png"},             // visible stretch
        {4, 1E6L, 4 * 300, 4 * 200 + 1E6L - 4 * 50, "ellipse_printed.png"}, // beyond 800000
    };
    for (const Case& c : cases) {
        Magnification m(c.magnification);
        const int limit = c.magnification == 1 ? 100000 : 800000;
        rec.Clear();
        ellipse1(*scale, canvas, c.cx - c.R, c.cy - c.R, c.cx + c.R, c.cy + c.R);
        ExpectWithinLimit(rec, limit);
        EXPECT_FALSE(rec.Records().empty());
        for (const auto& r : rec.Records()) EXPECT_NE(r.op, Op::Ellipse);

        TBitmap b(600 * c.magnification, 400 * c.magnification);
        b.Canvas().Brush = TBrush{0xC0C0FF, bsSolid, nullptr};
        b.Canvas().Pen.Color = clBlue;
        ellipse1(*scale, b.Canvas(), c.cx - c.R, c.cy - c.R, c.cx + c.R, c.cy + c.R);
        // Pixels well inside are filled and well outside are not.
        for (int y = 0; y < b.Height(); y += 37 * c.magnification)
            for (int x = 0; x < b.Width(); x += 41 * c.magnification) {
                const Extended r = std::hypot(x - c.cx, y - c.cy);
                if (std::fabs(r - c.R) > 3 * c.magnification) {
                    EXPECT_EQ(Filled(b.Image(), x, y), r < c.R)
                        << c.picture << " " << x << "," << y;
                }
            }
        Save(b, c.picture);
    }
}

TEST_F(EllipsesTest, VeryFlatEllipseTakesAtLeastOneStep) {
    ellipse1(*scale, canvas, -9700, 199.999L, 10300, 200.001L);
    ExpectWithinLimit(rec, 100000);
    ellipse1(*scale, canvas, 0, 0, 0, 100); // no width: nothing
    arc1(*scale, canvas, 0, 0, 100, 0, 1, 1, 2, 2, ArcOpen);
    for (const auto& r : rec.Records()) EXPECT_NE(r.op, Op::Ellipse);
}

// An arc, a sector and a bow with wide and dashed pens, saved for a reader to look at.
TEST_F(EllipsesTest, DrawsArcsSectorsAndBows) {
    TBitmap b(600, 400);
    TCanvas& c = b.Canvas();
    c.Brush = TBrush{0xC0FFC0, bsSolid, nullptr};
    c.Pen.Color = clBlue;
    c.Pen.Width = 3;
    c.Pen.Style = psDash;
    arc1(*scale, c, 20, 20, 180, 180, 180, 100, 100, 20, ArcOpen); // upper right quarter
    c.Pen.Style = psSolid;
    arc1(*scale, c, 220, 20, 380, 180, 380, 100, 300, 180, ArcSector); // three quarters
    arc1(*scale, c, 420, 20, 580, 180, 420, 100, 580, 100, ArcBow);    // lower half
    ellipse1(*scale, c, 100, 220, 500, 380);
    EXPECT_TRUE(Filled(b.Image(), 300, 60));   // inside the sector
    EXPECT_FALSE(Filled(b.Image(), 340, 140)); // its missing quarter
    EXPECT_TRUE(Filled(b.Image(), 500, 140));  // inside the bow
    EXPECT_FALSE(Filled(b.Image(), 500, 60));
    Save(b, "ellipse_arcs.png");
}
