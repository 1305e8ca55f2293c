/*
 * Turns the drawing area's mouse events into hover picks, drags and click-plotting. MouseDown,
 * MouseMove and MouseUp convert Qt events into pixel calls on GImageMouseDown, GImageMouseMove and
 * GImageMouseUp. Without a press, Hover records in Ymode, Sno, SCclNo and segno what a press would
 * drag. During a drag each move is revised, then committed through DragCommit, and
 * LastEffectiveX/Y holds the fallback for a refused or stopped revision. Each XOR mark records
 * what it drew and where, so drawing it again erases it, and FinishDrag ends every drag, whether
 * from a release, a second button or Cancel.
 */
#include "graphwindow/pick_drag_tool.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "core/object_lookup.h"
#include "core/point_records.h"
#include "core/ui_scale.h"
#include "engine/compile_entry.h"
#include "engine/eval_stop.h"
#include "engine/evaluator.h"
#include "graphwindow/drag_snap.h"
#include "platform/canvas.h"
#include "platform/input_state.h"
#include "render/coordinate_text.h"
#include "render/curve_hit.h"
#include "render/ellipses.h"
#include "render/hover_marks.h"
#include "render/interval_hit.h"
#include "render/locus_hit.h"
#include "render/point_drag.h"
#include "render/point_hit.h"
#include "render/segment_list.h"
#include "render/value_lines.h"
#include "script/change_scripts.h"

#include <QMouseEvent>

#include <vector>

namespace {

// Every XOR mark uses this one colour, so drawing a mark a second time with it gives the pixels
// back.
constexpr TColor FeedbackColor = 0x55AAAA;

} // namespace

// The brush is set as well as the pen, so filled point symbols toggle like lines.
void SetXorPen(TCanvas& c) {
    c.Pen.Mode = pmXor;
    c.Pen.Color = FeedbackColor;
    c.Pen.Style = psSolid;
    c.Brush.Color = FeedbackColor;
    c.Brush.Style = bsSolid;
}

// The observer keeps lastpoint1 on the slot the document stored last, which nextpoint searches
// from. It captures this and is owned by the tool, so it dies with it.
TPickDragTool::TPickDragTool(TPickDragHost host, DialogLink& dialogs, DataPanelLink& panel)
    : host(std::move(host)),
      pointStored(std::make_unique<TDocumentObserver>([this](const TDocumentNotice& n) {
          if (n.change == TDocumentChange::PointStored) lastpoint1 = n.index;
      })),
      dialogs(dialogs), panel(panel) {}

TPickDragTool::~TPickDragTool() = default;

void TPickDragTool::MouseDown(const QMouseEvent& m) {
    const QPoint p = m.position().toPoint();
    // Only a left press records pressInside. MouseUp needs both the press and the release inside
    // before it treats them as a click.
    if (m.button() == Qt::LeftButton) pressInside = host.Inside(p);
    GImageMouseDown(m.button(), m.modifiers(), p.x(), p.y());
}

void TPickDragTool::MouseMove(const QMouseEvent& m) {
    // The hit tests of a move compute the curves near the pointer, which can take minutes: a
    // tap of Esc or F1 or a window closing stops them as it stops a drawing.
    const AbortKeyWatch abortKeys;
    const QPoint p = m.position().toPoint();
    // A right drag pans without a menu at its end.
    if (host.Mode() == TGraphMode::Normal) host.SetPopupOn(!m.buttons().testFlag(Qt::RightButton));
    GImageMouseMove(m.modifiers(), p.x(), p.y());
}

void TPickDragTool::MouseUp(const QMouseEvent& m) {
    const QPoint p = m.position().toPoint();
    // The click, unless the locked modes bind it in place of the release.
    if (!host.ClickBound() && m.button() == Qt::LeftButton && pressInside && host.Inside(p))
        GPaintClick(p, m.modifiers());
    GImageMouseUp(m.button(), m.modifiers(), p.x(), p.y());
}

