/*
 * Maps the program's cursor numbers to Qt cursors. Standard numbers go to Qt's built-in shapes;
 * any other number is looked up in a process-wide table of slots that callers fill, with the arrow
 * as the fallback. The program's own cursors are painted on a 32x32 transparent pixmap with
 * white-rimmed black strokes. LoadProgramCursors and LoadDragCopyCursor store them into slots and
 * must run before CursorOf can return them. WaitCursor pushes Qt's wait cursor as an override for
 * as long as the object lives.
 */
#include "platform/cursors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <map>
#include <optional>

namespace {

std::map<TCursor, QCursor>& Slots() {
    // A function-local static, built on first use and shared by every caller.
    static std::map<TCursor, QCursor> table;
    return table;
}

std::optional<Qt::CursorShape> StandardShape(TCursor number) {
    switch (number) {
    // Several numbers share one Qt shape: crDefault and crArrow both give the arrow.
    case crDefault:
    case crArrow: return Qt::ArrowCursor;
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    // nullopt means the number is not a standard one, so CursorOf goes on to the slots.
    default: return std::nullopt;
    }
}

// Black strokes with a white rim, so the cursor shows on any background.
void Stroke(QPainter& p, const QPainterPath& path, qreal width = 1.5) {
    p.setBrush(Qt::NoBrush);
    // The white pen is 2 pixels wider and drawn first, so a 1-pixel white rim shows on each side
    // of the black stroke.
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPainterPath Arrow(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    // d is a 4-pixel step back along the shaft and n is the same step turned square to it, so each
    // barb ends 4 pixels back and 4 pixels to one side of the tip.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y()) * 4;
    const QPointF n(-d.y(), d.x());
    path.moveTo(to - d + n);
    path.lineTo(to);
    path.lineTo(to - d - n);
    return path;
}

QPainterPath Hand(bool closed) {
    QPainterPath path;
    path.addRoundedRect(QRectF(9, 13, 14, 12), 4, 4); // palm
    // A closed hand's fingers start at y 10 instead of 5, so they are drawn shorter.
    const qreal fingerTop = closed ? 10 : 5;
    for (int i = 0; i < 4; ++i)
        path.addRoundedRect(QRectF(9 + i * 3.5, fingerTop, 3, 13 - fingerTop + 2), 1.5, 1.5);
    path.addRoundedRect(QRectF(5, 16, 5, 3), 1.5, 1.5); // thumb
    return path;
}

} // namespace

QCursor CursorOf(TCursor number) {
    // Standard shapes are checked first, so a slot stored under a standard number is never
    // returned.
    if (auto shape = StandardShape(number)) return QCursor(*shape);
    auto it = Slots().find(number);
    return it != Slots().end() ? it->second : QCursor(Qt::ArrowCursor);
}

void SetCursorSlot(TCursor slot, const QCursor& cursor) {
    Slots()[slot] = cursor;
}

bool HasCursorSlot(TCursor slot) {
    return Slots().count(slot) != 0;
}

void ClearCursorSlot(TCursor slot) {
    Slots().erase(slot);
}

QCursor DrawProgramCursor(ProgramCursor which) {
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The hot spot defaults to the centre pixel; Pen, Zoom and DragCopy move it.
    QPoint hot(15, 15);
    switch (which) {
    case ProgramCursor::Cross:
        // Coordinates ending in .5 put the 1-pixel lines on pixel centres, and the arms stop short
        // of the centre, leaving a gap from 12 to 19 around the hot spot.
        path.moveTo(15.5, 2);
        path.lineTo(15.5, 12);
        path.moveTo(15.5, 19);
        path.lineTo(15.5, 29);
        path.moveTo(2, 15.5);
        path.lineTo(12, 15.5);
        path.moveTo(19, 15.5);
        path.lineTo(29, 15.5);
        Stroke(p, path, 1);
        break;
    case ProgramCursor::Move:
        path = Hand(false);
        p.fillPath(path, Qt::white);
        Stroke(p, path, 1);
        break;
    case ProgramCursor::PickUp:
        path = Hand(true);
        p.fillPath(path, Qt::white);
        Stroke(p, path, 1);
        break;
    case ProgramCursor::Pen:
        path.moveTo(2, 29);
        path.lineTo(5, 21);
        path.lineTo(24, 2);
        path.lineTo(29, 7);
        path.lineTo(10, 26);
        path.closeSubpath();
        p.fillPath(path, Qt::white);
        Stroke(p, path, 1);
        // The hot spot is the pen's tip, where the path starts.
        hot = QPoint(2, 29);
        break;
    case ProgramCursor::Eraser:
        path.addRect(QRectF(8.5, 8.5, 14, 14));
        p.fillPath(path, Qt::white);
        Stroke(p, path, 1);
        break;
    case ProgramCursor::Zoom:
        path.addEllipse(QPointF(12, 12), 8, 8);
        path.moveTo(18, 18);
        path.lineTo(28, 28);
        Stroke(p, path, 2);
        // The hot spot is the centre of the lens.
        hot = QPoint(12, 12);
        break;
    case ProgramCursor::DragCopy:
        path = Arrow(QPointF(14, 14), QPointF(2, 2));
        path.addRect(QRectF(16.5, 16.5, 12, 12));
        path.moveTo(22.5, 19);
        path.lineTo(22.5, 26);
        path.moveTo(19, 22.5);
        path.lineTo(26, 22.5);
        Stroke(p, path, 1);
        hot = QPoint(2, 2);
        break;
    }
    // The painter must end before the pixmap is handed to QCursor.
    p.end();
    return QCursor(pix, hot.x(), hot.y());
}

void LoadProgramCursors() {
    SetCursorSlot(crPlaceCross, DrawProgramCursor(ProgramCursor::Cross));
    SetCursorSlot(crPickUp, DrawProgramCursor(ProgramCursor::PickUp));
    SetCursorSlot(crMoveHand, DrawProgramCursor(ProgramCursor::Move));
    SetCursorSlot(crPen, DrawProgramCursor(ProgramCursor::Pen));
    SetCursorSlot(crEraser, DrawProgramCursor(ProgramCursor::Eraser));
    SetCursorSlot(crZoom, DrawProgramCursor(ProgramCursor::Zoom));
}

void LoadDragCopyCursor() {
    // The drag-copy cursor is loaded separately and is not part of LoadProgramCursors.
    SetCursorSlot(crDragCopy, DrawProgramCursor(ProgramCursor::DragCopy));
}

WaitCursor::WaitCursor() {
    // Qt stacks override cursors, so nested WaitCursor objects each restore one level when they
    // are destroyed.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}
