// The zoom and pan tool: its drags, the double click, the wheel and the pinch, and the previews
// they show on MImage. Only a commit changes the view, through SetAreaplus, which keeps the old
// view for view undo.
#include "graphwindow/zoom_pan.h"

#include "coords/scale.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/ui_scale.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/graph_popup_menu.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/zoom_geometry.h"
#include "platform/cursors.h"

#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The wheel factor is exp(sum / 2000), so a sum of 2000 zooms by about 2.72.
constexpr int WheelDivisor = 2000;

// The three colours of the zoom marks, each darker on the inverted display.
enum class ZoomMark { Preview, ZoomInFrame, OtherFrame };

TColor ZoomColor(ZoomMark use) {
    switch (use) {
    case ZoomMark::Preview: return InvertDisplay ? 0xBF1F00 : 0xFFFFBF;
    case ZoomMark::ZoomInFrame: return InvertDisplay ? 0x7F5F00 : 0xFFDFDF;
    case ZoomMark::OtherFrame: return InvertDisplay ? 0x3F1F00 : 0xFFBFBF;
    }
    // Reached only for a value outside the three enumerators.
    return clWhite;
}

// Draws with the overlay pen and puts the canvas's pen and brush back afterwards.
class OverlayPen {
public:
    // The pen and brush are saved by value here and put back by the destructor, so the overlay
    // mode ends with the enclosing block.
    OverlayPen(TCanvas& c, TColor colour, int width) : c(c), pen(c.Pen), brush(c.Brush) {
        c.Pen.Mode = OverlayPenMode();
        c.Pen.Color = colour;
        c.Pen.Width = width;
        c.Pen.Style = psSolid;
        c.Brush.Style = bsClear;
    }
    ~OverlayPen() {
        c.Pen = pen;
        c.Brush = brush;
    }
    OverlayPen(const OverlayPen&) = delete;
    OverlayPen& operator=(const OverlayPen&) = delete;

private:
    TCanvas& c;
    TPen pen;
    TBrush brush;
};

// The cross at a zoom centre: arms of 30 pixels.
void DrawCross(TCanvas& c, int x, int y) {
    OverlayPen pen(c, ZoomColor(ZoomMark::Preview), 4);
    c.MoveTo(x - 30, y);
    c.LineTo(x + 30, y);
    c.MoveTo(x, y - 30);
    c.LineTo(x, y + 30);
}

// The hover frame of the zoom tool: a band along the edges of the view (last pixels W, H) and
// eight handle squares at its corners and the middles of its sides.
void DrawHoverFrame(TCanvas& c, int W, int H, TColor colour) {
    // A 21 px pen turns the outline, inset by 8, into a band along the view's edges.
    OverlayPen pen(c, colour, 21);
    c.Rectangle(8, 8, W - 6, H - 6);
    c.Pen.Width = 1;
    c.Brush.Style = bsSolid;
    c.Brush.Color = colour;
    const int xc = W / 2;
    const int yc = H / 2;
    const QPoint handles[] = {
        {15, 15},          {xc, 15},          {2 * xc - 15, 15}, {15, yc},
        {2 * xc - 15, yc}, {15, 2 * yc - 15}, {xc, 2 * yc - 15}, {2 * xc - 15, 2 * yc - 15}};
    // Each handle is a 30 × 30 square centred 15 px inside the edges, matching the corner and edge
    // zones of ZoomKindAt.
    for (const QPoint& h : handles) c.Rectangle(h.x() - 14, h.y() - 15, h.x() + 16, h.y() + 15);
}

TCursor CursorForZoomType(int type, bool risingCorner) {
    switch (type) {
    case ztOutX: return crSizeWE;
    case ztOutY: return crSizeNS;
    case ztOutXY: return risingCorner ? crSizeNESW : crSizeNWSE;
    case ztPan: return crSizeAll;
    default: return crZoom;
    }
}

