// The drag commit: the accepted position written into the dragged object's formulas as number
// text, the moved names marked and the graph redrawn; the data-panel rows show the live text
// while the press lasts and are typeset again after it.
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/point_records.h"
#include "core/ui_scale.h"
#include "document/document_history.h"
#include "document/point_position.h"
#include "engine/compile_entry.h"
#include "engine/token_table.h"
#include "graphwindow/pick_drag_tool.h"
#include "platform/canvas.h"
#include "render/change_tracking.h"
#include "render/coordinate_text.h"
#include "render/point_drag.h"
#include "render/segment_list.h"
#include "render/set_scales.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Marks point n as changed under its one-character token code from PointTokenCodes.
void MarkPointChanged(int n) {
    MarkNamesChanged(std::u16string(1, PointTokenCodes[n]));
}

} // namespace

void TPickDragTool::TakeDragSnapshot() {
    // The first change of a drag keeps the document as it was before it, so that one undo
    // takes the whole drag back and nothing before it; PushUndo skips every later step.
    if (dragSnapshot || !GraphAreaForm().NowMouseDown) return;
    dragSnapshot = true;
    PushUndo();
}

// Writes the accepted position into the dragged object, and only in Ymode 1. A point (Sno 1..22)
// takes precedence over a circle or line (SCclNo 1..22). With neither, the segment segno moves by
// the pixel step since the last call; otherwise the graph is only redrawn. RevicePosX and
// REviceposY come from the snapping.
void TPickDragTool::DragCommit(int x, int y) {
    if (Ymode != 1) return;
    ScaleT& S = *MainScale;
    const int pointNo = Sno >= 1 && Sno <= 22 ? Sno : 0;
    const int circleNo = pointNo == 0 && SCclNo >= 1 && SCclNo <= 22 ? SCclNo : 0;
    const int n = pointNo ? pointNo : circleNo;
    if (n != 0) {
        TakeDragSnapshot();
        // The object is edited as a copy and stored back at the end. Kinds outside
        // pkPoint..pkVerticalLines are left as they are, but are still marked changed and redrawn.
        TPointFunction work = PntFunctions[n];
        if (work.kind >= pkPoint && work.kind <= pkVerticalLines) {
            // A point bound to a relation takes the snapped value straight into its computed
            // position and kind.
            if (pointNo && RevicePosX.effective &&
                CfnIndexOfLocusChar(QString(PointLetters[pointNo])) >= 1) {
                TPointValue& v = S.Pntvalue[pointNo];
                v.pxv = RevicePosX.value;
                v.Pyv = REviceposY.value;
                v.kind = work.kind;
            }
            if (pointNo) {
                if (AxisType != 0 && RevicePosX.effective) {
                    // Both coordinates take the decimals of the x axis.
                    if (Dragable(1, n)) SetNumberText(work.px, S.x, RevicePosX.value);
                    if (Dragable(2, n)) SetNumberText(work.Py, S.x, RevicePosX.Ivalue);
                } else {
                    // Without a snapped value, the last accepted pixel on each axis is converted
                    // back to world coordinates.
                    if (Dragable(1, n))
                        SetNumberText(work.px, S.x,
                                      RevicePosX.effective ? RevicePosX.value
                                                           : S.x.VtoW(LastEffectiveX));
                    if (Dragable(2, n))
                        SetNumberText(work.Py, S.y,
                                      REviceposY.effective ? REviceposY.value
                                                           : S.y.VtoW(LastEffectiveY));
                }
                // The coordinate texts are brought into step with the point's text, and pV is
                // compiled again under number n.
                SyncPointFunctionText(work, true);
                CompileFormulaText(work.pV, n);
            } else {
                Extended wx = S.x.VtoW(LastEffectiveX);
                Extended wy = S.y.VtoW(LastEffectiveY);
                if (AxisType != 0 && RevicePosX.effective) {
                    wx = RevicePosX.value;
                    wy = RevicePosX.Ivalue;
                } else {
                    if (RevicePosX.effective) wx = RevicePosX.value;
                    if (REviceposY.effective) wy = REviceposY.value;
                }
                const TPointValue& pv = S.Pntvalue[n];
                const Extended dx = wx - pv.pxv;
                const Extended dy = wy - pv.Pyv;
                switch (pv.kind) {
                case pkCircle:
                    work.Pr.TextType = FormatNumberText(S.x, -1, std::sqrt(dx * dx + dy * dy));
                    break;
                case pkHorizontalLines:
                    work.Pr.TextType =
                        FormatNumberText(Bshift.testFlag(Qt::ControlModifier) ? S.x : S.y, -1, dy);
                    break;
                case pkVerticalLines: work.Pr.TextType = FormatNumberText(S.x, -1, dx); break;
                default: break;
                }
                FormatPointText(work.Pr, 1);
            }
            PntFunctions[n] = work;
            const int list[] = {n};
            ShowDraggedPoints(list);
        }
        MarkPointChanged(n);
        MarkValuesChanged();
        DragCommitted = true;
        SetScales(S, LImage);
    } else if (segno >= 1 && segno <= Segments.lastSegmentNo()) {
        const Tsegment seg = Segments.SItem(segno);
        const int c = VertexCount(seg.vertex);
        // A segment without vertices returns here, before the pen reset and the clearing of the
        // revised positions below.
        if (c == 0) return;
        TakeDragSnapshot();
        // This is the pixel step since the last call, as a world distance. The y step is reversed
        // because screen rows grow downward, so segy 100 and y 90 move the vertices up by ten
        // pixels' worth.
        const Extended dxw = S.x.VtoWRE(x - segx);
        const Extended dyw = S.y.VtoWRE(segy - y);
        // Each vertex moves from its computed position, so a vertex listed twice moves once.
        const TPntValue before = S.Pntvalue;
        std::vector<int> moved;
        for (int i = 1; i <= c; ++i) {
            const int v = seg.vertex[i];
            if (v < 1 || v > 22) continue;
            TPointFunction work;
            SetPntfunction(v, ComplexValue(before[v].pxv + dxw, before[v].Pyv + dyw), work);
            PntFunctions[v] = work;
            MarkPointChanged(v);
            // moved lists each vertex once, for the rows shown below.
            if (std::find(moved.begin(), moved.end(), v) == moved.end()) moved.push_back(v);
        }
        MarkValuesChanged();
        DragCommitted = true;
        SetScales(S, LImage);
        // The next call measures its step from this position.
        segx = x;
        segy = y;
        // ShowDraggedPoints draws with the XOR pen; the pen goes back to copy mode below.
        SetXorPen(host.Screen());
        ShowDraggedPoints(moved);
    } else {
        SetScales(S, LImage);
    }
    TCanvas& c = host.Screen();
    c.Pen.Mode = pmCopy;
    c.Pen.Color = clBlack;
    host.ScreenChanged();
    // The revised positions are cleared so that a later commit without a new snap falls back to
    // LastEffectiveX and LastEffectiveY.
    RevicePosX.effective = false;
    REviceposY.effective = false;
}

