// The formula tip over a point: shown while the position button is down, and no wider and no
// taller than the largest drawing area however long or deep the point's formula.
#include "graphwindow/tool_palette.h"
#include "tests/ui/graph_pointer_fixture.h"

#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

using FormulaTip = GraphPointerTest;

TEST_F(FormulaTip, ATipIsNoLargerThanTheLargestDrawingArea) {
    constexpr int kLargest = 2500;
    form->Palette().sbShowPosition->setChecked(true);
    QString longSum = QStringLiteral("1");
    for (int i = 0; i < 3000; ++i) longSum += QStringLiteral("+0");
    // In the tip a fraction inside a fraction is written on one line; a root inside a root
    // stands taller than the one inside it, so that 64 of them would make a picture of some
    // 3,800 pixels.
    const QString roots = QStringLiteral("sqrt(").repeated(64) + QStringLiteral("1") +
                          QStringLiteral(")").repeated(64);
    const struct {
        const char* name;
        QString x;
        int widest, tallest;
        bool capped; // the formula is larger than the largest tip
    } cases[] = {
        {"short", QStringLiteral("1"), 200, 200, false},
        {"3000 terms", longSum, kLargest, 200, true},
        {"roots 64 deep", roots, kLargest, kLargest, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point(1, pkPoint, c.x, QStringLiteral("2"));
        Redraw();
        Move(Pixel(1, 2));
        const QLabel& tip = *form->Area().CoImage;
        EXPECT_TRUE(tip.isVisible());
        EXPECT_GT(tip.width(), 10);
        EXPECT_LE(tip.width(), c.widest);
        EXPECT_LE(tip.height(), c.tallest);
        const QSize picture = tip.pixmap().size();
        EXPECT_EQ(std::max(picture.width(), picture.height()) == kLargest, c.capped)
            << picture.width() << " x " << picture.height();
        Move(Pixel(-4, -3));
        EXPECT_FALSE(tip.isVisible());
    }
}

} // namespace