// The picture as MImage shows it; with a background picture its white lets the picture through.
QPixmap PreviewPixmap(const QImage& picture, bool transparent) {
    QPixmap shown = QPixmap::fromImage(picture);
    // White pixels are masked out so the background picture shows through the preview.
    if (transparent)
        shown.setMask(
            QBitmap::fromImage(picture.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor)));
    return shown;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

TZoomTool::TZoomTool(TGraphAreaForm& window) : win(window) {
    // The timer's parent is the window, so it goes with the window. Each timeout commits the
    // pending wheel or pinch window once.
    TimerWheel = new QTimer(&win);
    TimerWheel->setSingleShot(true);
    QObject::connect(TimerWheel, &QTimer::timeout, &win, [this] { TimerWheelTimer(); });
}

TZoomTool::~TZoomTool() = default;

void TGraphAreaForm::FillZoomHandlers() {
    // The tool is created before the handlers, whose lambdas call it through zoomTool.
    zoomTool = std::make_unique<TZoomTool>(*this);
    TPointerHandlers& z = pointer.PointerSets.Zoom;
    z.MouseDown = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        zoomTool->ZoomMouseDown(m.button(), m.modifiers(), p.x(), p.y());
    };
    z.MouseMove = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        zoomTool->ZoomMouseMove(m.modifiers(), p.x(), p.y());
    };
    z.MouseUp = [this](QMouseEvent& m) {
        const QPoint p = m.position().toPoint();
        zoomTool->ZoomMouseUp(m.button(), m.modifiers(), p.x(), p.y());
    };
    z.MouseLeave = nullptr;
    // Only the left button's double click centres the view.
    pointer.PointerSets.DblClick = [this](QMouseEvent& m) {
        if (m.button() == Qt::LeftButton) zoomTool->GPaintDblClick(m.position().toPoint());
    };
}

void TGraphAreaForm::BindModeHandlers() {
    // Binds the current mode's pointer handlers first; the locked case then takes away the release
    // and the popup.
    SetMouseIvent(Zmode);
    // While the data panel is locked a click places and the release does nothing.
    if (pointer.GPaintOnClick) {
        pointer.GPaintHandlers.MouseUp = nullptr;
        pointer.GPaintPopupOn = false;
    }
}

void TZoomTool::EndDrag() {
    // With the zoom button up, the drag was run for another mode, and that mode's handlers are
    // bound again.
    if (!win.Palette().sbtnzoom->isChecked()) win.BindModeHandlers();
}

void TZoomTool::Cancel() {
    GraphWindowServices& g = GraphAreaForm();
    // Without a drag in progress nothing changes; otherwise the gesture is dropped as a second
    // button would drop it, and the view stays.
    if (!dragOn) return;
    dragOn = false;
    g.NowMouseDown = false;
    win.Area().MImage->hide();
    Zoomtype = ztZoomIn;
    win.Pointer().GPaintPopupOn = true;
}

void TZoomTool::FixZoomOutCentre() {
    ScaleT& S = *MainScale;
    // Holding the centre 45 px inside each edge keeps both distances that ZoomOutFactors divides
    // by at 45 or more. The clamped pixel is written back into world coordinates, so the drawn
    // cross and the centre in use agree.
    startposx = std::clamp(S.x.WtoV(zoompointX), 45, S.x.VHigh - 45);
    startposy = std::clamp(S.y.WtoV(zoompointY), 45, S.y.VHigh - 45);
    zoompointX = S.x.VtoW(startposx);
    zoompointY = S.y.VtoW(startposy);
}

