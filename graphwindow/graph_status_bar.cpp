/*
 * Composes the two texts of the status bar and handles clicks on it. The free functions build the
 * position text from the main scale and pick the right panel's hint from a TStatusHintState
 * snapshot, which TGraphStatusBar gets from its state callback on every StatusHintForMode call.
 * The view range comes from the graph window's area strings. shownViewRange remembers what
 * ShowViewRange last wrote, so ShowViewRangeWhenChanged rewrites the panel only when the range
 * differs.
 */
#include "graphwindow/graph_status_bar.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/point_records.h"
#include "core/graph_window_services.h"
#include "core/ui_scale.h"
#include "render/coordinate_text.h"

#include <QLabel>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

QString StatusPositionText(int x, int y) {
    const QString pos = QStringLiteral("(") + PixelNumberText(x, MainScale->x, 0) +
                        ListSeparatorChar() + PixelNumberText(y, MainScale->y, 0) +
                        QStringLiteral(")");
    // The bracketed pair is cut to 26 characters, which can drop its tail, the closing bracket
    // included; the leading space is added after the cut.
    return QStringLiteral(" ") + pos.left(26);
}

QString StatusHintText(const TStatusHintState& s, const QString& viewRange) {
    // A figure drag overrides every mode. Point kinds from pkPolarCurve to pkPointSequence get the
    // hint without the Alt+drag choice.
    if (s.figureDrag)
        return s.pointKind >= pkPolarCurve && s.pointKind <= pkPointSequence
                   ? QStringLiteral("移動：drag   頂点固定：Ctrl+drag")
                   : QStringLiteral("移動：drag   格子点固定：Ctrl+drag   曲線上：Alt+drag");
    if (s.mode != TGraphMode::Zoom) return viewRange;
    // zoomType 1, 2 and 3 share one hint, and 4 has its own; any other value clears the panel.
    switch (s.zoomType) {
    case 0: return QStringLiteral("拡大：drag  移動：Shift+drag　縮小：端からdrag");
    case 1:
    case 2:
    case 3: return QStringLiteral("縮小：drag　移動：Shift+drag　拡大：内部でdrag");
    case 4: return QStringLiteral("移動：drag");
    default: return QString();
    }
}

QString TGraphStatusBar::ViewRangeText() {
    const GraphWindowServices& g = GraphAreaForm();
    return g.AreaStringX + QStringLiteral(" ") + ListSeparatorChar() + QStringLiteral(" ") +
           g.AreaStringY;
}

// Example: a graph at y 100 with height 600 and a 20-pixel bar gives barTop 680. A panel at y 150
// that is 600 high ends at 750, so it is trimmed to 680 - 150 - frame. A panel ending exactly at
// 680 is not below barTop, so it still gets a value, and that value leaves its end where it was.
std::optional<int> PanelHeightAboveStatusBar(const QRect& graph, int barHeight, const QRect& panel,
                                             int frame) {
    const int barTop = graph.y() + graph.height() - barHeight;
    if (panel.y() + panel.height() < barTop) return std::nullopt;
    return barTop - panel.y() - frame;
}

TGraphStatusBar::TGraphStatusBar(QWidget* parent, std::function<TStatusHintState()> state)
    : state(std::move(state)) {
    SBar = new QStatusBar(parent);
    SBar->setSizeGripEnabled(false);
    SBarPanel0 = new QLabel(SBar);
    SBarPanel1 = new QLabel(SBar);
    SBar->addWidget(SBarPanel0);
    SBar->addWidget(SBarPanel1);
}

QString TGraphStatusBar::PositionText() const {
    return SBarPanel0->text();
}

QString TGraphStatusBar::HintText() const {
    return SBarPanel1->text();
}

void TGraphStatusBar::SetHint(const QString& hint) {
    SBarPanel1->setText(hint);
}

void TGraphStatusBar::ScaleToUI() {
    SBar->setFixedHeight(Scaled(20));
    QFont barFont = SBar->font();
    // The font's pixel size is 70% of the bar height, rounded and at least 1; for example, a
    // height of 20 gives 14 px. The height is read after setFixedHeight, so that call must come
    // first.
    barFont.setPixelSize(std::max(1, static_cast<int>(std::nearbyint(SBar->height() * 0.7))));
    SBar->setFont(barFont);
    SBarPanel0->setFixedWidth(Scaled(150));
    SBarPanel1->setFixedWidth(Scaled(300));
}

void TGraphStatusBar::StatusHintForMode(int x, int y) {
    SBarPanel0->setText(StatusPositionText(x, y));
    SBarPanel1->setText(StatusHintText(state(), ViewRangeText()));
}

void TGraphStatusBar::ShowViewRange() {
    shownViewRange = ViewRangeText();
    SBarPanel1->setText(shownViewRange);
}

void TGraphStatusBar::ShowViewRangeWhenChanged() {
    if (ViewRangeText() != shownViewRange) ShowViewRange();
}

void TGraphStatusBar::SBarClick(QWidget* panel, const QRect& graph) {
    if (!panel) return;
    const QRect outer = panel->frameGeometry();
    // frame is the outer height minus the inner height. resize takes the inner size, so the
    // resized outer frame ends exactly at barTop.
    if (const std::optional<int> h = PanelHeightAboveStatusBar(
            graph, SBar->height(), outer, outer.height() - panel->height()))
        panel->resize(panel->width(), *h);
}
