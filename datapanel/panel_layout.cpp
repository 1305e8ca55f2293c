#include "datapanel/panel_layout.h"

#include "core/ui_scale.h"
#include "core/window_offsets.h"

#include <algorithm>
#include <cstdlib>

void SetPanelRowHeights() {
    PanelRowHeight = 3 * Scaled(FormulaTextSize());
    PanelRowHeightPlain = 3 * FormulaTextSize();
    PanelRowHeightBase = 3 * FormulaSizeBase;
    PanelRowHeightScaled = 3 * Scaled(FormulaSizeBase);
}

int RowTop(int s) { return Scaled(28) + PanelRowHeight * (s - 1); }
int PntRowTop(int s) { return Scaled(25) + PanelRowHeight * (s - 1); }
int SegRowTop(int s) { return Scaled(23) * s + 4; }
int PrmRowTop(int s, int prmHeight) { return Scaled(26) + prmHeight * (s - 1); }

int PanelHeightFor(int n) {
    // With no rows the head alone: RowTop(0) + PanelRowHeight is RowTop(1) = Scaled(28).
    return Scaled(7) + RowTop(n) + PanelRowHeight;
}

int PntPanelHeight(int n) {
    return PntRowTop(n) + PanelRowHeight + 4 + (n == 0 ? Scaled(3) : 0);
}

int SegPanelHeight(int n) { return Scaled(23) + SegRowTop(n) + 4; }

int PrmPanelHeight(int n, int prmHeight, int bottomStripHeight) {
    return Scaled(30) + prmHeight * n + bottomStripHeight;
}

TStartViewSize StartViewSize(int clientHeight, int statusBarHeight, int storedVHigh) {
    constexpr int MaxStartSize = 1600;
    TStartViewSize v;
    // Never below a pixel: every mapping divides by the size.
    v.Default = std::clamp(clientHeight - statusBarHeight - 8, 1, MaxStartSize);
    v.Configured = storedVHigh > 0 ? std::min(storedVHigh, MaxStartSize) : v.Default;
    return v;
}

std::vector<int> PanelStackOrder(const BoundedArray<std::int32_t, 1, KindPanels>& keys,
                                 const BoundedArray<bool, 1, KindPanels>& visible) {
    std::vector<int> order;
    for (int i = 1; i <= KindPanels; ++i)
        if (visible[i]) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[a] < keys[b]; });
    return order;
}

int DroppedPanelKey(int targetTop, int targetHeight, bool targetBelow) {
    // One pixel inside the target's span, so that no tie with a neighbour decides.
    return targetBelow ? targetTop + targetHeight - 1 : targetTop - 1;
}

TWindowPlacement PlaceBesideGraph(TWindowPlacement w, const TMonitorArea& m, bool panelMoved,
                                  bool firstDrawPending) {
    QRect& g = w.graph;
    QRect& p = w.panel;
    const int graphRight = g.left() + g.width();
    if (panelMoved) {
        const int dx = p.left() - graphRight;
        const int dy = p.top() - g.top();
        if (g.left() < p.left()) {
            w.graphIsLeft = true;
            w.panelOffset.setX(dx <= 0 ? dx : 0);
            p.moveLeft(graphRight + w.panelOffset.x());
        }
        if (std::abs(dy) < Scaled(100)) {
            w.panelOffset.setY(0);
            p.moveTop(g.top());
        } else {
            w.panelOffset.setY(dy);
        }
    } else {
        p.moveLeft(w.graphIsLeft ? graphRight + w.panelOffset.x()
                                 : g.left() - p.width() + w.panelOffset.x());
        p.moveTop(g.top() + w.panelOffset.y());
    }

    const int monitorBottom = m.monitor.top() + m.monitor.height();
    if (g.top() + g.height() > monitorBottom + m.taskbarHeight) {
        g.moveTop(monitorBottom - g.height() - m.taskbarHeight);
        p.moveTop(g.top());
        w.panelOffset.setY(0);
    }
    if (g.top() < m.monitor.top()) g.moveTop(m.monitor.top());
    if (p.top() < m.monitor.top()) p.moveTop(m.monitor.top());
    const int workRight = m.workArea.left() + m.workArea.width();
    if (p.left() + p.width() > workRight) p.moveLeft(workRight - p.width());
    // Nor may the panel pass the work area's left, where a graph window near that edge or
    // maximised would push it; it stays on the side it was put.
    const bool graphLeftOfPanel = g.left() < p.left();
    const bool pulledRight = p.left() < m.workArea.left();
    if (pulledRight) p.moveLeft(m.workArea.left());

    if (!firstDrawPending) w.graphIsLeft = graphLeftOfPanel;
    // At the work area's right edge, or kept from passing its left edge, the panel lies over the
    // graph window: below its caption, tabs and tool bar, down to the work area's bottom, and
    // beside it again once the graph window leaves the edge.
    const int workBottom = m.workArea.top() + m.workArea.height();
    const bool overGraph = w.graphIsLeft ? workRight - 1 <= p.left() + p.width() : pulledRight;
    if (overGraph) {
        w.panelOffset.setX(0);
        p.moveTop(g.top() + (g.height() - w.graphClientHeight) + w.graphPaletteHeight);
        p.setBottom(workBottom - 1);
    } else {
        w.panelOffset.setX(w.graphIsLeft ? p.left() - g.left() - g.width()
                                         : p.left() - g.left() + p.width());
        // Passing the work area's bottom, as after lying over a maximised graph window, it is
        // as high as the graph window again, and lifted when even that passes.
        if (p.top() + p.height() > workBottom) {
            p.setHeight(std::min({p.height(), g.height(), m.workArea.height()}));
            if (p.top() + p.height() > workBottom) p.moveTop(workBottom - p.height());
        }
    }
    return w;
}

