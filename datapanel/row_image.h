// The picture control of a data-panel row: it shows a bitmap the row draws into (the typeset
// formula, a figure's icon and letters) and reports a left click.
#pragma once

#include "platform/bitmap.h"

#include <QWidget>

#include <functional>

class TRowImage final : public QWidget {
public:
    explicit TRowImage(QWidget* parent);

    // The picture takes the control's size; it is kept when the size does not change.
    void SetBounds(int left, int top, int width, int height);
    // Shows the picture as drawn now.
    void Changed() {
        blankPending = false;
        update();
    }
    // The picture of an empty row: white in a sunken frame. It is painted when the control is
    // first painted, unless the row draws its own picture (and calls Changed) before: most rows
    // stay hidden and empty, and painting them all would cost the start.
    void Blank() {
        blankPending = true;
        update();
    }
    // The click: OnClick, unless the left button still counts as held (the end of a row drag).
    void Click();

    TBitmap Picture;
    std::function<void()> OnClick = [] {};

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool blankPending = false;
};
