// The zoom and pan tool of the graph window: the zoom tool's drag (zoom in, zoom out, pan), the
// pan that a right, middle or Shift+left drag starts in the other modes, the double click that
// centres the view on the pointer, the wheel, whose notches add up to one zoom committed 700 ms
// after the last one, and the two-finger pinch, committed like the wheel. While a gesture runs
// MImage shows a stretched copy of the picture; only the commit changes the view. The tool owns
// the gesture's state; the window passes it the pointer, wheel and touch events.
#pragma once

#include "core/numeric.h"
#include "graphwindow/touch_pinch.h"
#include "platform/bitmap.h"

#include <QPoint>
#include <QPointF>
#include <Qt>

#include <optional>

class QMouseEvent;
class QTimer;
class TGraphAreaForm;

// Pending wheel and touch zoom: whether the next wheel notch starts a new gesture, the pending
// world window, the wheel delta added up in this gesture, and the pixel of the wheel centre or
// of the pinch start.
struct TWheelRec {
    bool WheelStart = true;
    Extended NewXLow = 0;
    Extended NewYLow = 0;
    Extended NewXHigh = 0;
    Extended NewYHigh = 0;
    int WheelSum = 0;
    int CenterX = 0;
    int CenterY = 0;
};

class TZoomTool {
public:
    explicit TZoomTool(TGraphAreaForm& window);
    ~TZoomTool();
    TZoomTool(const TZoomTool&) = delete;
    TZoomTool& operator=(const TZoomTool&) = delete;

    // The drag: the zoom tool's own, or a pan that another mode hands over with its press.
    void ZoomMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ZoomMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void ZoomMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The double click centres the view on pixel `at`; the press that comes with it starts
    // nothing.
    void GPaintDblClick(QPoint at);
    // MousePos on the screen; only a wheel over the drawing area zooms.
    void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, QPoint MousePos);
    void WheelZoomStep(QPoint P, int WheelDelta, int Divisor);
    // Commits the pending wheel or touch zoom.
    void TimerWheelTimer();
    // The two-finger pinch: its records, and the pending window for a stretch by (fx, fy)
    // about pixel P with its preview.
    void WMTouch(const TTouchRecords& records);
    void GesturePreview(QPointF P, Extended fx, Extended fy);
    // MImage shows the picture stretched by (fx, fy) about pixel (cx, cy).
    void ZoomPreview(Extended cx, Extended cy, Extended fx, Extended fy);
    // MImage over the drawing area with a copy of the current picture.
    void PreparePreviewImage();
    // A drag under way ends without changing the view and its preview goes: the mode changes.
    void Cancel();

    // The status bar hint of the gesture the pointer would start (ztZoomIn .. ztPan).
    int Zoomtype = 0;
    // World coordinates of the last zoom centre.
    Extended zoompointX = 0;
    Extended zoompointY = 0;
    // The press of a double click was taken; the next press starts nothing.
    bool dblclickON = false;
    TWheelRec wheelRec;
    TPinchGesture pinch;
    QTimer* TimerWheel = nullptr; // runs while a wheel or touch zoom is pending
    // The last position the tool's drag saw: where its press was until the pointer moves, so
    // the place of the right press that opens the context menu.
    int endposX = 0;
    int endposY = 0;
    static constexpr int WheelCommitMs =
        700; // a pending zoom commits this long after its last step

private:
    // The zoom tool without a press: the gesture the pointer would start, its cursor and marks.
    void ZoomHover(Qt::KeyboardModifiers Shift, int X, int Y);
    // The preview of the gesture under way.
    void DrawZoomPreview(Qt::KeyboardModifiers Shift, int X, int Y);
    // The zoom-out centre from zoompointX, zoompointY, kept 45 pixels inside the view.
    void FixZoomOutCentre();
    // MImage shows the source rectangle stretched onto the destination (pixels of the drawing
    // area, cut to it), framed, with a cross at a pixel of the drawing area when given.
    void ShowPreview(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                     std::optional<QPoint> cross);
    // The pending window for a stretch by (fx, fy) about the zoom centre, its preview, and the
    // commit timer started anew.
    void PendZoom(Extended fx, Extended fy);
    // The tool's drag is over: outside the zoom tool the mode's own handlers come back.
    void EndDrag();

    TGraphAreaForm& win;
    bool dragOn = false; // a drag of this tool is under way
    int startposx = 0;   // the press, or the zoom-out centre
    int startposy = 0;
    int shiftX = 0; // pan offset added with Shift during a zoom drag
    int shiftY = 0;
    int MovX = 0; // sign of the first substantial movement of a zoom drag, 0 until then
    int movY = 0;
    TBitmap previewSource;           // the picture the previews stretch
    TBitmap previewPicture;          // what MImage shows
    bool previewTransparent = false; // white shows the background picture through
};