void TZoomTool::ZoomMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    GraphWindowServices& g = GraphAreaForm();
    if (dblclickON) {
        // The press that comes with a double click starts nothing; a mode that handed it on
        // takes its own handlers back.
        dblclickON = false;
        EndDrag();
        return;
    }
    if (g.NowMouseDown) {
        // A second button cancels the gesture; the view stays.
        win.Area().MImage->hide();
        Zoomtype = ztZoomIn;
        g.NowMouseDown = false;
        dragOn = false;
        win.Pointer().GPaintPopupOn = true;
        EndDrag();
        return;
    }
    // Right, middle or Shift-left pans; any other non-left button is ignored. A left press keeps
    // the Zoomtype that the last hover chose.
    if (Button == Qt::RightButton || Button == Qt::MiddleButton ||
        (Button == Qt::LeftButton && Shift.testFlag(Qt::ShiftModifier))) {
        Zoomtype = ztPan;
        win.Area().GPaint->setCursor(CursorOf(crSizeAll));
        win.Pointer().GPaintPopupOn = false;
    } else if (Button != Qt::LeftButton) {
        return;
    }
    ScaleT& S = *MainScale;
    // A zoom-in starts at the press point and a pan needs only its pixel. The zoom-out kinds keep
    // the hover's centre, clamped again.
    if (Zoomtype == ztZoomIn) {
        startposx = X;
        startposy = Y;
        zoompointX = S.x.VtoW(X);
        zoompointY = S.y.VtoW(Y);
    } else if (Zoomtype == ztPan) {
        startposx = X;
        startposy = Y;
    } else {
        FixZoomOutCentre();
    }
    shiftX = shiftY = 0;
    MovX = movY = 0;
    g.NowMouseDown = true;
    dragOn = true;
    endposX = X;
    endposY = Y;
    // The snapshot is taken before any preview; the first preview is drawn at once only in the
    // zoom mode itself.
    PreparePreviewImage();
    if (win.CurrentMode() == TGraphMode::Zoom) DrawZoomPreview(Shift, X, Y);
}

void TZoomTool::ZoomMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
    if (!GraphAreaForm().NowMouseDown) {
        ZoomHover(Shift, X, Y);
        return;
    }
    win.Status().StatusHintForMode(X, Y);
    // A move to the same pixel changes nothing.
    if (X == endposX && Y == endposY) return;
    // The direction is fixed once, when the pointer first gets 15 px from the press; moving left
    // gives +1.
    if (MovX == 0 && std::abs(startposx - X) > 15) MovX = Sign(endposX - X);
    if (movY == 0 && std::abs(startposy - Y) > 15) movY = Sign(endposY - Y);
    // With Shift held, the shift collects the pointer's steps and the factors are measured from
    // the pointer minus the shift, so the rectangle moves without changing size.
    if (Shift.testFlag(Qt::ShiftModifier) && Zoomtype != ztPan) {
        shiftX += X - endposX;
        shiftY += Y - endposY;
    }
    endposX = X;
    endposY = Y;
    win.GPaintPaint();
    DrawZoomPreview(Shift, X, Y);
}

void TZoomTool::ZoomHover(Qt::KeyboardModifiers Shift, int X, int Y) {
    win.Status().StatusHintForMode(X, Y);
    win.Palette().AutoHidePalette(TPointerSet::Zoom, Y);
    ScaleT& S = *MainScale;
    const int W = S.x.VHigh;
    const int H = S.y.VHigh;
    const int xc = W / 2;
    const int yc = H / 2;
    // The previous kind is kept to tell whether the area needs a repaint.
    const int before = Zoomtype;
    Zoomtype = ZoomKindAt(X, Y, xc, yc);
    if (Shift.testFlag(Qt::ShiftModifier)) Zoomtype = ztPan;
    win.Area().GPaint->setCursor(CursorOf(CursorForZoomType(Zoomtype, RisingCorner(X, Y, xc, yc))));
    TCanvas& c = win.Area().GPaint->Canvas();
    if (Zoomtype >= ztOutX && Zoomtype <= ztOutXY) {
        FixZoomOutCentre();
        DrawCross(c, startposx, startposy);
    }
    if (Zoomtype == ztZoomIn) {
        // Repainting only on entering the zoom-in kind clears a zoom-out cross; otherwise the
        // frame is drawn over the current picture.
        if (before != ztZoomIn) win.GPaintPaint();
        DrawHoverFrame(c, W, H, ZoomColor(ZoomMark::ZoomInFrame));
    } else {
        DrawHoverFrame(c, W, H, ZoomColor(ZoomMark::OtherFrame));
    }
    endposX = X;
    endposY = Y;
    // The marks go straight onto GPaint's canvas, so update is needed to show them.
    win.Area().GPaint->update();
}

