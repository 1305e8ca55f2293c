// A dialog that a click opens may come up under the pointer, where the rest of that click's
// gesture would reach it: the second click of a double-click on a row would press the button that
// lies there (削除 would empty the point dialog), and the pointer resting on an attribute button
// would open its picker though it was never moved onto it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>

class QMouseEvent;
class QWidget;
class QWindow;

// Until the pointer moves after a showing, a press where it rests is held: when it completes a
// double-click, it, the double-click and the release are dropped; otherwise it is handed on
// before the event that follows it. And until then the pointer does not enter the dialog's
// controls: they are entered at its first move.
class TOpeningPointer final : public QObject {
public:
    explicit TOpeningPointer(QWidget& dialog);

    // The dialog is being shown: the pointer's place now is where it rests.
    void Shown();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void HandOnPress();

    QWidget& dialog;
    QPointer<QWindow> window;
    std::optional<QPoint> resting;
    std::unique_ptr<QMouseEvent> heldPress;
    bool dropping = false; // a dropped press: its double-click and release follow
    bool enterHeld = false;
};
