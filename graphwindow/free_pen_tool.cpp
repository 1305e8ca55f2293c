// The free pen tool, and the graph window's pen and eraser buttons around it.
#include "graphwindow/free_pen_tool.h"

#include "coords/scale.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/start_globals.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/set_color_form.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/paint_box.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>

#include <cstdlib>

namespace {

// The eraser square is drawn in XOR, so the colour it shows depends on the pixels beneath. Drawing
// it a second time at the same place restores those pixels.
constexpr TColor kEraserColor = 0xC0C0C0;

// The window's hints are off while a stroke is drawn.
bool penHintsOff = false;

// Turning the hints off also hides a tooltip already on screen, because the filter only blocks new
// tooltip events.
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

// Copies rectangle r from the same position in the bitmap with raster op rop, then puts the
// canvas's copy mode back.
void CopyPart(TCanvas& to, const TBitmap& from, const TRect& r, TCopyMode rop) {
    const TCopyMode mode = to.CopyMode;
    to.CopyMode = rop;
    to.CopyRect(r, from, r);
    to.CopyMode = mode;
}

// Half the side of the eraser square in pixels: a marker size of 3 gives 16, which makes a
// 32-pixel square.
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
        // Tooltip events are swallowed while a stroke is drawn and pass through otherwise.
        if (e->type() == QEvent::ToolTip) return penHintsOff;
        // Entering the colour or width button opens the matching panel only when the colour form
        // exists, and the Enter event always goes on to the button.
        if (e->type() != QEvent::Enter || !FmSetColor) return false;
        TToolPalette& t = form.Palette();
        if (watched == t.sbFPColor) FmSetColor->GetFPenColor(MarkerColorNo, *t.sbFPColor);
        if (watched == t.SbFPWidth) FmSetColor->GetPenWidth(MarkerSize, *t.SbFPWidth, false);
        return false;
    }

private:
    TGraphAreaForm& form;
};

} // namespace

TFreePenTool::TFreePenTool(TFreePenHost host) : host(std::move(host)) {}

// A press always clears penOutside, so a stroke started after the pointer came back counts as
// inside.
void TFreePenTool::MouseDown(const QMouseEvent& m) {
    const QPoint p = m.position().toPoint();
    penOutside = false;
    FreePenMouseDown(m.button(), m.modifiers(), p.x(), p.y());
}

void TFreePenTool::MouseMove(const QMouseEvent& m) {
    const QPoint p = m.position().toPoint();
    // Only the first move outside acts as a leave. Further moves outside are ignored until the
    // pointer comes back onto the area.
    if (!host.Inside(p)) {
        if (!penOutside) FreePenMouseLeave();
        penOutside = true;
        return;
    }
    penOutside = false;
    FreePenMouseMove(p.x(), p.y());
}

void TFreePenTool::MouseUp(const QMouseEvent& m) {
    const QPoint p = m.position().toPoint();
    // A release outside the drawing area is dropped here.
    if (host.Inside(p)) FreePenMouseUp(m.button(), p.x(), p.y());
}

void TFreePenTool::MouseLeave() {
    if (!penOutside) FreePenMouseLeave();
    penOutside = true;
}

void TFreePenTool::ImageBackup(const TBitmap& Wbmp) {
    ImgBackup.Assign(Wbmp);
}

void TFreePenTool::SetBackupSize(int Width, int Height) {
    ImgBackup.SetSize(Width, Height);
}

void TFreePenTool::EraseAll() {
    const bool had = !freePen.empty();
    freePen.init();
    // Without strokes layer 0 already is the graph; the backup may be older than it.
    if (had) CopyWhole(LImage[0].Canvas(), ImgBackup);
    freePen.DrawAll(LImage[0].Canvas());
    Repaint();
}

void TFreePenTool::Repaint() {
    host.Repaint();
    // Repaint copies layer 0 over the screen, which wipes out any XOR square. eraserShown is reset
    // so the square is not XORed again later, which would draw it instead of removing it.
    eraserShown = false;
}

void TFreePenTool::DrawEraserSquare(int X, int Y) {
    TCanvas& c = host.Screen();
    const int h = EraserHalfSize();
    c.Pen.Mode = pmXor;
    c.Pen.Width = 2;
    c.Pen.Style = psSolid;
    c.Pen.Color = kEraserColor;
    c.Brush.Style = bsClear;
    c.Rectangle(X - h, Y - h, X + h, Y + h);
    eraserShown = !eraserShown;
    // Only the last position is kept, so callers hide a shown square before drawing one elsewhere.
    eraserAt = QPoint(X, Y);
    host.ScreenChanged();
}

void TFreePenTool::HideEraserSquare() {
    if (eraserShown) DrawEraserSquare(eraserAt.x(), eraserAt.y());
}