void TPickDragTool::GImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x,
                                    int y) {
    GraphWindowServices& g = GraphAreaForm();
    const TGraphMode mode = host.Mode();
    // In a locked mode a right press only returns to the normal mode.
    if (Button == Qt::RightButton && IsLockedMode(mode)) {
        // SetMode cancels the figure dialog; this right click opens no menu.
        dialogs.CancelPointDialog();
        host.SetMode(TGraphMode::Normal);
        host.SetPopupOn(false);
        return;
    }
    DragSnapped = false;
    // NowMouseDown lives in the shared window services, so a press while it is set is a second
    // button during a drag.
    if (g.NowMouseDown) {
        // A second button ends the drag at the last accepted position.
        g.NowMouseDown = false;
        pressed = false;
        FinishDrag(LastEffectiveX, LastEffectiveY);
        return;
    }
    // These presses go to the zoom tool ahead of every mode check below.
    if (Button == Qt::RightButton || Button == Qt::MiddleButton ||
        (Button == Qt::LeftButton && Shift.testFlag(Qt::ShiftModifier))) {
        host.HandToZoom(Button, Shift, x, y);
        return;
    }
    if (Button != Qt::LeftButton) return;
    // With the point dialog open, in plot mode, or with the segment dialog present, a left press
    // starts no drag; those cases plot by click instead.
    if (dialogs.PointDialogOpen() || mode == TGraphMode::Plot || host.SegmentDialogExists()) return;
    // A release forgets the pick: a press with no move since picks what lies under it, its hit
    // tests stopped by Esc or F1 as a move's are.
    if (!IsLockedMode(mode) && Ymode == 0) {
        const AbortKeyWatch abortKeys;
        Hover(x, y);
    }
    // When IsFigureMode holds and neither a point nor a connected figure lies under the press, no
    // drag starts.
    if (IsFigureMode(mode) && Sno <= 0 && segno <= 0) return;
    g.NowMouseDown = true;
    pressed = true;
    g.DragFirst = true;
    DragCommitted = false;
    dragSnapshot = false;
    // Start and end both begin at the press, so the first move is measured from here.
    startposx = endposX = x;
    startposy = endposY = y;
    if (Ymode == 3 || Ymode == 4) {
        ShowIntervalMarker();
    } else if (Ymode == 1) {
        LastEffectiveX = segx = x;
        LastEffectiveY = segy = y;
        SetXorPen(host.Screen());
        host.Screen().Pen.Width = ScaledPenWidth(1, 6);
        ShowDragFeedback(Sno, SCclNo);
        feedbackOn = true;
        feedbackPno = Sno;
        feedbackCno = SCclNo;
    } else {
        SetXorPen(host.Screen());
    }
    host.ScreenChanged();
}

