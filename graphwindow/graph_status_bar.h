// The status bar under the drawing area: the pointer's world position in the left panel, and in
// the right one the hint of the gesture under way, the zoom tool's hint or the view range.
#pragma once

#include "graphwindow/graph_modes.h"

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QStatusBar;
class QWidget;

// What the right panel's hint depends on besides the view range.
struct TStatusHintState {
    TGraphMode mode = TGraphMode::Normal;
    bool figureDrag = false; // a press holds a point or figure of the pick tool (Ymode 1)
    int pointKind = 0;       // the kind of the held point slot; 0 for none
    int zoomType = 0;        // the zoom tool's gesture
};

// The left panel's text for pixel (x, y) of the view.
QString StatusPositionText(int x, int y);
// The right panel's text: the drag hint, the zoom tool's hint, else the view range.
QString StatusHintText(const TStatusHintState& s, const QString& viewRange);
// The height the data panel (outer frame `panel`, `frame` its non-client height) is trimmed to
// so that it ends above the status bar of the graph window (outer frame `graph`); none when it
// ends above the bar already.
std::optional<int> PanelHeightAboveStatusBar(const QRect& graph, int barHeight, const QRect& panel,
                                             int frame);

class TGraphStatusBar {
public:
    // The bar and its two panels, children of `parent`; `state` tells the hint's inputs.
    TGraphStatusBar(QWidget* parent, std::function<TStatusHintState()> state);

    QStatusBar* Bar() const { return SBar; }
    QString PositionText() const;
    QString HintText() const;
    void SetHint(const QString& hint);
    // Fixes the bar's height, font and panel widths at the UI scale.
    void ScaleToUI();

    void StatusHintForMode(int x, int y);
    // The view range as the last redraw wrote it.
    static QString ViewRangeText();
    void ShowViewRange();
    // A committed zoom, pan or view undo shows its range at once, not at the next move.
    void ShowViewRangeWhenChanged();
    // A click on the bar trims the data panel (null when none) to end above it.
    void SBarClick(QWidget* panel, const QRect& graph);

private:
    std::function<TStatusHintState()> state;
    QStatusBar* SBar = nullptr;
    QLabel* SBarPanel0 = nullptr; // pointer position
    QLabel* SBarPanel1 = nullptr; // hint or view range
    QString shownViewRange;       // the range text the bar showed last
};