void TFreePenTool::FreePenMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                                    int Y) {
    // A second press during a stroke, or the middle button, stops the stroke without interpolating
    // or redrawing. The raw points stay as drawn, and the next release without a stroke moves
    // DrawOnNo past them.
    if (state.PenDown || Button == Qt::MiddleButton) {
        // Only ends the stroke, and takes the eraser square with it.
        state.PenDown = false;
        menuAtRelease = false;
        HideEraserSquare();
        return;
    }
    // The context-menu event comes right after the press on some platforms and would open the
    // menu over the erase stroke: the menu waits for the release, and opens only when the
    // stroke never moved.
    host.SetPopupOn(false);
    // A right press during a pinch never opens the menu.
    menuAtRelease = Button == Qt::RightButton && !host.PinchOn();
    state.PenDown = true;
    state.Erasing = Button == Qt::RightButton || Shift.testFlag(Qt::ShiftModifier);
    SetPenHints(false);
    // Layer 0 holds no strokes now: it is what the eraser restores, however old the backup.
    if (freePen.empty()) ImageBackup(LImage[0]);
    if (state.Erasing) {
        host.SetCursor(crEraser);
        HideEraserSquare();
        // A square left from before is hidden first, so the new one is drawn rather than XORed
        // into the old one.
        DrawEraserSquare(X, Y);
    } else {
        host.SetCursor(crPen);
    }
    TCanvas& c = host.Screen();
    c.Pen.Mode = pmMask;
    c.Pen.Width = 2;
    c.Pen.Style = psClear;
    c.Brush.Style = bsSolid;
    // An erase stroke deletes nothing at the press; only the moves that follow erase.
    if (!state.Erasing) FreePenStep(X, Y);
}

void TFreePenTool::FreePenMouseMove(int X, int Y) {
    host.Activate();
    if (state.PenDown) {
        FreePenStep(X, Y);
        return;
    }
    host.SetCursor(crPen);
    host.Hover(Y);
}

void TFreePenTool::FreePenStep(int X, int Y) {
    // Samples less than 2 pixels apart in Manhattan distance are skipped. From (10,10), a move to
    // (11,10) is dropped and a move to (11,11) is taken.
    if (std::abs(X - freePen.Lastposition.x()) + std::abs(Y - freePen.Lastposition.y()) < 2) return;
    freePen.Lastposition = TPoint(X, Y);
    // Any step that is taken cancels the menu that a right release would otherwise open.
    menuAtRelease = false;
    TCanvas& layer = LImage[0].Canvas();
    if (!state.Erasing) {
        freePen.add(MainScale->x.VtoW(X), MainScale->y.VtoW(Y), MarkerColorNo, MarkerSize);
        // On layer 0 the point is inverted when the display is inverted and not magnified. On the
        // screen it is always drawn plain.
        freePen.DrawLast(layer, InvertDisplay && PrintMagnification == 1);
        freePen.DrawLast(host.Screen(), false);
        host.ScreenChanged();
        return;
    }
    // Each erase step deletes the stored points inside the square. It restores that square of
    // layer 0 from the stroke-free backup and copies it to the screen. Strokes that cross the
    // square edge are redrawn whole only at release or leave.
    HideEraserSquare();
    const int h = EraserHalfSize();
    freePen.Delete(X - h, Y - h, X + h, Y + h);
    const TRect r{X - h, Y - h, X + h, Y + h};
    CopyPart(layer, ImgBackup, r, SRCCOPY);
    CopyPart(host.Screen(), LImage[0], r, CopyRasterOp());
    DrawEraserSquare(X, Y);
}

void TFreePenTool::FreePenMouseUp(Qt::MouseButton Button, int X, int Y) {
    // A release with no stroke under way marks every stored point as finished, so the next
    // Interpolate leaves those points untouched.
    if (!state.PenDown) {
        freePen.DrawOnNo = freePen.lastPointNo + 1;
        return;
    }
    const bool menu = menuAtRelease && Button == Qt::RightButton;
    menuAtRelease = false;
    if (state.Erasing) {
        // Erasing cut the surviving strokes on layer 0. Restoring the backup and running DrawAll
        // below redraws them whole.
        CopyWhole(LImage[0].Canvas(), ImgBackup);
        HideEraserSquare();
    } else {
        SetPenHints(true);
        // The raw samples of the stroke are replaced by evenly spaced points before DrawAll
        // redraws layer 0.
        freePen.Interpolate();
    }
    state.PenDown = false;
    freePen.DrawAll(LImage[0].Canvas());
    Repaint();
    // The menu opens after the repaint, at the release pixel.
    if (menu) host.PopupMenu(QPoint(X, Y));
}

void TFreePenTool::FreePenMouseLeave() {
    if (!state.PenDown) return;
    if (state.Erasing) {
        // The erase stroke goes on when the pointer comes back.
        CopyWhole(LImage[0].Canvas(), ImgBackup);
    } else {
        // A drawing stroke ends at a leave, and coming back needs a new press.
        state.PenDown = false;
        SetPenHints(true);
        freePen.Interpolate();
    }
    freePen.DrawAll(LImage[0].Canvas());
    Repaint();
}