// During a press, draws the point's live text into its data-panel row picture without typesetting.
// A point or circle shows its text, and lines show "y= " or "x= " with the coordinate; circles and
// lines then add ", r= " and the radius.
void TPickDragTool::showequationOnDragPoint(int Pno) {
    if (Pno < 1 || Pno > 22) return;
    TBitmap* image = panel.PntRowImage(Pno);
    if (!image || image->Empty()) return;
    const TPointFunction& p = PntFunctions[Pno];
    QString text;
    switch (p.kind) {
    case pkPoint:
    case pkCircle: text = p.pV.TextType; break;
    case pkHorizontalLines: text = QStringLiteral("y= ") + p.Py.TextType; break;
    case pkVerticalLines: text = QStringLiteral("x= ") + p.px.TextType; break;
    default: break;
    }
    if (p.kind >= pkCircle && p.kind <= pkVerticalLines)
        text += QStringLiteral(" ,r= ") + p.Pr.TextType;
    else
        text += QChar(' ');
    text += QString(12, QChar(' '));
    // The typeset picture may reach further than the plain text: nothing of it stays.
    image->Fill(clWhite);
    TCanvas& c = image->Canvas();
    c.Font.Name = QStringLiteral("Times New Roman");
    // The font height is 1.2 times the formula text height, rounded and negated: a formula height
    // of 15 gives -18.
    c.Font.Height = -static_cast<int>(std::nearbyint(FormulaTextHeight() * 1.2));
    c.Font.Color = clBlack;
    c.Brush.Style = bsSolid;
    c.Brush.Color = clWhite;
    // The text is centred vertically: a 30-pixel row with an 18-pixel text starts at row 6.
    c.TextOut(5, (image->Height() - c.TextHeight(text)) / 2, text);
    panel.PntRowImageChanged(Pno);
}

void TPickDragTool::ShowDraggedPoints(std::span<const int> list) {
    // A leading 0 in the list is dropped. While the press lasts, each row shows the plain live
    // text; after it, the panel typesets the row again. The range check here guards only the
    // typeset path, since showequationOnDragPoint checks its own.
    if (!list.empty() && list.front() == 0) list = list.subspan(1);
    for (const int n : list) {
        if (GraphAreaForm().NowMouseDown)
            showequationOnDragPoint(n);
        else if (n >= 1 && n <= 22)
            panel.ShowPntRowText(n);
    }
}
