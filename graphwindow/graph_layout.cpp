/*
 * Size and position arithmetic with no widget access: callers pass in rectangles and metrics and
 * apply the results themselves.
 */
#include "graphwindow/graph_layout.h"

#include <algorithm>

QSize ViewSizeForClient(int clientWidth, int clientHeight) {
    // A 900 by 700 client gives 892 by 692, and a 100-wide client clamps up to 150.
    return QSize(std::clamp(clientWidth - 2 * GraphBorderWidth, MinViewSize, MaxViewWidth),
                 std::clamp(clientHeight - 2 * GraphBorderWidth, MinViewSize, MaxViewHeight));
}

QSize ClientForBox(QSize box, bool withPaletteAndBar, int paletteHeight, int statusBarHeight) {
    // The frame adds 7, so a 300 by 200 box needs a 307 by 207 client before the palette and bar.
    const int frame = 2 * GraphBorderWidth - 1;
    int h = box.height() + frame;
    if (withPaletteAndBar) h += paletteHeight + statusBarHeight;
    return QSize(box.width() + frame, h);
}

TRange RangeAboutCentre(Extended low, Extended high, Extended ratio) {
    const Extended c = (low + high) / 2;
    // Low 0, high 10 and ratio 2 give c 5 and d 10, so the range becomes -5 to 15.
    const Extended d = (high - c) * ratio;
    return {c - d, c + d};
}

QPoint DialogBesideArea(const QRect& dialog, const QRect& graph,
                        const std::optional<QRect>& dataPanel, const QRect& desktop,
                        const DialogPlacementMetrics& m) {
    int left = dialog.left();
    int top = dialog.top();
    if (top < -100 || left < -100) {
        left = graph.left() + m.startX;
        top = graph.top() + m.startY;
    }
    top = std::max(top, desktop.top());
    left = std::max(left, graph.left() - dialog.width());
    int rightmost = graph.left() + graph.width();
    if (dataPanel) rightmost = std::max(rightmost, dataPanel->left() + dataPanel->width());
    left = std::min(left, rightmost);
    // The clamps run in order, so this last desktop check can override the graph-left bound.
    if (left < desktop.left() - m.leftSlack) left = desktop.left();
    return QPoint(left, top);
}