bool TMaximisedWatch::PlacedByWindowManager(bool isMaximised, const QRect& client) {
    if (isMaximised) {
        maximised = client;
        return true;
    }
    if (maximised && client != normal &&
        (maximised->topLeft() == client.topLeft() || maximised->size() == client.size()))
        return true;
    maximised.reset();
    normal = client;
    return false;
}

TWindowPlacement PlaceCentred(TWindowPlacement w, const TMonitorArea& m) {
    const QRect& work = m.workArea;
    const int half = (work.width() - w.graph.width() - w.panel.width()) / 2;
    QRect& first = w.graphIsLeft ? w.graph : w.panel;
    QRect& second = w.graphIsLeft ? w.panel : w.graph;
    first.moveLeft(work.left() + half);
    second.moveLeft(first.left() + first.width());
    w.graph.moveTop(work.top() + std::max(0, (work.height() - w.graph.height()) / 2));
    w.panel.moveTop(w.graph.top());
    w.panel.setHeight(w.graph.height());
    w.panelOffset = QPoint();
    return w;
}

std::optional<TWindowPlacement> PlaceAsStored(TWindowPlacement w, const TMonitorArea& m,
                                              const TWindowsPlace& place) {
    if (!place.Stored()) return std::nullopt;
    // In 64 bits: a damaged file may hold places at the ends of the int range.
    const QRect& work = m.workArea;
    const auto inside = [&work](qint64 left, qint64 top, qint64 width, qint64 height) {
        return left >= work.left() && top >= work.top() &&
               left + width <= qint64(work.left()) + work.width() &&
               top + height <= qint64(work.top()) + work.height();
    };
    const qint64 left = place.GraphLeft, top = place.GraphTop;
    const qint64 panelLeft = left + place.PanelFromGraph;
    if (!inside(left, top, w.graph.width(), w.graph.height()) ||
        !inside(panelLeft, top, w.panel.width(), w.graph.height()))
        return std::nullopt;
    // Side by side at one top, the two frames overlap when either starts before the other ends.
    // An outer width counts a pixel beyond the frame, which a window beside it may stand on.
    if (panelLeft < left + w.graph.width() - 1 && left < panelLeft + w.panel.width() - 1)
        return std::nullopt;
    w.graph.moveTopLeft(QPoint(int(left), int(top)));
    w.panel.moveTopLeft(QPoint(int(panelLeft), int(top)));
    w.panel.setHeight(w.graph.height());
    w.graphIsLeft = place.PanelFromGraph > 0;
    w.panelOffset = QPoint(w.graphIsLeft ? w.panel.left() - w.graph.left() - w.graph.width()
                                         : w.panel.left() - w.graph.left() + w.panel.width(),
                           0);
    return w;
}

TWindowPlacement PlaceInitially(TWindowPlacement w, const QRect& monitor) {
    const int total = std::min(w.graph.width() + w.panel.width(), monitor.width());
    const int left = monitor.left() + std::max(0, (monitor.width() - total) / 3);
    w.graph.moveTop(monitor.top());
    w.panel.moveTop(monitor.top());
    QRect& first = w.graphIsLeft ? w.graph : w.panel;
    QRect& second = w.graphIsLeft ? w.panel : w.graph;
    first.moveLeft(left);
    second.moveLeft(left + first.width());
    w.panel.setHeight(w.graph.height());
    return w;
}