void TPickDragTool::GImageMouseMove(Qt::KeyboardModifiers Shift, int x, int y) {
    ScaleT& S = *MainScale;
    host.StatusHint(x, y);
    // These world coordinates are the starting values that OnpointNo2 may snap to a point.
    const Extended wx = S.x.VtoW(x);
    const Extended wy = S.y.VtoW(y);
    if (IsLockedMode(host.Mode())) {
        host.SetCursor(crPlaceCross);
        // The old marker is erased before setXpos draws the new one, so only one is ever on the
        // screen.
        HideMarker();
        lastpointpos = QPoint(x, y);
        Sno = -1;
        // With curves or the scale shown, or Alt or Ctrl held, the marker is revised like a drag
        // position that belongs to no point. Otherwise it snaps to the point under the pointer.
        if (S.curveon || S.ScaleOn || Shift.testFlag(Qt::AltModifier) ||
            Shift.testFlag(Qt::ControlModifier)) {
            int px = x, py = y;
            ReviseDragPos(px, py, Shift, Placing());
            lastpointpos = QPoint(px, py);
        } else {
            Extended rx = wx, ry = wy;
            int n = OnpointNo2(S, x, y, rx, ry, true);
            // The slot the point dialog is editing is not offered. Sno becomes -1, and the marker
            // stays at the raw pointer set above.
            if (n >= 1 && n <= 22 && dialogs.PointDialogOpen() && n == dialogs.PointDialogSlot())
                n = -1;
            else
                lastpointpos = QPoint(S.x.WtoV(rx), S.y.WtoV(ry));
            Sno = n;
        }
        setXpos();
        host.ScreenChanged();
        return;
    }
    DragSnapped = false;
    GraphWindowServices& g = GraphAreaForm();
    if (!g.NowMouseDown) {
        Hover(x, y);
        return;
    }
    // A move that returns the position last seen changes nothing.
    if (x == endposX && y == endposY) return;
    if (Ymode == 3 || Ymode == 4) HideIntervalMarker();
    if (Ymode == 1 && Sno >= 1 && Sno <= 22) {
        const std::uint8_t kind = S.Pntvalue[Sno].kind;
        if (kind == pkHorizontalLines || kind == pkVerticalLines) {
            ReviseDragged(x, y, Shift);
        } else if (kind == pkPoint || kind == pkCircle) {
            if (Dragable(4, Sno)) {
                // Along its curve: the parameter follows the pointer, the position stays.
                TakeDragSnapshot();
                Extended nx = x, ny = y;
                SetPostoParam(S, Sno, nx, ny);
            } else {
                // Only a revision that succeeded, with the drag still on, is constrained further,
                // and only for a point that cannot move on both axes.
                if (ReviseDragged(x, y, Shift) && g.NowMouseDown &&
                    (!Dragable(1, Sno) || !Dragable(2, Sno)))
                    ConstrainOneAxis(x, y);
            }
        }
    } else if (Ymode == 1 && SCclNo >= 1 && SCclNo <= 22 && Dragable(5, SCclNo)) {
        ReviseDragged(x, y, Shift);
    }
    // Esc or a focus loss that came in while the revision computed has ended the drag.
    if (!g.NowMouseDown) return;
    LastEffectiveX = x;
    LastEffectiveY = y;
    // A commit happens only when the position differs from the last committed one. startposx and
    // startposy then follow it, and DragFirst drops after the first commit.
    if (x != startposx || y != startposy) {
        DragCommit(x, y);
        startposx = x;
        startposy = y;
        g.DragFirst = false;
    }
    endposX = x;
    endposY = y;
    // The interval line was hidden at its old endposX before endposX changed, so it is redrawn at
    // the new place without leaving a trace.
    if (Ymode == 3 || Ymode == 4) ShowIntervalMarker();
    host.ScreenChanged();
}

void TPickDragTool::Hover(int x, int y) {
    ScaleT& S = *MainScale;
    host.Hover(y);
    // The pick order is interval end first, then point, then circle or line, then connected
    // figure. For example, a pointer on both a point and a circle picks the point, and SCclNo
    // stays 0.
    Ymode = 0;
    if (const int end =
            OnIntervalEnd(S, x, dialogs.IntervalStartDraggable(), dialogs.IntervalEndDraggable())) {
        Ymode = end;
        host.SetCursor(crSizeWE);
        return;
    }
    Extended rx = S.x.VtoW(x), ry = S.y.VtoW(y);
    Sno = OnpointNo2(S, x, y, rx, ry, false);
    SCclNo = 0;
    segno = 0;
    // A point that none of the kinds 1, 2 and 4 lets move is not picked, so the circle and segment
    // tests below still run.
    if (!Dragable(1, Sno) && !Dragable(2, Sno) && !Dragable(4, Sno)) Sno = 0;
    if (Sno == 0) {
        SCclNo = OnCircleNo(S, x, y, rx, ry, 0, -1);
        if (!Dragable(5, SCclNo)) SCclNo = 0;
    }
    if (Sno == 0 && SCclNo == 0) {
        segno = Segments.ExistOnDragNo(S, x, y);
        if (!Segments.Dragable(segno)) segno = 0;
    }
    const bool over = Sno != 0 || SCclNo != 0 || segno != 0;
    if (over) Ymode = 1;
    host.SetCursor(over ? crPickUp : crCross);
    host.Tip(x, y);
}

