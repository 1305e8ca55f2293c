// The pointer on a sticker image. Over the graph a press picks the sticker up: it follows the
// pointer, opaque, until the release puts it down, or until its centre leaves the view, when it
// turns into a drag that the data panel's notes panel takes. A docked sticker drags once the
// pointer has moved the usual distance. A drag dropped on the graph puts the sticker there,
// centred on the pointer; one dropped on the data panel docks it, and so does one that ends
// on nothing or by Esc.
#pragma once

#include "platform/drag_tracker.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>

class TStickerImages;

class TStickerDrag {
public:
    // graphArea is the drawing area the stickers stand over; graphFrame the frame around it,
    // which takes a drop as the drawing area does.
    TStickerDrag(TStickerImages& images, QWidget* graphArea, QWidget* graphFrame);

    // Makes the control of slot i a drag source.
    void Watch(int i);

    // Pointer handlers of sticker image i; positions are global.
    void MemoImageMouseDown(int i, Qt::MouseButton Button, QPoint at);
    void MemoImageMouseMove(int i, QPoint at);
    void MemoImageMouseUp(int i, Qt::MouseButton Button);
    // The drag of image i ended over target (null: over nothing that takes it, or by Esc).
    void MemoImageEndDrag(int i, QWidget* target, QPoint at);
    // Image i dropped on the graph at (X, Y) of the drawing area: it stands there centred,
    // kept over the drawing area by at least Scaled(10) pixels each way.
    void GImageDragDrop(int i, int X, int Y);
    // Whether a sticker drag may end over target: the graph or the data panel.
    bool FormDragOver(const QWidget* target) const;

    TDragTracker& Tracker() { return *tracker; }
    // The image a press holds on the graph (0 when none).
    int Pressed() const { return pressed; }

private:
    bool OverGraph(const QWidget* target) const;

    TStickerImages& images;
    QPointer<QWidget> graphArea;
    QPointer<QWidget> graphFrame;
    std::unique_ptr<TDragTracker> tracker;
    int pressed = 0;
    QPoint pressedAt;    // global
    QPoint placeAtPress; // the image's left and top when it was pressed
};
