// The formula keypad window: the edit line relexed on every change, its typeset preview, four
// pages of keys, the calculation with its result box, and the hidden trace memo. Created hidden
// at start-up and kept for the run.
#pragma once

#include "dialogs/dialog_base.h"
#include "dialogs/keypad_calculation.h"
#include "dialogs/keypad_line.h"
#include "platform/bitmap.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TCalcForm : public TDialogBase {
public:
    explicit TCalcForm(QWidget* Parent = nullptr);
    ~TCalcForm() override;
    TCalcForm(const TCalcForm&) = delete;
    TCalcForm& operator=(const TCalcForm&) = delete;

    // The relex and preview after a change of the edit line.
    void EditCalcChange();
    // A key of the key table by its control name; false when there is none.
    bool PressKey(const QString& Name);
    void BackSpace();
    void DeleteKey();
    // "計算" on the edit line.
    void Calculate();
    // The result box to the clipboard.
    void CopyResult();
    // Shows the keypad as a calculator, or hides it when shown.
    void ToggleCalculator();
    // Shows or hides the keys that depend on complex numbers.
    void ApplyComplexMode(bool ComplexMode);
    // With Alt held the form is sizeable and shows the trace memo.
    void ApplyShowModifiers(Qt::KeyboardModifiers Modifiers);

    QLineEdit* Editcalc;
    QLineEdit* EditCheck;
    QLabel* EqualImage;
    QWidget* PanelImage;
    QTabWidget* Pages;
    QLabel* hintbar;
    QPlainTextEdit* Memo2;
    KeypadSources Sources;
    QString TextType; // the recognised text of the last relex

    const TBitmap& Picture() const { return picture; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildPages();
    KeypadLine Line() const;
    void SetLine(const KeypadLine& L);
    void ShowPicture();
    // Esc: asks before dropping the input; true when the form was hidden.
    bool AskCancel();

    TBitmap picture{1400, 70};
    TypingBrake brake;
    int rightEnd = 0;
    int dragX = 0;
    int dragPanelX = 0;
    bool dragging = false;
    bool changing = false;
};