void TZoomTool::DrawZoomPreview(Qt::KeyboardModifiers Shift, int X, int Y) {
    ScaleT& S = *MainScale;
    const int W = S.x.VHigh;
    const int H = S.y.VHigh;
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const QPoint s(startposx, startposy);
    const QPoint marked(startposx + shiftX, startposy + shiftY);
    if (Zoomtype == ztZoomIn) {
        const TZoomFactors f = ZoomInFactors(s, QPoint(endposX - shiftX, endposY - shiftY),
                                             W, H, MovX, movY, ctrl);
        // An enlarging axis shows the rectangle over the whole view; a shrinking one the whole
        // picture in the part of the view it will take.
        const bool inX = f.fx >= 1;
        const bool inY = f.fy >= 1;
        const int dx = inX ? 0 : RoundChecked(s.x() - s.x() * f.fx);
        const int dw = inX ? W : RoundChecked(W * f.fx);
        const int dy = inY ? 0 : RoundChecked(s.y() - s.y() * f.fy);
        const int dh = inY ? H : RoundChecked(H * f.fy);
        // The source rectangle is the part of the view being enlarged on an enlarging axis, or the
        // whole picture on a shrinking one.
        ShowPreview(dx + shiftX, dy + shiftY, dw, dh, inX ? f.left : 0, inY ? f.top : 0,
                    inX ? f.width : W, inY ? f.height : H, marked);
        win.Status().SetHint(ZoomFactorText(f.fx, f.fy));
    } else if (Zoomtype == ztPan) {
        // W + 1 pixels, since W is the last pixel; the whole picture moves by the drag, with no
        // cross.
        ShowPreview(X - startposx, Y - startposy, W + 1, H + 1, 0, 0, W + 1, H + 1, std::nullopt);
    } else {
        const TZoomFactors f =
            ZoomOutFactors(Zoomtype, s, QPoint(endposX, endposY), W, H, ctrl);
        // The current picture shrinks into the place it will take in the new view.
        ShowPreview(f.left + shiftX, f.top + shiftY, f.width, f.height, 0, 0, W, H, marked);
        win.Status().SetHint(ZoomFactorText(f.fx, f.fy));
    }
}