// Example with x fixed: a pointer at pixel row 100 gives w = S.y.VtoW(100). That number becomes
// the Py text, and px is evaluated to give the new x pixel.
void TPickDragTool::ConstrainOneAxis(int& x, int& y) {
    ScaleT& S = *MainScale;
    TPointFunction& p = PntFunctions[Sno];
    // x fixed: the y is written and the x evaluated from it; y fixed: the other way round.
    const bool xFixed = !Dragable(1, Sno);
    TTarvikfunction& written = xFixed ? p.Py : p.px;
    const TTarvikfunction& evaluated = xFixed ? p.px : p.Py;
    Extended w;
    // A revised world position, when one is effective, is preferred to the raw pixel.
    if (xFixed)
        w = AxisType != 0 && RevicePosX.effective ? RevicePosX.Ivalue
            : REviceposY.effective                ? REviceposY.value
                                                  : S.y.VtoW(y);
    else
        w = RevicePosX.effective ? RevicePosX.value : S.x.VtoW(x);
    TakeDragSnapshot();
    // The text before the write is kept, so a refused result leaves the document's formula as it
    // was.
    const TTarvikfunction before = written;
    written.TextType = FormatNumberText(xFixed ? S.y : S.x, -1, w);
    CompileFormulaText(written, Sno);
    TValue r;
    const bool stopped = EvaluateAtX(evaluated, EmptyValue(1), false, 0, r) == EvalOutcome::Stopped;
    // A stopped computation is no position, and Esc or a focus loss that came in meanwhile has
    // ended the drag: either way the point stays where it was last accepted.
    if (!stopped && r.effective && GraphAreaForm().NowMouseDown) {
        if (xFixed)
            x = S.x.WtoV(r.value);
        else
            y = S.y.WtoV(r.value);
        return;
    }
    // Refused: the point stays where it was last accepted and nothing is written.
    written = before;
    KeepLastAccepted(x, y);
}

// On success the revision may have changed x and y. On a stop they fall back to the last accepted
// position.
bool TPickDragTool::ReviseDragged(int& x, int& y, Qt::KeyboardModifiers Shift) {
    if (ReviseDragPos(x, y, Shift, Placing())) return true;
    // A stopped evaluation found no place on the curve: the raw pointer is no position either.
    KeepLastAccepted(x, y);
    return false;
}

void TPickDragTool::KeepLastAccepted(int& x, int& y) {
    x = LastEffectiveX;
    y = LastEffectiveY;
    // Clearing the revised positions keeps later code from using a world position that belonged to
    // the refused pixel.
    RevicePosX.effective = false;
    REviceposY.effective = false;
}

void TPickDragTool::GImageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int x, int y) {
    GraphWindowServices& g = GraphAreaForm();
    host.Released();
    host.SetCursor(crCross);
    // A release while the point dialog is open, a release without this tool's press, or a right
    // release, ends nothing here.
    if (dialogs.PointDialogOpen() || !g.NowMouseDown || Button == Qt::RightButton) return;
    g.NowMouseDown = false;
    pressed = false;
    // A click on nothing only runs the mouse-up macros.
    if (Ymode == 0 && !IsFigureMode(host.Mode())) {
        FireMouseUpMacros();
        return;
    }
    if (Ymode == 1) {
        FinishDrag(x, y);
        ResetPick();
        FireMouseUpMacros();
        return;
    }
    HideIntervalMarker();
    host.ScreenChanged();
    // An interval end is set to the world x of the release pixel, not to a revised value.
    if (Ymode == 3)
        dialogs.SetIntervalS(MainScale->x.VtoW(x));
    else if (Ymode == 4)
        dialogs.SetIntervalE(MainScale->x.VtoW(x));
    ResetPick();
}

