// Auto-repeat of a parameter row's step buttons and their touch gestures. A press steps at
// once; then a timer on the program's clock steps again after RepeatDelay, and on each later
// pass reads the pointer over the button panel: its sideways offset shortens the interval and
// its height chooses the step factor (IncParameter2). A release anywhere, the window losing
// the activation, Esc or F1, or a window closing during a step's drawing stops it; a click
// without the mouse steps once. A touch on the button panel shows the speed
// indicator and steps as the finger moves; a vertical swipe on the step-size panel presses its
// up or down button. NowParamDraw is set from the press to the stop; a press or a gesture
// arriving meanwhile is ignored.
#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class QTouchEvent;
class TPrmList;

class TParamRepeat final : public QObject {
public:
    // nowParamDraw is the data panel's flag, set while a repeat or a gesture steps.
    explicit TParamRepeat(bool& nowParamDraw);
    ~TParamRepeat() override;
    TParamRepeat(const TParamRepeat&) = delete;
    TParamRepeat& operator=(const TParamRepeat&) = delete;

    // Takes over the step buttons and the two button panels of a row.
    void Attach(TPrmList& row);

    // A left press on the decrease (mode 2) or increase (mode 1) button of `row`.
    void AutoRepeatStep(TPrmList& row, int mode);
    // One step from pointer position p in the button panel's coordinates: direction from its
    // x, factor from its y; the chosen button is shown down.
    void IncParameter2(TPrmList& row, QPoint p);
    // The timer's pass: a step when the deadline on the clock has come, else the timer is set
    // again for the rest. Tests call it after moving the fake clock.
    void Poll();
    // Ends a repeat or a gesture: indicator hidden, stickers refreshed, buttons released,
    // NowParamDraw cleared. A stop during a step ends the repeat after that step.
    void Stop();

    bool Running() const { return row != nullptr; }
    // The milliseconds the running repeat waits after its next step.
    std::int32_t Interval() const { return interval; }

    // Applies the row's step-size text before a repeat starts (as leaving the edit does).
    std::function<void(int row)> ApplyStepText = [](int) {};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Source { Mouse, Touch };
    void Begin(TPrmList& r, Source s);
    void Arm();
    bool StepPanelTouch(TPrmList& r, QTouchEvent& e);
    bool StepSizeTouch(TPrmList& r, QTouchEvent& e);
    void Step(TPrmList& r, int mode, long double factor);
    TPrmList* RowOfPanel(QObject* watched, bool stepSize) const;

    bool& nowParamDraw;
    std::vector<TPrmList*> rows;
    TPrmList* row = nullptr; // the row repeating, null when idle
    Source source = Source::Mouse;
    QTimer timer;
    std::uint64_t deadline = 0;  // of the running wait
    std::uint64_t lastStep = 0;  // clock time of a gesture's last step
    std::int32_t interval = 0;
    int half = 1;               // half the button panel's width
    QPoint pointer;             // global pointer position
    bool pressSeen = false;     // a mouse press on a step button came first; pointer is its place
    bool starting = false;      // the step-size text is being applied before a held repeat
    bool releasedEarly = false; // the button came up meanwhile: one step only
    bool stepping = false;
    bool stopAfterStep = false;
    QPointF swipeStart;         // where a touch on a step-size panel began
};
