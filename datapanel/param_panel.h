// The parameters panel's rows and what they do: which rows show and in which order, the value
// and step-size edits, the step buttons, the step-mode button, the keys of the value edits and
// the double-clicks that open the formula keypad. It fills the data-panel services that the
// renderer calls (SetAllParam, ShowParamText, TrySetParam, ParamTextApplied) and the store
// routines' parameter-row hook (ShowParamRows) for its lifetime.
#pragma once

#include "core/bounded_array.h"
#include "core/document_notice.h"
#include "core/numeric.h"
#include "datapanel/prm_list.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;
class TParamRepeat;

class TParamPanel final : public QObject {
public:
    // The rows in `panel` (PanelPrm); `afterImageButton` is SBAimg; `nowParamDraw` the data
    // panel's flag set while the step buttons repeat (the panel's own one when null).
    TParamPanel(QWidget* panel, QAbstractButton* afterImageButton, bool* nowParamDraw = nullptr);
    ~TParamPanel() override;
    TParamPanel(const TParamPanel&) = delete;
    TParamPanel& operator=(const TParamPanel&) = delete;

    // Sizes and fonts of every row for the current text size, each row within RowWidth (0: no
    // limit); the row height.
    int ApplyFontSize(int RowWidth = 0);
    int RowHeight() const { return metrics.height; }
    // Rows shown at the last ShowParamRows.
    int ShownCount() const { return count; }

    // A new document: every row hidden at its design place, no definition image.
    void Reset();
    void ShowParamRows();
    void SetPrmListSorder();
    void SetparameterDisp();
    void paramInit();
    void paramInitPlus();
    bool ApplyParamText(int i);
    void SetAllParam();
    void ShowParameter();
    void SetStep(int id, Extended d);
    // Alt with an arrow outside the value edits: the first row's value edit takes the focus.
    void FocusFirstRow();

    BoundedArray<std::unique_ptr<TPrmList>, 1, 14> PrmList;
    // The parameter at each display place 1..14; 0 = none.
    std::array<int, 15> PrmsorderList{};

    // Called after ShowParamRows changed the number of shown rows: the panel's height follows.
    std::function<void()> Rearrange = [] {};
    // Opens the row menu for parameter row i at a global position (a right click on its value).
    std::function<void(int i, const QPoint& at)> RowMenu = [](int, const QPoint&) {};
    // Called after paramInit set the repeat interval back to its base: the speed bar follows.
    std::function<void()> RepeatIntervalReset = [] {};

    // The step buttons' auto-repeat and touch gestures.
    std::unique_ptr<TParamRepeat> Repeat;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The rows follow the document's notices about parameters.
    void TakeNotice(const TDocumentNotice& n);
    void Connect(TPrmList& row);
    void ValueEdited(int i);
    void ValueEntered(int i);
    // Leaving the value edit applies it as Enter does, but for a text whose computation was
    // stopped.
    void ValueLeft(int i);
    void StepEntered(int i);
    void StepModeClick(int i);
    void StepSizeClick(int i, bool up);
    void LetterClick(int i);
    void ValueDoubleClick(int i);
    void StepDoubleClick(int i);
    void MoveFocus(int i, int key);
    void ShowDefinition(int i);
    void SetValueColour(int i, bool pending);
    static void SetTextColour(QLineEdit& e, bool pending);
    int RowOf(QObject* control) const;

    QWidget* panel;
    QAbstractButton* afterImageButton;
    TPrmRowMetrics metrics;
    int count = 0;
    bool ownNowParamDraw = false;
    bool handling = false; // a value or step text is being applied (a message may move the focus)
    // The step text whose computation was stopped, per row: it waits for Enter.
    std::array<bool, 15> stepStopped{};
    std::unique_ptr<TDocumentObserver> observer;
};