void TPickDragTool::FinishDrag(int x, int y) {
    // Texts are written again only for a position not committed yet: rewriting an unchanged
    // one would lose the decimals of a snap.
    const bool figure = Sno <= 0 && SCclNo <= 0;
    // A connected figure compares against segx and segy, anything else against the last commit.
    // For example, a point committed at (120, 80) on its last move and released there is not
    // committed again; only its rows are shown.
    const bool changed = figure ? x != segx || y != segy
                                : LastEffectiveX != startposx || LastEffectiveY != startposy;
    if (Ymode == 1 && changed) {
        DragCommit(x, y);
    } else if (Ymode == 1) {
        // Point or circle rows are single; a connected figure lists each vertex of its segment.
        std::vector<int> rows;
        if (!figure) {
            rows.push_back(Sno > 0 ? Sno : SCclNo);
        } else if (segno >= 1 && segno <= Segments.lastSegmentNo()) {
            const Tsegment seg = Segments.SItem(segno);
            for (int i = 1; i <= VertexCount(seg.vertex); ++i) rows.push_back(seg.vertex[i]);
        }
        ShowDraggedPoints(rows);
    }
    HideDragFeedback();
    HideIntervalMarker();
    host.ScreenChanged();
    // The project is marked modified and the stickers refreshed only if some commit rewrote the
    // document during this drag.
    if (DragCommitted) {
        ProjectModified = true;
        Notes().RefreshStickers(false);
    }
}

void TPickDragTool::Cancel() {
    GraphWindowServices& g = GraphAreaForm();
    HideMarker();
    HideDragFeedback();
    HideIntervalMarker();
    if (pressed) {
        pressed = false;
        g.NowMouseDown = false;
        // Only an object drag is finished here; an interval end dragged at cancel time is not set.
        if (Ymode == 1) FinishDrag(LastEffectiveX, LastEffectiveY);
        ResetPick();
    }
    host.ScreenChanged();
}

// The repaint has already removed the marks. Drawing them again to hide them would put them back.
void TPickDragTool::ScreenRepainted() {
    xorpointon = false;
    feedbackOn = false;
    intervalOn = false;
}

void TPickDragTool::GPaintMouseLeave() {
    HideMarker();
    host.ScreenChanged();
}

// markSno and markAt keep what this draw showed, so HideMarker erases it even after Sno or
// lastpointpos have moved on.
void TPickDragTool::setXpos() {
    SetXorPen(host.Screen());
    if (Sno >= 1 && Sno <= 22)
        ShowPoint(*MainScale, Sno);
    else
        ShowPointsub(*MainScale, TPoint{lastpointpos.x(), lastpointpos.y()});
    xorpointon = true;
    markSno = Sno;
    markAt = lastpointpos;
}

void TPickDragTool::HideMarker() {
    if (!xorpointon) return;
    xorpointon = false;
    SetXorPen(host.Screen());
    if (markSno >= 1 && markSno <= 22)
        ShowPoint(*MainScale, markSno);
    else
        ShowPointsub(*MainScale, TPoint{markAt.x(), markAt.y()});
}