void TZoomTool::ZoomMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    GraphWindowServices& g = GraphAreaForm();
    if (!g.NowMouseDown) return;
    g.NowMouseDown = false;
    dragOn = false;
    win.Pointer().GPaintPopupOn = true;
    win.Area().MImage->hide();
    ScaleT& S = *MainScale;
    const int W = S.x.VHigh;
    const int H = S.y.VHigh;
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const QPoint s(startposx, startposy);
    bool change = true;
    // Pixel rows grow downward, so the lower y bound comes from the rectangle's bottom row and the
    // upper bound from its top.
    Extended Lx = 0, Ly = 0, Hx = 0, Hy = 0;
    if (Zoomtype == ztZoomIn) {
        const TZoomFactors f = ZoomInFactors(s, QPoint(endposX - shiftX, endposY - shiftY),
                                             W, H, MovX, movY, ctrl);
        // A preview shift is in enlarged pixels, so it is scaled by width / W into current pixels.
        // Example: fx = 2, W = 800, shiftX = 100 moves the left edge 50 px.
        const int left = f.left - RoundChecked(Extended(shiftX) * f.width / W);
        const int top = f.top - RoundChecked(Extended(shiftY) * f.height / H);
        Lx = S.x.VtoW(left);
        Hx = S.x.VtoW(left + f.width);
        Ly = S.y.VtoW(top + f.height);
        Hy = S.y.VtoW(top);
        // An unchanged view commits nothing and so adds no undo step.
        change = f.fx != 1 || f.fy != 1 || shiftX != 0 || shiftY != 0;
    } else if (Zoomtype == ztPan) {
        const int dx = endposX - startposx;
        const int dy = endposY - startposy;
        // When pixel 0 maps to Low, 2·Low − VtoW(dx) is Low minus the world length of dx pixels,
        // so the view moves against the drag and the graph follows the pointer.
        Lx = 2 * S.x.Low - S.x.VtoW(dx);
        Hx = 2 * S.x.High - S.x.VtoW(W + dx);
        Ly = 2 * S.y.Low - S.y.VtoW(H + dy);
        Hy = 2 * S.y.High - S.y.VtoW(dy);
        change = dx != 0 || dy != 0;
    } else {
        // Where the current view lies in the new one gives the new ranges.
        const TZoomFactors f =
            ZoomOutFactors(Zoomtype, s, QPoint(endposX, endposY), W, H, ctrl);
        const int left = f.left + shiftX;
        const int top = f.top + shiftY;
        const Extended ax = S.x.VtoW(left), bx = S.x.VtoW(left + f.width);
        // kx is the share of the new range that the current range takes. Example: range 0..10
        // placed at world 2.5..7.5 gives kx = 0.5, Lx = −5 and Hx = 15.
        const Extended kx = (bx - ax) / (S.x.High - S.x.Low);
        Lx = S.x.Low + (S.x.Low - ax) / kx;
        Hx = S.x.High + (S.x.High - bx) / kx;
        const Extended ay = S.y.VtoW(top + f.height), by = S.y.VtoW(top);
        const Extended ky = (by - ay) / (S.y.High - S.y.Low);
        Ly = S.y.Low + (S.y.Low - ay) / ky;
        Hy = S.y.High + (S.y.High - by) / ky;
    }
    // A Shift click opens the context menu; so does a right click, but not the end of a pan.
    const bool atPress = X == startposx && Y == startposy;
    const bool menu = (Shift.testFlag(Qt::ShiftModifier) && atPress) ||
                      (Button == Qt::RightButton && !(Zoomtype == ztPan && change));
    // Reset before the commit, so a press with no hover in between starts a zoom-in.
    Zoomtype = ztZoomIn;
    if (change) S.SetAreaplus(LImage, Lx, Ly, Hx, Hy, true);
    win.Status().ShowViewRange();
    EndDrag();
    // GPaintPopupOn may have been cleared again by EndDrag in the locked modes, which then keeps
    // the menu closed.
    if (menu && win.Pointer().GPaintPopupOn)
        win.PopupGraphMenu(win.Area().GPaint->mapToGlobal(QPoint(X, Y)));
}

void TZoomTool::GPaintDblClick(QPoint at) {
    ScaleT& S = *MainScale;
    zoompointX = S.x.VtoWE(at.x());
    zoompointY = S.y.VtoWE(at.y());
    // The flag makes the next ZoomMouseDown start nothing.
    dblclickON = true;
    const Extended hx = (S.x.High - S.x.Low) / 2;
    const Extended hy = (S.y.High - S.y.Low) / 2;
    // The view keeps its width and height and is centred on the clicked point.
    S.SetAreaplus(LImage, zoompointX - hx, zoompointY - hy, zoompointX + hx, zoompointY + hy, true);
}

void TZoomTool::FormMouseWheel(Qt::KeyboardModifiers, int WheelDelta, QPoint MousePos) {
    const QPoint P = win.Area().GPaint->mapFromGlobal(MousePos);
    // Only a pointer over the drawing area, edges included, zooms.
    if (P.x() >= 0 && P.x() <= win.Area().GPaint->width() && P.y() >= 0 && P.y() <= win.Area().GPaint->height())
        WheelZoomStep(P, WheelDelta, WheelDivisor);
}