void TFreePenTool::Cancel() {
    menuAtRelease = false;
    if (state.PenDown) {
        // FreePenMouseLeave keeps an erase stroke down, so PenDown is cleared and the hints are
        // restored here as well.
        FreePenMouseLeave();
        state.PenDown = false;
        SetPenHints(true);
    }
    HideEraserSquare();
}

TFreePenButtons::TFreePenButtons(TGraphAreaForm& form) : form(form) {
    FillFreePenHandlers();
}

// The three services set in FillFreePenHandlers go back to the defaults of a fresh
// GraphWindowServices, so the window no longer calls into this object once it is gone.
TFreePenButtons::~TFreePenButtons() {
    GraphWindowServices& g = GraphAreaForm();
    const GraphWindowServices none;
    g.ImageBackup = none.ImageBackup;
    g.FreePenEmpty = none.FreePenEmpty;
    g.FreePenDrawAll = none.FreePenDrawAll;
}

void TFreePenButtons::FillFreePenHandlers() {
    freePen.init();
    SetPenHints(true);
    TGraphAreaForm& f = form;
    TFreePenHost host;
    // These lambdas hold the form by reference.
    host.Screen = [&f]() -> TCanvas& { return f.Area().GPaint->Canvas(); };
    host.ScreenChanged = [&f] { f.Area().GPaint->update(); };
    host.Repaint = [&f] { f.GPaintPaint(); };
    host.Inside = [&f](QPoint p) { return f.Area().GPaint->rect().contains(p); };
    host.SetCursor = [&f](TCursor c) { f.Area().GPaint->setCursor(CursorOf(c)); };
    host.SetPopupOn = [&f](bool on) { f.Pointer().GPaintPopupOn = on; };
    host.PopupMenu = [&f](QPoint at) { f.PopupGraphMenu(f.Area().GPaint->mapToGlobal(at)); };
    host.PinchOn = [&f] { return f.Zoom().pinch.TouchOn; };
    host.Activate = [&f] {
        if (!f.isActiveWindow()) f.activateWindow();
    };
    host.Hover = [&f](int y) { f.Palette().AutoHidePalette(TPointerSet::FreePen, y); };
    tool = std::make_unique<TFreePenTool>(std::move(host));

    TPointerHandlers& h = f.Pointer().PointerSets.FreePen;
    // The handlers capture this and use tool, which is created just above them.
    h.MouseDown = [this](QMouseEvent& m) { tool->MouseDown(m); };
    h.MouseMove = [this](QMouseEvent& m) { tool->MouseMove(m); };
    h.MouseUp = [this](QMouseEvent& m) { tool->MouseUp(m); };
    h.MouseLeave = [this] { tool->MouseLeave(); };

    TToolPalette& t = f.Palette();
    // One filter, a child of the form and deleted with it, watches the paint box and both pen
    // buttons.
    auto* filter = new FreePenFilter(f);
    f.Area().GPaint->installEventFilter(filter);
    t.sbFPColor->installEventFilter(filter);
    t.SbFPWidth->installEventFilter(filter);
    connect(t.tbfreepen, &QToolButton::clicked, this, [this](bool down) { tbfreepenClick(down); });
    connect(t.sbFEraser, &QToolButton::clicked, this, [this] { sbFEraserClick(); });

    GraphWindowServices& g = GraphAreaForm();
    g.ImageBackup = [this](const TBitmap& b) { tool->ImageBackup(b); };
    g.FreePenEmpty = [] { return freePen.empty(); };
    g.FreePenDrawAll = [](TCanvas& c) { freePen.DrawAll(c); };
}

void TFreePenButtons::tbfreepenClick(bool down) {
    TToolPalette& t = form.Palette();
    // Releasing the tool button returns to the normal mode and the arrow cursor.
    if (!down) {
        form.SetMode(TGraphMode::Normal);
        form.setCursor(Qt::ArrowCursor);
        return;
    }
    if (FmSetColor) {
        FmSetColor->SetFPenColor(MarkerColorNo, *t.sbFPColor);
        FmSetColor->SetPenWidth(MarkerSize, *t.SbFPWidth);
    }
    // The eraser button is popped up whenever the pen is chosen.
    t.sbFEraser->setDown(false);
    form.Area().GPaint->setCursor(CursorOf(crPen));
    form.SetMode(TGraphMode::FreePen);
    // After the mode switch, which clears the paint box's hint.
    form.Area().GPaint->setToolTip(QStringLiteral("描画：左drag   消去：Shift+drag,右drag"));
    // With no strokes stored, layer 0 is taken as the backup now, so the eraser restores the
    // current graph.
    if (freePen.empty()) tool->ImageBackup(LImage[0]);
}

void TFreePenButtons::sbFEraserClick() {
    // Removes every stroke in one step and shows the graph without them.
    tool->EraseAll();
}
