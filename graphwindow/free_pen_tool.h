// The free pen as the graph window's tool in its pen mode: the left button draws a stroke, the
// right button or Shift erases under a square; strokes are sampled every 2 pixels and drawn
// straight onto layer 0 and the screen, and the finished stroke is filled in. The eraser
// restores the graph without strokes from the backup. The tool owns its gesture: whether the
// pointer is outside the drawing area, the eraser square on the screen (XOR: drawn twice it
// vanishes), and the backup.
#pragma once

#include "graphwindow/free_pen.h"
#include "platform/bitmap.h"
#include "platform/cursors.h"

#include <QObject>
#include <QPoint>
#include <Qt>

#include <functional>
#include <memory>

class QMouseEvent;
class TGraphAreaForm;

// What the pen asks of the window it draws on.
struct TFreePenHost {
    // The drawing area's screen image, and showing it after a change.
    std::function<TCanvas&()> Screen;
    std::function<void()> ScreenChanged;
    // Layer 0 copied onto the screen image again.
    std::function<void()> Repaint;
    // Whether a pixel lies on the drawing area.
    std::function<bool(QPoint)> Inside;
    std::function<void(TCursor)> SetCursor;
    // Whether the context-menu event of the drawing area opens the context menu.
    std::function<void(bool)> SetPopupOn;
    // Opens the context menu at a pixel of the drawing area.
    std::function<void(QPoint)> PopupMenu = [](QPoint) {};
    // A two-finger pinch is on (its right press opens no menu).
    std::function<bool()> PinchOn = [] { return false; };
    // The pointer moved over the drawing area: the window takes the focus.
    std::function<void()> Activate = [] {};
    // The pointer moved without a stroke, at pixel row y.
    std::function<void(int y)> Hover = [](int) {};
};

class TFreePenTool {
public:
    explicit TFreePenTool(TFreePenHost host);

    // The events of the drawing area while the pen is the active tool. The drawing area does
    // not hold the pointer while a button is down: leaving it is a leave, moves outside and a
    // release outside do not reach the pen.
    void MouseDown(const QMouseEvent& m);
    void MouseMove(const QMouseEvent& m);
    void MouseUp(const QMouseEvent& m);
    void MouseLeave();

    // The pointer routines at pixels of the drawing area, and one sampled step of a stroke.
    void FreePenMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void FreePenMouseMove(int X, int Y);
    void FreePenMouseUp(Qt::MouseButton Button, int X, int Y);
    void FreePenMouseLeave();
    void FreePenStep(int X, int Y);
    // A stroke under way ends as at a leave and the eraser square goes: the mode changes.
    void Cancel();
    // The eraser button: every stroke goes and layer 0 shows the graph again.
    void EraseAll();

    // The copy of layer 0 without strokes, at the size of the view.
    void ImageBackup(const TBitmap& Wbmp);
    void SetBackupSize(int Width, int Height);
    // The stroke under way, and whether the eraser square is on the screen.
    const TFreePenState& State() const { return state; }
    bool EraserShown() const { return eraserShown; }

private:
    // The eraser square at (X, Y) on the screen, in XOR.
    void DrawEraserSquare(int X, int Y);
    void HideEraserSquare();
    // Layer 0 to the screen; the screen holds no mark afterwards.
    void Repaint();

    TFreePenHost host;
    TFreePenState state;
    TBitmap ImgBackup;
    bool penOutside = false; // a pointer move with the button held left the drawing area
    bool eraserShown = false;
    QPoint eraserAt;
    // A right press began an erase stroke that has not moved yet: its release opens the menu.
    bool menuAtRelease = false;
};

// The pen as the graph window binds it: the tool with its handler set over the drawing area,
// the pen tool button and the eraser button, and the stroke services.
class TFreePenButtons final : public QObject {
public:
    explicit TFreePenButtons(TGraphAreaForm& form);
    ~TFreePenButtons() override;
    TFreePenButtons(const TFreePenButtons&) = delete;
    TFreePenButtons& operator=(const TFreePenButtons&) = delete;

    // The pen tool button (down: the pen mode, up: the normal mode) and the eraser button.
    void tbfreepenClick(bool down);
    void sbFEraserClick();
    TFreePenTool& Tool() { return *tool; }

private:
    void FillFreePenHandlers();

    TGraphAreaForm& form;
    std::unique_ptr<TFreePenTool> tool;
};
