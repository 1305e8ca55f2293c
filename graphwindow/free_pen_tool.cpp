// The free-pen mode of the graph window: strokes drawn with the left button, erased with the
// right button or with Shift, sampled every 2 pixels and drawn straight onto layer 0 and the
// paint box; the finished stroke is filled in and the strokes are drawn again. The eraser
// restores the graph without strokes from ImgBackup.
#include "coords/scale.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/start_globals.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/set_color_form.h"
#include "graphwindow/free_pen.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"
#include "platform/cursors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>

#include <cstdlib>

namespace {

constexpr TColor kEraserColor = 0xC0C0C0;

// The window's hints are off while a stroke is drawn.
bool penHintsOff = false;

void SetPenHints(bool on) {
    penHintsOff = !on;
    if (!on) QToolTip::hideText();
}

// Copies a whole bitmap onto a canvas with SRCCOPY, leaving the canvas's copy mode as it was.
void CopyWhole(TCanvas& to, const TBitmap& from) {
    const TCopyMode mode = to.CopyMode;
    to.CopyMode = SRCCOPY;
    to.Draw(0, 0, from);
    to.CopyMode = mode;
}

void CopyPart(TCanvas& to, const TBitmap& from, const TRect& r, TCopyMode rop) {
    const TCopyMode mode = to.CopyMode;
    to.CopyMode = rop;
    to.CopyRect(r, from, r);
    to.CopyMode = mode;
}

int EraserHalfSize() {
    return 2 * MarkerSize + 10;
}

// Keeps tooltips away while the hints are off, and opens the picker's colour and width panels
// when the pointer comes onto the pen's buttons.
class FreePenFilter final : public QObject {
public:
    explicit FreePenFilter(TGraphAreaForm& owner) : QObject(&owner), form(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::ToolTip) return penHintsOff;
        if (e->type() != QEvent::Enter || !FmSetColor) return false;
        TToolPalette& t = form.Tools;
        if (watched == t.sbFPColor) FmSetColor->GetFPenColor(MarkerColorNo, *t.sbFPColor);
        if (watched == t.SbFPWidth) FmSetColor->GetPenWidth(MarkerSize, *t.SbFPWidth, false);
        return false;
    }

private:
    TGraphAreaForm& form;
};

} // namespace

void TGraphAreaForm::FillFreePenHandlers() {
    freePen.init();
    FreePenState = TFreePenState{};
    SetPenHints(true);
    TPointerHandlers& h = PointerSets.FreePen;
    h.MouseDown = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        penOutside = false;
        FreePenMouseDown(m.button(), m.modifiers(), p.x(), p.y());
    };
    // The drawing area does not hold the pointer while a button is down: leaving it is a leave,
    // moves outside and a release outside do not reach it.
    h.MouseMove = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        if (!GPaint->rect().contains(p)) {
            if (!penOutside) FreePenMouseLeave();
            penOutside = true;
            return;
        }
        penOutside = false;
        FreePenMouseMove(p.x(), p.y());
    };
    h.MouseUp = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        if (GPaint->rect().contains(p)) FreePenMouseUp(p.x(), p.y());
    };
    h.MouseLeave = [this] {
        if (!penOutside) FreePenMouseLeave();
        penOutside = true;
    };

    auto* filter = new FreePenFilter(*this);
    GPaint->installEventFilter(filter);
    Tools.sbFPColor->installEventFilter(filter);
    Tools.SbFPWidth->installEventFilter(filter);
    connect(Tools.tbfreepen, &QToolButton::clicked, this,
            [this](bool down) { tbfreepenClick(down); });
    connect(Tools.sbFEraser, &QToolButton::clicked, this, [this] { sbFEraserClick(); });

    GraphWindowServices& g = GraphAreaForm();
    g.FreePenEmpty = [] { return freePen.empty(); };
    g.FreePenDrawAll = [](TCanvas& c) { freePen.DrawAll(c); };
}

void TGraphAreaForm::ImageBackup(const TBitmap& Wbmp) {
    ImgBackup.Assign(Wbmp);
}

