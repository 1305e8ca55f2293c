// The formula tip over a point: shown while the position button is down, and no wider than the
// largest drawing area however long the point's formula.
#include "graphwindow/tool_palette.h"
#include "tests/ui/graph_pointer_fixture.h"

#include <QLabel>
#include <QToolButton>

namespace {

using FormulaTip = GraphPointerTest;

TEST_F(FormulaTip, ATipIsNoWiderThanTheLargestDrawingArea) {
    form->Palette().sbShowPosition->setChecked(true);
    QString longSum = QStringLiteral("1");
    for (int i = 0; i < 3000; ++i) longSum += QStringLiteral("+0");
    const struct {
        const char* name;
        QString x;
        int widest;
    } cases[] = {{"short", QStringLiteral("1"), 200}, {"3000 terms", longSum, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point(1, pkPoint, c.x, QStringLiteral("2"));
        Redraw();
        Move(Pixel(1, 2));
        EXPECT_TRUE(form->Area().CoImage->isVisible());
        EXPECT_GT(form->Area().CoImage->width(), 10);
        EXPECT_LE(form->Area().CoImage->width(), c.widest);
        Move(Pixel(-4, -3));
        EXPECT_FALSE(form->Area().CoImage->isVisible());
    }
    EXPECT_EQ(form->Area().CoImage->pixmap().width(), 2500);
}

} // namespace