void TZoomTool::WheelZoomStep(QPoint P, int WheelDelta, int Divisor) {
    // Each step restarts the wait, so the commit comes WheelCommitMs after the last step.
    TimerWheel->stop();
    ScaleT& S = *MainScale;
    TWheelRec& w = wheelRec;
    // On the first step of a burst, the zoom point and the picture snapshot are fixed for the
    // whole burst.
    if (w.WheelStart) {
        // Near the middle of the view the zoom keeps the middle, elsewhere the pointer's place.
        if (std::abs(P.x() - S.x.VHigh / 2) + std::abs(P.y() - S.y.VHigh / 2) >= Scaled(50)) {
            zoompointX = S.x.VtoW(P.x());
            zoompointY = S.y.VtoW(P.y());
            w.CenterX = P.x();
            w.CenterY = P.y();
        } else {
            zoompointX = (S.x.High + S.x.Low) / 2;
            zoompointY = (S.y.High + S.y.Low) / 2;
            w.CenterX = S.x.WtoV(zoompointX);
            w.CenterY = S.y.WtoV(zoompointY);
        }
        w.WheelSum = 0;
        PreparePreviewImage();
        w.WheelStart = false;
    }
    w.WheelSum += WheelDelta;
    // Example: a sum of 1386 gives exp(0.693) = 2. Beyond ±4605 the clamp to 0.1..10 holds the
    // factor.
    const Extended f =
        std::min<Extended>(std::max<Extended>(std::exp(Extended(w.WheelSum) / Divisor), 0.1L), 10);
    PendZoom(f, f);
}

void TZoomTool::PendZoom(Extended fx, Extended fy) {
    ScaleT& S = *MainScale;
    const Extended zx = zoompointX;
    const Extended zy = zoompointY;
    // Each bound moves toward the zoom point by the factor. Example: 0..10 about 5 with f = 2
    // gives 2.5..7.5.
    wheelRec.NewXLow = (S.x.Low - zx) / fx + zx;
    wheelRec.NewXHigh = (S.x.High - zx) / fx + zx;
    wheelRec.NewYLow = (S.y.Low - zy) / fy + zy;
    wheelRec.NewYHigh = (S.y.High - zy) / fy + zy;
    ZoomPreview(S.x.WtoVE(zx), S.y.WtoVE(zy), fx, fy);
    TimerWheel->start(WheelCommitMs);
}

void TZoomTool::TimerWheelTimer() {
    TimerWheel->stop();
    // A pinch that goes on measures its next moves from the committed window.
    pinch.Rebase(wheelRec);
    // The next wheel step starts a new burst with a fresh snapshot.
    wheelRec.WheelStart = true;
    MainScale->SetAreaplus(LImage, wheelRec.NewXLow, wheelRec.NewYLow, wheelRec.NewXHigh,
                           wheelRec.NewYHigh, true);
    win.Area().MImage->hide();
}

void TZoomTool::ZoomPreview(Extended cx, Extended cy, Extended fx, Extended fy) {
    const ScaleT& S = *MainScale;
    // Both axes stretch about the zoom point's pixel, with the start pixel in wheelRec as the
    // gesture's fixed pixel.
    const TPreviewStrip h = PreviewStrip(cx, wheelRec.CenterX, fx, S.x.VHigh);
    const TPreviewStrip v = PreviewStrip(cy, wheelRec.CenterY, fy, S.y.VHigh);
    ShowPreview(h.left, v.left, h.width, v.width, h.srcLeft, v.srcLeft, h.srcWidth, v.srcWidth,
                std::nullopt);
}

