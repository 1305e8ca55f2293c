// The screen's cursor table: standard shapes under negative numbers, and slots for the
// program's own cursors (drawn here), which windows select by number.
#pragma once

#include <QCursor>

using TCursor = int;

// Standard shapes.
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// The program's cursors and their slots.
enum class ProgramCursor { Cross, Move, PickUp, Pen, Eraser, Zoom, DragCopy };
constexpr TCursor crPlaceCross = 1; // placing points
constexpr TCursor crMoveHand = 2;
constexpr TCursor crPickUp = 3; // grabbing a draggable object
constexpr TCursor crPen = 4;    // free-hand pen
constexpr TCursor crEraser = 5;
constexpr TCursor crZoom = 6;
constexpr TCursor crDragCopy = -23; // dragging a panel row

// The cursor of a number: a standard shape, or the cursor put into that slot (the arrow when
// the slot is empty).
QCursor CursorOf(TCursor number);
void SetCursorSlot(TCursor slot, const QCursor& cursor);
bool HasCursorSlot(TCursor slot);
void ClearCursorSlot(TCursor slot);

// A program cursor drawn as a 32 × 32 picture with its hot spot.
QCursor DrawProgramCursor(ProgramCursor which);

// Fills slots 1..6 in the order the graph window expects: 1 cross, 3 pick-up, 2 move, 4 pen,
// 5 eraser, 6 zoom.
void LoadProgramCursors();
// Fills slot crDragCopy.
void LoadDragCopyCursor();

// Shows the busy cursor over the whole application for the object's life.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
