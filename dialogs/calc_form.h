// The formula keypad window: the edit line relexed on every change, its typeset preview, four
// pages of keys, the calculation with its result box, and the hidden trace memo. Created hidden
// at start-up and kept for the run. Every formula and typed number of the program is entered
// through one of its seven entry points, which name the target the send writes into and show
// the keypad modally.
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"
#include "dialogs/dialog_base.h"
#include "dialogs/keypad_calculation.h"
#include "dialogs/keypad_keys.h"
#include "dialogs/keypad_line.h"
#include "dialogs/keypad_targets.h"
#include "platform/bitmap.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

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
    // Shows the keypad as a calculator, or closes it when shown.
    void ToggleCalculator();
    // Shows or hides the keys that depend on complex numbers.
    void ApplyComplexMode(bool ComplexMode);
    // With Alt held the form is sizeable and shows the trace memo.
    void ApplyShowModifiers(Qt::KeyboardModifiers Modifiers);

    // The entry points. Each sets one target and the identity the text is compiled under, shows
    // the keypad modally and returns when it has closed.
    void SetFunction(const QString& Glabelcaption, int tsize, const QFont& GLabelfont,
                     TTarvikfunction& Gfunction, QWidget* GImage, int identity, TColor pcolor,
                     int startpos);
    void SetFunctionStr(const QString& Glabelcaption, int tsize, TTarvikfunction& Gfunction,
                        TColor pcolor);
    void SetUsrFunction(const QLabel& GLabel, int tsize, int functionNo, QWidget* GImage,
                        TColor pcolor);
    void SetValuePlus(const QString& Gcaption, const QFont& cfont, Extended& PrmValue,
                      QLineEdit* PrmEdit, TColor pcolor);
    void SetValuePlusC(const QString& Gcaption, const QFont& cfont, Extended& PrmValue,
                       QComboBox* PrmCbox, TColor pcolor);
    void SetTextFunction(const QString& Gcaption, const QFont& cfont, const TValue& sourcex,
                         const TValue& sourcey, const TValue& sourcez, const TValue& sourcew,
                         QLineEdit* PrmEdit, TColor pcolor);
    void SetPrmValue(const QAbstractButton& GLabel, int prmid, TTarvikfunction& gfunc,
                     Extended& Pvalue, TColor pcolor);

    // Clears the target.
    void Init();
    // The send (also Enter in the edit line).
    void BtnSendToClick();
    // Every close: the target, the edit line, the label, the variable keys and the calculation
    // values are cleared, the colour restored, the keypad hidden.
    void ResetKeypad();
    // x; y and the point key X; r.
    void EnableVariableButtons(bool X, bool Y, bool R);

    QLineEdit* Editcalc;
    QLineEdit* EditCheck;
    QLabel* LblFunction;
    QLabel* EqualImage;
    QWidget* PanelImage;
    QToolButton* sbShowArea;
    QPushButton* btnSendTo;
    QTabWidget* Pages;
    QLabel* hintbar;
    QPlainTextEdit* Memo2;
    // The preview's menu (Shift+click on it): Copy1 copies the last result.
    QMenu* PopupMenu1;
    QAction* Copy1;
    KeypadSources Sources;

    TTarvikfunction Cfunction; // TextType the lexed text, DispType its display tokens
    TValue result = EmptyValue(1);
    KeypadTarget Target;
    int FIdentity = -2;
    int STextSize = 0;
    int LfontHeight = 0;

    const TBitmap& Picture() const { return picture; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildPages();
    KeypadLine Line() const;
    void SetLine(const KeypadLine& L);
    void ShowPicture();
    // Esc: asks before dropping the input; true when the keypad was closed.
    bool AskCancel();
    // The shared start of the entry points.
    void ResetLabelFont();
    void PrepareValueEntry(const QString& Gcaption, const QFont& cfont);
    void StartEdit(const QString& Text, int Caret);
    void SetKeypadColor(TColor Color);
    // Hides the calculator, shows modally with the dialogs in Translucent see-through, returns
    // when closed.
    void ShowModalOver(const QList<QWidget*>& Translucent);
    // The calculated number in place of the expression where no image is set.
    void SubstituteCalculatedNumber();
    // Typesets the sent formula into the caller's image.
    void DrawSentImage(QWidget* Image) const;
    void CloseKeypad();

    // The keys with the separators of the time the window was built.
    std::vector<KeypadKey> keys;
    TBitmap picture{1400, 70};
    TypingBrake brake;
    int rightEnd = 0;
    int dragX = 0;
    int dragPanelX = 0;
    bool dragging = false;
    bool changing = false;
};

// The keypad of the run, or null before it exists.
TCalcForm* Keypad();
