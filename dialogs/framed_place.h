// A dialog's place on the screen counting the frame the window manager gives it, also in the
// moments after a showing while the window manager maps and frames it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QWidget;

// Watches a dialog for two seconds after each showing. Placed before the window manager had
// framed it, it may then stand elsewhere than asked: framed otherwise than estimated, or, on a
// busy machine, put at the screen's top-left with its caption above the screen. When its frame
// is first known, and whenever the window manager moves it until the two seconds are over, a
// frame that leaves the available area brings the dialog back where it was placed, and in.
class TFramedPlace final : public QObject {
public:
    // `framed` gives the window whose frame stands for the dialog's until it has its own.
    TFramedPlace(QWidget& dialog, std::function<const QWidget*()> framed);

    // The dialog was placed for a showing: its frame is kept inside the available area now,
    // before it is framed counted as the one `framed` has, and the dialog is watched.
    void Placed();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // `moved`: the window manager moved the dialog.
    void Look(bool moved);

    QWidget& dialog;
    std::function<const QWidget*()> framed;
    QTimer timer;
    int ticksLeft = 0;
    QPoint placed;         // the client area's place at the showing
    bool hasFrame = false; // the dialog's frame was known when it was last looked at
};
