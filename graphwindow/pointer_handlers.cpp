// The pointer handlers of the drawing area in the normal mode and the three placing modes:
// what lies under the pointer, which cursor shows, what a press picks, the live drag with its
// XOR feedback, and the release. The document changes on every accepted move (DragCommit).
#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "core/object_lookup.h"
#include "core/point_records.h"
#include "core/ui_scale.h"
#include "document/document_history.h"
#include "engine/compile_entry.h"
#include "engine/evaluator.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "platform/canvas.h"
#include "platform/cursors.h"
#include "platform/input_state.h"
#include "render/change_macros.h"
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

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <vector>

namespace {

constexpr TColor FeedbackColor = 0x55AAAA;

} // namespace

void TGraphAreaForm::FillPointerHandlers() {
    TPointerHandlers& h = PointerSets.Normal;
    h.MouseDown = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        if (m.button() == Qt::LeftButton) pressInside = GPaint->rect().contains(p);
        GImageMouseDown(m.button(), m.modifiers(), p.x(), p.y());
    };
    h.MouseMove = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        // A right drag pans without a menu at its end.
        if (Zmode == TGraphMode::Normal) GPaintPopupOn = !m.buttons().testFlag(Qt::RightButton);
        GImageMouseMove(m.modifiers(), p.x(), p.y());
    };
    h.MouseUp = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        // The click, unless the locked modes bind it in place of the release.
        if (!GPaintOnClick && m.button() == Qt::LeftButton && pressInside &&
            GPaint->rect().contains(p))
            GPaintClick(p, m.modifiers());
        GImageMouseUp(m.button(), m.modifiers(), p.x(), p.y());
    };
    h.MouseLeave = [this] { GPaintMouseLeave(); };
    PointerSets.Click = [this](QMouseEvent& m) {
        GPaintClick(m.position().toPoint(), m.modifiers());
    };
    PointerSets.MenuPlot = [this](int Tag) { P1Click(Tag); };
}

void TGraphAreaForm::GImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x,
                                     int y) {
    GraphWindowServices& g = GraphAreaForm();
    if (Button == Qt::RightButton && IsLockedMode(Zmode)) {
        // SetMode cancels the figure dialog; this right click opens no menu.
        DialogWindows.CancelPointDialog();
        SetMode(TGraphMode::Normal);
        GPaintPopupOn = false;
        return;
    }
    DragSnapped = false;
    if (g.NowMouseDown) {
        // A second button ends the drag at the last accepted position.
        g.NowMouseDown = false;
        FinishDrag(LastEffectiveX, LastEffectiveY);
        return;
    }
    if (Button == Qt::RightButton || Button == Qt::MiddleButton ||
        (Button == Qt::LeftButton && Shift.testFlag(Qt::ShiftModifier))) {
        // A zoom and pan gesture: the zoom handlers take this press and the events up to
        // their release, which binds the mode's handlers again.
        if (PointerSets.Zoom.MouseDown) {
            GPaintHandlers = PointerSets.Zoom;
            GPaintHandlers.MouseLeave = nullptr;
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y),
                              GPaint->mapToGlobal(QPointF(x, y)), Button, Button, Shift);
            // Called from the set itself: the handler may bind the mode's set again.
            PointerSets.Zoom.MouseDown(press);
        }
        return;
    }
    if (Button != Qt::LeftButton) return;
    if (DialogWindows.PointDialogOpen() || Zmode == TGraphMode::Plot || Calls.SegmentDialogExists())
        return;
    if (IsFigureMode(Zmode) && Sno <= 0 && segno <= 0) return;
    g.NowMouseDown = true;
    g.DragFirst = true;
    DragCommitted = false;
    dragSnapshot = false;
    startposx = endposX = x;
    startposy = endposY = y;
    SetXorPen();
    TCanvas& c = GPaint->Canvas();
    if (Ymode == 3 || Ymode == 4) {
        SetIline(*MainScale, c, Ymode == 3);
        c.Pen.Mode = pmXor;
        c.Pen.Color = FeedbackColor;
        DrawIntervalMarker();
    } else if (Ymode == 1) {
        LastEffectiveX = segx = x;
        LastEffectiveY = segy = y;
        c.Pen.Width = ScaledPenWidth(1, 6);
        ShowDragFeedback(Sno, SCclNo);
    }
    GPaint->update();
}