void TZoomTool::PreparePreviewImage() {
    GraphWindowServices& g = GraphAreaForm();
    // Over a background picture the preview holds the graph alone, its white transparent, so
    // that the picture stays where it is.
    previewTransparent =
        BackgroundOn && g.BackgroundPicture() != nullptr && !win.Background().Imgbackup2().Empty();
    if (previewTransparent) {
        previewSource.Assign(win.Background().Imgbackup2());
        // Any free-pen drawing is added onto the copy of the background layer.
        if (!g.FreePenEmpty()) g.FreePenDrawAll(previewSource.Canvas());
    } else {
        previewSource.Assign(LImage[0]);
    }
    const int w = previewSource.Width();
    const int h = previewSource.Height();
    previewPicture.SetSize(w, h);
    TCanvas& c = previewPicture.Canvas();
    c.CopyMode = CopyRasterOp();
    c.Draw(0, 0, previewSource);
    win.Area().MImage->setPixmap(PreviewPixmap(previewPicture.Image(), previewTransparent));
    // At first the whole snapshot covers GPaint, unstretched.
    win.Area().MImage->setGeometry(win.Area().GPaint->geometry());
    win.Area().MImage->show();
}

void TZoomTool::ShowPreview(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                            std::optional<QPoint> cross) {
    // Only the part over the drawing area is made: a picture dragged far out costs nothing.
    const TStretchPart part =
        ClipStretch(dx, dy, dw, dh, sx, sy, sw, sh, win.Area().GPaint->width(), win.Area().GPaint->height());
    if (part.Empty()) {
        win.Area().MImage->hide();
        return;
    }
    // previewPicture is rebuilt from previewSource on each call, at the size of the visible part
    // only.
    previewPicture.SetSize(part.destWidth, part.destHeight);
    TCanvas& c = previewPicture.Canvas();
    c.CopyMode = CopyRasterOp();
    c.CopyRect(TRect{0, 0, part.destWidth, part.destHeight}, previewSource,
               TRect{part.srcLeft, part.srcTop, part.srcLeft + part.srcWidth,
                     part.srcTop + part.srcHeight});
    {
        // The 30 px frame follows the unclipped destination, so edges outside the area fall off
        // the picture.
        OverlayPen pen(c, ZoomColor(ZoomMark::Preview), 30);
        const int ox = dx - part.destLeft;
        const int oy = dy - part.destTop;
        c.Rectangle(ox, oy, ox + dw, oy + dh);
    }
    if (cross) DrawCross(c, cross->x() - part.destLeft, cross->y() - part.destTop);
    win.Area().MImage->setPixmap(PreviewPixmap(previewPicture.Image(), previewTransparent));
    // MImage lies in GPaint's parent, so it sits at GPaint's position plus the part's offset.
    win.Area().MImage->setGeometry(win.Area().GPaint->x() + part.destLeft, win.Area().GPaint->y() + part.destTop,
                            part.destWidth, part.destHeight);
    win.Area().MImage->show();
}

void TZoomTool::WMTouch(const TTouchRecords& records) {
    const TPinchAction a = pinch.Handle(records, wheelRec);
    // A pinch that ends with a pending move commits at once rather than waiting for the timer;
    // Start and None show nothing.
    if (a.kind == TPinchAction::End && a.commit)
        TimerWheelTimer();
    else if (a.kind == TPinchAction::Move)
        GesturePreview(a.P, a.fx, a.fy);
}

void TZoomTool::GesturePreview(QPointF P, Extended fx, Extended fy) {
    TimerWheel->stop();
    ScaleT& S = *MainScale;
    // Every pinch move fixes a new world zoom point from P and takes a fresh snapshot. The pending
    // window then waits for the timer or the pinch's end.
    zoompointX = S.x.VtoWE(P.x());
    zoompointY = S.y.VtoWE(P.y());
    wheelRec.WheelSum = 0;
    PreparePreviewImage();
    PendZoom(fx, fy);
}