void TGraphAreaForm::tbfreepenClick(bool down) {
    if (!down) {
        SetMode(TGraphMode::Normal);
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (FmSetColor) {
        FmSetColor->SetFPenColor(MarkerColorNo, *Tools.sbFPColor);
        FmSetColor->SetPenWidth(MarkerSize, *Tools.SbFPWidth);
    }
    Tools.sbFEraser->setDown(false);
    GPaint->setCursor(CursorOf(crPen));
    SetMode(TGraphMode::FreePen);
    // After the mode switch, which clears the paint box's hint.
    GPaint->setToolTip(QStringLiteral("描画：左drag   消去：Shift+drag,右drag"));
    if (freePen.empty()) ImageBackup(LImage[0]);
}

void TGraphAreaForm::sbFEraserClick() {
    const bool had = !freePen.empty();
    freePen.init();
    // Without strokes layer 0 already is the graph; the backup may be older than it.
    if (had) CopyWhole(LImage[0].Canvas(), ImgBackup);
    freePen.DrawAll(LImage[0].Canvas());
    GPaintPaint();
}

void TGraphAreaForm::DrawEraserSquare(int X, int Y) {
    TCanvas& c = GPaint->Canvas();
    const int h = EraserHalfSize();
    c.Pen.Mode = pmXor;
    c.Pen.Width = 2;
    c.Pen.Style = psSolid;
    c.Pen.Color = kEraserColor;
    c.Brush.Style = bsClear;
    c.Rectangle(X - h, Y - h, X + h, Y + h);
    GPaint->update();
}

void TGraphAreaForm::FreePenMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                                      int Y) {
    TFreePenState& st = FreePenState;
    if (st.PenDown || Button == Qt::MiddleButton) {
        st.PenDown = false;
        return;
    }
    // A right click without movement still opens the context menu.
    if (!pinch.TouchOn) GPaintPopupOn = true;
    st.PenDown = true;
    st.Erasing = Button == Qt::RightButton || Shift.testFlag(Qt::ShiftModifier);
    SetPenHints(false);
    // Layer 0 holds no strokes now: it is what the eraser restores, however old the backup.
    if (freePen.empty()) ImageBackup(LImage[0]);
    if (st.Erasing) {
        GPaint->setCursor(CursorOf(crEraser));
        DrawEraserSquare(X, Y);
        startposx = X;
        startposy = Y;
    } else {
        GPaint->setCursor(CursorOf(crPen));
    }
    TCanvas& c = GPaint->Canvas();
    c.Pen.Mode = pmMask;
    c.Pen.Width = 2;
    c.Pen.Style = psClear;
    c.Brush.Style = bsSolid;
    if (!st.Erasing) FreePenStep(X, Y);
}

void TGraphAreaForm::FreePenMouseMove(int X, int Y) {
    if (!isActiveWindow()) activateWindow();
    if (FreePenState.PenDown) {
        FreePenStep(X, Y);
        return;
    }
    GPaint->setCursor(CursorOf(crPen));
    AutoHidePalette(TPointerSet::FreePen, Y);
}

void TGraphAreaForm::FreePenStep(int X, int Y) {
    if (std::abs(X - freePen.Lastposition.x()) + std::abs(Y - freePen.Lastposition.y()) < 2) return;
    freePen.Lastposition = TPoint(X, Y);
    GPaintPopupOn = false;
    TCanvas& layer = LImage[0].Canvas();
    if (!FreePenState.Erasing) {
        freePen.add(MainScale->x.VtoW(X), MainScale->y.VtoW(Y), MarkerColorNo, MarkerSize);
        freePen.DrawLast(layer, InvertDisplay && PrintMagnification == 1);
        freePen.DrawLast(GPaint->Canvas(), false);
        GPaint->update();
        return;
    }
    DrawEraserSquare(startposx, startposy);
    const int h = EraserHalfSize();
    freePen.Delete(X - h, Y - h, X + h, Y + h);
    const TRect r{X - h, Y - h, X + h, Y + h};
    CopyPart(layer, ImgBackup, r, SRCCOPY);
    CopyPart(GPaint->Canvas(), LImage[0], r, CopyRasterOp());
    DrawEraserSquare(X, Y);
    startposx = X;
    startposy = Y;
}

void TGraphAreaForm::FreePenMouseUp(int X, int Y) {
    TFreePenState& st = FreePenState;
    if (!st.PenDown) {
        freePen.DrawOnNo = freePen.lastPointNo + 1;
        return;
    }
    if (st.Erasing) {
        CopyWhole(LImage[0].Canvas(), ImgBackup);
        DrawEraserSquare(startposx, startposy);
        startposx = X;
        startposy = Y;
    } else {
        SetPenHints(true);
        freePen.Interpolate();
    }
    st.PenDown = false;
    freePen.DrawAll(LImage[0].Canvas());
    GPaintPaint();
}

void TGraphAreaForm::FreePenMouseLeave() {
    TFreePenState& st = FreePenState;
    if (!st.PenDown) return;
    if (st.Erasing) {
        // The erase stroke goes on when the pointer comes back.
        CopyWhole(LImage[0].Canvas(), ImgBackup);
    } else {
        st.PenDown = false;
        SetPenHints(true);
        freePen.Interpolate();
    }
    freePen.DrawAll(LImage[0].Canvas());
    GPaintPaint();
}