void TGraphAreaForm::GImageMouseMove(Qt::KeyboardModifiers Shift, int x, int y) {
    ScaleT& S = *MainScale;
    StatusHintForMode(x, y);
    const Extended wx = S.x.VtoW(x);
    const Extended wy = S.y.VtoW(y);
    if (IsLockedMode(Zmode)) {
        GPaint->setCursor(CursorOf(crPlaceCross));
        SetXorPen();
        if (xorpointon) setXpos();
        xorpointon = true;
        lastpointpos = QPoint(x, y);
        Sno = -1;
        if (S.curveon || S.ScaleOn || Shift.testFlag(Qt::AltModifier) ||
            Shift.testFlag(Qt::ControlModifier)) {
            int px = x, py = y;
            ReviseDragPos(px, py, Shift, Placing());
            lastpointpos = QPoint(px, py);
        } else {
            Extended rx = wx, ry = wy;
            int n = OnpointNo2(S, x, y, rx, ry, true);
            if (n >= 1 && n <= 22 && DialogWindows.PointDialogOpen() &&
                n == DialogWindows.PointDialogSlot())
                n = -1;
            else
                lastpointpos = QPoint(S.x.WtoV(rx), S.y.WtoV(ry));
            Sno = n;
        }
        setXpos();
        GPaint->update();
        return;
    }
    DragSnapped = false;
    Bmousepos = QPoint(x, y);
    GraphWindowServices& g = GraphAreaForm();
    if (!g.NowMouseDown) {
        Hover(x, y);
        return;
    }
    if (x == endposX && y == endposY) return;
    if (Ymode == 3 || Ymode == 4) {
        DrawIntervalMarker();
        endposX = x;
    }
    if (Ymode == 1 && Sno >= 1 && Sno <= 22) {
        const std::uint8_t kind = S.Pntvalue[Sno].kind;
        if (kind == pkHorizontalLines || kind == pkVerticalLines) {
            ReviseDragPos(x, y, Shift, Placing());
        } else if (kind == pkPoint || kind == pkCircle) {
            if (Dragable(4, Sno)) {
                // Along its curve: the parameter follows the pointer, the position stays.
                TakeDragSnapshot();
                Extended nx = x, ny = y;
                SetPostoParam(S, Sno, nx, ny);
            } else {
                ReviseDragPos(x, y, Shift, Placing());
                if (!Dragable(1, Sno) || !Dragable(2, Sno)) ConstrainOneAxis(x, y);
            }
        }
    } else if (Ymode == 1 && SCclNo >= 1 && SCclNo <= 22 && Dragable(5, SCclNo)) {
        ReviseDragPos(x, y, Shift, Placing());
    }
    LastEffectiveX = x;
    LastEffectiveY = y;
    if (x != startposx || y != startposy) {
        DragCommit(x, y);
        startposx = x;
        startposy = y;
        g.DragFirst = false;
    }
    endposX = x;
    endposY = y;
    if (Ymode == 3 || Ymode == 4) DrawIntervalMarker();
    GPaint->update();
}

void TGraphAreaForm::Hover(int x, int y) {
    ScaleT& S = *MainScale;
    AutoHidePalette(TPointerSet::Normal, y);
    Ymode = 0;
    if (const int end = OnIntervalEnd(S, x, DialogWindows.IntervalStartDraggable(),
                                      DialogWindows.IntervalEndDraggable())) {
        Ymode = end;
        GPaint->setCursor(CursorOf(crSizeWE));
        return;
    }
    Extended rx = S.x.VtoW(x), ry = S.y.VtoW(y);
    Sno = OnpointNo2(S, x, y, rx, ry, false);
    SCclNo = 0;
    segno = 0;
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
    GPaint->setCursor(CursorOf(over ? crPickUp : crCross));
    if (Tools.sbShowEquation->isChecked() || Tools.sbShowPosition->isChecked())
        ShowFormulaTip(x, y);
    else
        CoImage->hide();
}

