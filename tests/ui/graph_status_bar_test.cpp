#include "core/point_records.h"
#include "graphwindow/graph_status_bar.h"

#include <gtest/gtest.h>

namespace {

const QString kRange = QStringLiteral("-5 ~ 5 , -5 ~ 5");
const QString kZoomIn = QStringLiteral("拡大：drag  移動：Shift+drag　縮小：端からdrag");
const QString kZoomOut = QStringLiteral("縮小：drag　移動：Shift+drag　拡大：内部でdrag");
const QString kCurveDrag = QStringLiteral("移動：drag   頂点固定：Ctrl+drag");
const QString kFigureDrag = QStringLiteral("移動：drag   格子点固定：Ctrl+drag   曲線上：Alt+drag");

// The right panel: a held point or figure names its drag keys (curves and sequences have no
// curve-following Alt drag), the zoom tool names its gesture, anything else shows the range.
TEST(GraphStatusBar, HintText) {
    const struct {
        const char* what;
        TStatusHintState state;
        QString hint;
    } cases[] = {
        {"normal mode", {TGraphMode::Normal, false, 0, 0}, kRange},
        {"plot mode", {TGraphMode::Plot, false, 0, 3}, kRange},
        {"figure drag, vertical line", {TGraphMode::Normal, true, pkVerticalLines, 0}, kFigureDrag},
        {"figure drag, polar curve", {TGraphMode::Normal, true, pkPolarCurve, 0}, kCurveDrag},
        {"figure drag, point sequence", {TGraphMode::Normal, true, pkPointSequence, 0}, kCurveDrag},
        {"figure drag, equation", {TGraphMode::Normal, true, pkEquation, 0}, kFigureDrag},
        {"figure drag, no slot", {TGraphMode::PickFigure, true, 0, 0}, kFigureDrag},
        {"drag wins over the zoom tool", {TGraphMode::Zoom, true, pkPoint, 4}, kFigureDrag},
        {"zoom in", {TGraphMode::Zoom, false, 0, 0}, kZoomIn},
        {"zoom out, first corner", {TGraphMode::Zoom, false, 0, 1}, kZoomOut},
        {"zoom out, last corner", {TGraphMode::Zoom, false, 0, 3}, kZoomOut},
        {"pan", {TGraphMode::Zoom, false, 0, 4}, QStringLiteral("移動：drag")},
        {"past the gestures", {TGraphMode::Zoom, false, 0, 5}, QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(StatusHintText(c.state, kRange), c.hint) << c.what;
}

// A click on the status bar trims a data panel that reaches down to the bar or below it.
TEST(GraphStatusBar, PanelHeightAboveTheBar) {
    const QRect graph(0, 0, 600, 500); // bar top at 480
    const int bar = 20;
    const int frame = 30;
    const struct {
        int top, height;
        std::optional<int> trimmed;
    } cases[] = {
        {10, 469, std::nullopt}, // bottom one above the bar's top
        {10, 470, 440},          // bottom at the bar's top
        {10, 700, 440},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelHeightAboveStatusBar(graph, bar, QRect(700, c.top, 200, c.height), frame),
                  c.trimmed)
            << c.top << "+" << c.height;
}

} // namespace
