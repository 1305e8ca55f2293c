// Every way of drawing a relation at view sizes beyond the program's own limits: a view wider
// and taller than the largest the program makes, and a view of one pixel. The drawers work
// within what their inputs hold and never fail.
#include "render/relation_drawing.h"
#include "tests/render/relation_fixture.h"
#include "tests/support/test_time_bound.h"

namespace {

struct Case {
    const char* text;
    bool autocalc;       // allows the conic method
    std::uint8_t hatch;  // 0: no region pass
    std::uint8_t border; // 3..5 with several conditions: the boundary pass
};

// The general scan, the conic method, the solved-for-y method, a region with its hatch and the
// boundary pass of two conditions.
const Case Cases[] = {
    {"x^2+y^2=4", false, 0, 0},    {"x^2+y^2=4", true, 0, 0}, {"y=x^2/4", false, 0, 0},
    {"sin(x*y)>0.2", false, 3, 1}, {"y>x^2-3", false, 5, 0},  {"x^2+y^2<9 and y>x", false, 3, 4},
};

int InkPixels(const TBitmap& b) {
    const QImage image = b.Image().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

} // namespace

using RelationViewSizes = RelationTest;

TEST_F(RelationViewSizes, EveryMethodDrawsAtAnySize) {
    TestTimeBound::Allow(std::chrono::seconds(600)); // every method on the largest screens
    struct Size {
        int w, h;
    } sizes[] = {{2560, 1600}, {1, 1}};
    for (int scanWidth : {1, 4})
        for (const Size& size : sizes) {
            ScanWidth = static_cast<std::uint8_t>(scanWidth);
            View(size.w - 1, size.h - 1, -8, 8, -5, 5);
            for (const Case& c : Cases) {
                TEquationFunction E = Relation(c.text, 0xA03000);
                E.Autocalc = c.autocalc;
                E.HptnNo = c.hatch;
                E.BdrNo = c.border;
                TBitmap b;
                b.SetSize(size.w, size.h);
                b.Fill(clWhite);
                TNullCanvas a;
                Tcfnimage image;
                const auto where = testing::Message() << c.text << " at " << size.w << " x "
                                                      << size.h << ", scan width " << scanWidth;
                EXPECT_NO_THROW(
                    DrawCfnGraphsubPlus(*MainScale, b.Canvas(), a, image, E, false, false, false))
                    << where;
                // The large view shows every relation near its middle.
                if (size.w > 1) {
                    EXPECT_GT(InkPixels(b), 100) << where;
                }
            }
        }
}