void TGraphAreaForm::ConstrainOneAxis(int& x, int& y) {
    ScaleT& S = *MainScale;
    TPointFunction& p = PntFunctions[Sno];
    // x fixed: the y is written and the x evaluated from it; y fixed: the other way round.
    const bool xFixed = !Dragable(1, Sno);
    TTarvikfunction& written = xFixed ? p.Py : p.px;
    const TTarvikfunction& evaluated = xFixed ? p.px : p.Py;
    Extended w;
    if (xFixed)
        w = AxisType != 0 && RevicePosX.effective ? RevicePosX.Ivalue
            : REviceposY.effective                ? REviceposY.value
                                                  : S.y.VtoW(y);
    else
        w = RevicePosX.effective ? RevicePosX.value : S.x.VtoW(x);
    TakeDragSnapshot();
    const TTarvikfunction before = written;
    written.TextType = FormatNumberText(xFixed ? S.y : S.x, -1, w);
    CompileFormulaText(written, Sno);
    TValue r;
    EvaluateAtX(evaluated, EmptyValue(1), false, 0, r);
    if (r.effective) {
        if (xFixed)
            x = S.x.WtoV(r.value);
        else
            y = S.y.WtoV(r.value);
        return;
    }
    // Refused: the point stays where it was last accepted and nothing is written.
    written = before;
    x = LastEffectiveX;
    y = LastEffectiveY;
    RevicePosX.effective = false;
    REviceposY.effective = false;
}

void TGraphAreaForm::GImageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int x, int y) {
    GraphWindowServices& g = GraphAreaForm();
    MImage->hide();
    GPaint->setCursor(CursorOf(crCross));
    GPaint->setToolTip(QString());
    if (DialogWindows.PointDialogOpen() || !g.NowMouseDown || Button == Qt::RightButton) return;
    g.NowMouseDown = false;
    if (Ymode == 0 && !IsFigureMode(Zmode)) {
        FireMouseUpMacros();
        return;
    }
    if (Ymode == 1) {
        FinishDrag(x, y);
        ResetPick();
        FireMouseUpMacros();
        return;
    }
    if (Ymode == 3)
        DialogWindows.SetIntervalS(MainScale->x.VtoW(x));
    else if (Ymode == 4)
        DialogWindows.SetIntervalE(MainScale->x.VtoW(x));
    ResetPick();
}

void TGraphAreaForm::FinishDrag(int x, int y) {
    // Texts are written again only for a position not committed yet: rewriting an unchanged
    // one would lose the decimals of a snap.
    const bool figure = Sno <= 0 && SCclNo <= 0;
    const bool changed = figure ? x != segx || y != segy
                                : LastEffectiveX != startposx || LastEffectiveY != startposy;
    if (Ymode == 1 && changed) {
        DragCommit(x, y);
    } else if (Ymode == 1) {
        std::vector<int> rows;
        if (!figure) {
            rows.push_back(Sno > 0 ? Sno : SCclNo);
        } else if (segno >= 1 && segno <= Segments.lastSegmentNo()) {
            const Tsegment seg = Segments.SItem(segno);
            for (int i = 1; i <= VertexCount(seg.vertex); ++i) rows.push_back(seg.vertex[i]);
        }
        ShowDraggedPoints(rows);
    }
    if (DragCommitted) {
        ProjectModified = true;
        Notes().RefreshStickers(false);
    }
}

void TGraphAreaForm::setXpos() {
    if (Sno >= 1 && Sno <= 22)
        ShowPoint(*MainScale, Sno);
    else
        ShowPointsub(*MainScale, TPoint{lastpointpos.x(), lastpointpos.y()});
}

void TGraphAreaForm::ShowDragFeedback(int pno, int cno) {
    ScaleT& S = *MainScale;
    if (pno > 0 && cno == 0) {
        ShowPoint(S, pno);
        return;
    }
    if (cno < 1 || cno > 22) return;
    const TPointValue& v = S.Pntvalue[cno];
    TCanvas& c = GPaint->Canvas();
    switch (v.kind) {
    case pkCircle: {
        if (PntFunctions[cno].RcolorNo == 0xFFFFFF) break;
        const Extended cx = S.x.WtoVE(v.pxv), cy = S.y.WtoVE(v.Pyv);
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

void TGraphAreaForm::DrawIntervalMarker() {
    TCanvas& c = GPaint->Canvas();
    c.MoveTo(endposX, 0);
    c.LineTo(endposX, MainScale->y.VHigh + 1);
}

void TGraphAreaForm::ResetPick() {
    TCanvas& c = GPaint->Canvas();
    c.Pen.Mode = pmCopy;
    c.Pen.Color = clBlack;
    Sno = SCclNo = segno = Ymode = 0;
}

TValue TGraphAreaForm::MouseIsV() const {
    const QPoint p = GPaint->mapFromGlobal(CursorPos());
    return ComplexValue(MainScale->x.VtoWE(p.x()), MainScale->y.VtoWE(p.y()));
}

bool TGraphAreaForm::Placing() {
    return Calls.SegmentDialogExists() || DialogWindows.PointDialogOpen() ||
           Zmode == TGraphMode::Plot;
}
