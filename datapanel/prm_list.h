// One row of the parameters panel: the name button, the value edit, the decrease and increase
// buttons, the step-mode button, the step-size edit with its two buttons, and the image of the
// defining formula. The row owns no controls (the panel does); its order and DataVisible live in
// PanelState.ParamRows.
#pragma once

#include "core/numeric.h"

class QFont;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// Sizes shared by every row, from the current text size.
struct TPrmRowMetrics {
    int letterFontSize = 0; // pixel sizes
    int valueFontSize = 0;
    int stepFontSize = 0;
    int height = 0;     // prmHeight: the value edit's height
    int buttonWidth = 0; // each step button
    int letterWidth = 0;
    int valueWidth = 0; // fits "1.23456789"
    int stepWidth = 0;  // fits "0.00001"
};

// The metrics for the current FormulaTextSize and presentation mode, measured in the font family
// of Font (the panel's, which the row's edits take). A row wider than RowWidth (when it is above
// 0) has its two edits narrowed, in proportion to their widths, so that it ends within RowWidth.
TPrmRowMetrics PrmRowMetrics(const QFont& Font, int RowWidth = 0);

class TPrmList {
public:
    // The controls of parameter `index` (1..14) in `panel`.
    TPrmList(QWidget* panel, int index);
    TPrmList(const TPrmList&) = delete;
    TPrmList& operator=(const TPrmList&) = delete;

    // Sizes, fonts and places of the controls from the metrics.
    void Layout(const TPrmRowMetrics& m);

    int Index() const { return index; }
    Extended dp() const; // the parameter's step
    Extended dxr() const { return 50 * dp(); }

    // Name button released and value edit shown; a parameter defined by a formula shows its
    // definition image with a read-only value edit, any other its step controls.
    void Show();
    // The row greyed: step controls hidden, name button pressed, value edit read-only and
    // without its double-click, definition image disabled.
    void disabled();
    void Hide();
    void SetTop(int top);

    // The value edit's double-click opens the keypad (kept while the row is disabled).
    bool DoubleClickOn() const { return dblClickOn; }

    QLabel* ImgDef;
    QToolButton* Letter;
    QLineEdit* Ebox;
    QWidget* prmpanel; // holds BtnDwn and BtnUp
    QToolButton* BtnDwn;
    QToolButton* BtnUp;
    QToolButton* btndelta;
    QLineEdit* Cbdelta;
    QWidget* prmpanelD; // holds btnDup and BtnDDwn
    QToolButton* btnDup;
    QToolButton* BtnDDwn;

    int Btop = 0;
    int sorder = 0;

private:
    int index;
    bool dblClickOn = true;
    bool keptDblClick = false; // disabled() took the double-click away
};