void TPickDragTool::ShowDragFeedback(int pno, int cno) {
    ScaleT& S = *MainScale;
    // A positive pno with cno 0 highlights the point; otherwise cno names the circle or line.
    if (pno > 0 && cno == 0) {
        ShowPoint(S, pno);
        return;
    }
    if (cno < 1 || cno > 22) return;
    const TPointValue& v = S.Pntvalue[cno];
    TCanvas& c = host.Screen();
    switch (v.kind) {
    case pkCircle: {
        if (PntFunctions[cno].RcolorNo == 0xFFFFFF) break;
        const Extended cx = S.x.WtoVE(v.pxv), cy = S.y.WtoVE(v.Pyv);
        // Both radii come from the same world radius but are converted per axis, so unequal scales
        // give an ellipse.
        const Extended rx = S.x.WtoVRE(v.Prv), ry = S.y.WtoVRE(v.Prv);
        const TBrushStyle brush = c.Brush.Style;
        c.Brush.Style = bsClear;
        ellipse1(S, c, cx - rx, cy - ry, cx + rx + 1, cy + ry + 1);
        c.Brush.Style = brush;
        break;
    }
    case pkHorizontalLines: {
        const int row = S.y.WtoV(v.Prv);
        c.MoveTo(S.x.VLow, row);
        c.LineTo(S.x.VHigh + 1, row);
        break;
    }
    case pkVerticalLines: {
        const int column = S.x.WtoV(v.Prv);
        c.MoveTo(column, S.y.VLow);
        c.LineTo(column, S.y.VHigh + 1);
        break;
    }
    default: break;
    }
}

void TPickDragTool::HideDragFeedback() {
    if (!feedbackOn) return;
    feedbackOn = false;
    TCanvas& c = host.Screen();
    SetXorPen(c);
    c.Pen.Width = ScaledPenWidth(1, 6);
    ShowDragFeedback(feedbackPno, feedbackCno);
}

void TPickDragTool::SetIntervalPen(bool start) {
    TCanvas& c = host.Screen();
    // SetIline sets the line's style; mode and colour are then forced to XOR feedback so a second
    // draw erases it.
    SetIline(*MainScale, c, start);
    c.Pen.Mode = pmXor;
    c.Pen.Color = FeedbackColor;
}

void TPickDragTool::DrawIntervalMarker() {
    TCanvas& c = host.Screen();
    c.MoveTo(endposX, 0);
    c.LineTo(endposX, MainScale->y.VHigh + 1);
}

void TPickDragTool::ShowIntervalMarker() {
    SetIntervalPen(Ymode == 3);
    DrawIntervalMarker();
    intervalOn = true;
    // The end and column are kept for HideIntervalMarker, since Ymode and endposX change before
    // the line is hidden.
    intervalStart = Ymode == 3;
    intervalAt = endposX;
}

void TPickDragTool::HideIntervalMarker() {
    if (!intervalOn) return;
    intervalOn = false;
    SetIntervalPen(intervalStart);
    TCanvas& c = host.Screen();
    c.MoveTo(intervalAt, 0);
    c.LineTo(intervalAt, MainScale->y.VHigh + 1);
}

void TPickDragTool::ResetPick() {
    TCanvas& c = host.Screen();
    // The pen goes back to plain black copying, so later drawing on the canvas does not XOR.
    c.Pen.Mode = pmCopy;
    c.Pen.Color = clBlack;
    Sno = SCclNo = segno = Ymode = 0;
}

bool TPickDragTool::Placing() {
    // In these cases the pointer places a new position and does not move an existing point.
    return host.SegmentDialogExists() || dialogs.PointDialogOpen() ||
           host.Mode() == TGraphMode::Plot;
}

bool TPickDragTool::ReviseDragPos(int& x, int& y, Qt::KeyboardModifiers Shift, bool Placing) {
    Bshift = Shift;
    // The notice built before the revision tells whether a stop cut one of its evaluations short.
    const EvalStopNotice stop;
    const TDragPosition P = ::ReviseDragPos(
        *MainScale, TDragContext{Sno, SCclNo, Placing || host.Mode() == TGraphMode::Plot, Shift}, x,
        y);
    RevicePosX = P.RevicePosX;
    REviceposY = P.REviceposY;
    return !stop.Stopped();
}

// The figure dialog sets the pick directly, so the next press drags with this Sno and Ymode
// without a hover test.
void TPickDragTool::SetVertexPick(int sno, int ymode) {
    Sno = sno;
    Ymode = ymode;
}
