// The small borderless window with the program's name: the splash while the program starts and
// the about box of the help menu. It is dragged by its body and closes when it loses the focus.
#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;

class Tversion final : public QWidget {
public:
    Tversion();
    void Dismiss();

    QFrame* Panel1;
    QLabel* Label4; // name and version
    QLabel* Label5; // subtitle
    QLabel* Label3; // credit line
    QLabel* Label2; // date line
    QLabel* Image1; // the splash picture
    QLabel* Image2; // the about-box picture, hidden at creation
    bool nowdown = false;

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPoint downPos;
};

// The one window in use, if any.
extern QPointer<Tversion> version;

// Shows the splash while the windows are built behind it.
void ShowSplash();
// Closes the splash once it has been on screen for 500 ms: at once when that time has passed,
// else from the message loop when it has.
void EndSplash();
// Closes the splash once the first picture is drawn (nothing when it is gone already).
void ReleaseSplash();
// Opens the about box anew, without waiting; a window still open is closed first.
void ShowAboutBox();
