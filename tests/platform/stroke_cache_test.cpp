// Long wide strokes are drawn from kept runs: the runs cover exactly the pixels the outline
// rasteriser gives, and a stroke that differs in any point, the pen or the clip is never
// served the runs of another.
#include "platform/stroke_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Each span is taken as the half-open range x0..x1-1 on row y. The pixels go into a set, so spans
// that overlap or repeat merge, and only the coverage is compared.
class PixelSet final : public SpanSink {
public:
    void Span(int y, int x0, int x1) override {
        for (int x = x0; x < x1; ++x) pixels.insert({x, y});
    }
    Pixels pixels;
};

// The reference: the pixels StrokePolyline gives when it rasterises the outline directly.
Pixels Fresh(const std::vector<QPointF>& pts, bool closed, const WidePenShape& pen,
             const TRect& clip) {
    PixelSet s;
    StrokePolyline(s, pts, closed, pen, clip);
    return s.pixels;
}

// Expands the cached runs the same half-open way, so its set compares directly with Fresh's.
Pixels Kept(const std::vector<QPointF>& pts, bool closed, const WidePenShape& pen,
            const TRect& clip) {
    Pixels p;
    const std::vector<StrokeRun>& runs = CachedStrokeRuns(pts, closed, pen, clip);
    for (const StrokeRun& r : runs)
        for (int x = r.x0; x < r.x1; ++x) p.insert({x, r.y});
    return p;
}

std::vector<QPointF> Wave(double phase, int n = 60) {
    std::vector<QPointF> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(4 + i * 1.5, 40 + 25 * std::sin(i * 0.2 + phase));
    return pts;
}

WidePenShape Pen(double width, WidePenShape::Cap cap, std::vector<double> dashes = {}) {
    WidePenShape p;
    p.width = width;
    p.cap = cap;
    p.dashes = std::move(dashes);
    return p;
}

} // namespace

TEST(StrokeCache, KeptRunsMatchTheOutlineAndNeverServeAnotherStroke) {
    const TRect whole{0, 0, 100, 80}, cut{10, 20, 70, 60};
    const std::vector<QPointF> wave = Wave(0);
    std::vector<QPointF> nudged = wave;
    // A half-pixel move of one interior point is the smallest change here that must still give a
    // stroke of its own.
    nudged[30].ry() += 0.5;
    struct Case {
        const char* name;
        std::vector<QPointF> pts;
        bool closed;
        WidePenShape pen;
        TRect clip;
    };
    // Each case differs from the first in one thing only; all are asked twice, in turn.
    const Case cases[] = {
        {"wave", wave, false, Pen(2, WidePenShape::Round), whole},
        {"one point moved", nudged, false, Pen(2, WidePenShape::Round), whole},
        {"closed", wave, true, Pen(2, WidePenShape::Round), whole},
        {"wider", wave, false, Pen(5, WidePenShape::Round), whole},
        {"flat caps", wave, false, Pen(2, WidePenShape::Flat), whole},
        {"dashed", wave, false, Pen(2, WidePenShape::Round, {3, 1}), whole},
        {"clipped", wave, false, Pen(2, WidePenShape::Round), cut},
        {"shifted", Wave(0.3), false, Pen(2, WidePenShape::Round), whole},
    };
    // In the second round every stroke has already been asked once, so kept runs may be served;
    // they must still equal the fresh pixels.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (round ? ", asked again" : ""));
            const Pixels fresh = Fresh(c.pts, c.closed, c.pen, c.clip);
            // Keeps two empty sets from passing as equal.
            EXPECT_FALSE(fresh.empty());
            EXPECT_EQ(Kept(c.pts, c.closed, c.pen, c.clip), fresh);
        }
}

TEST(StrokeCache, ManyStrokesPushOutTheOldestWithoutChangingAnyResult) {
    const TRect whole{0, 0, 100, 80};
    const WidePenShape pen = Pen(3, WidePenShape::Round);
    // Phases 0.01 apart make 300 distinct strokes, so the cache keeps taking new ones and pushes
    // out the oldest.
    for (int i = 0; i < 300; ++i) {
        const std::vector<QPointF> pts = Wave(i * 0.01);
        EXPECT_EQ(Kept(pts, false, pen, whole), Fresh(pts, false, pen, whole)) << i;
    }
    // Wave(0) was asked first, so it is the likeliest to be gone; asked again, it must come out
    // equal to the fresh pixels.
    const std::vector<QPointF> first = Wave(0);
    EXPECT_EQ(Kept(first, false, pen, whole), Fresh(first, false, pen, whole));
}
