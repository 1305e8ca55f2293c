// The options dialog: the options of the document, the view and the program on its pages,
// filled from the option globals when it opens and checked on OK before anything is written.
// Modal; created by OpenOptionsDialog and released when it closes.
#pragma once

#include "core/bounded_array.h"
#include "core/numeric.h"
#include "dialogs/dialog_base.h"

#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TPanelsPage;

// The pages as OpenOptionsDialog numbers them.
enum TOptionsPage {
    opRegular = 1,
    opArea = 2,
    opScale = 3,
    opGraph = 4,
    opFunction = 5,
    opDataPanel = 6,
};

// One key of the preset page: what FillPreset writes into the controls.
struct TOptionPreset {
    const char* name;      // the key's control name
    const char16_t* label; // caption of its panel
    std::uint8_t kmode;    // 1 radians, 2 degrees
    bool complex;
    Extended xLow, xHigh, yLow, yHigh;
    const char16_t* xStep; // tick step texts; null leaves the combo as it is
    const char16_t* yStep;
    bool polar;
    bool degreeSign; // the degree sign after the x tick labels
};
extern const std::array<TOptionPreset, 6> OptionPresets;

class TDetailForm : public TDialogBase {
public:
    explicit TDetailForm(QWidget* Parent = nullptr);
    ~TDetailForm() override;
    TDetailForm(const TDetailForm&) = delete;
    TDetailForm& operator=(const TDetailForm&) = delete;

    // Every control from the current options; the preset keys released.
    void FormShow();
    // Selects a page by its number; any other number selects the scale page.
    void SelectPage(int Page);
    // Checks everything, then hides, takes one undo snapshot and applies the pages in order.
    void BtnOkClick();
    void btnCancelClick();
    // The enabling that follows the page shown.
    void pagecontrol1Change();

    // Checks every entry in turn; the first failure shows its message (or corrects the edit)
    // and gives false. Writes no option. Fills the values OK applies.
    bool ValidateOptions();
    // The slice count edit as an integer 1..200 into sliceno; otherwise the message and the
    // edit shows sliceno again.
    bool CheckSliceCount();

    // The apply steps of OK, in this order; they redraw once.
    void ApplyGraphOptions();
    void ApplyScaleOptions();
    void ApplyAreaOptions();
    void ApplyFontOptions();
    void ApplyDataPanels();

    // Presets and resets fill controls only; OK applies them.
    void PresetClick(int i); // index into OptionPresets
    void FillPreset(const TOptionPreset& P);
    void ResetPresetButtons();
    void AreaInit();
    void ScaleInit();
    void btnInit3Click();
    void btnInit4Click();
    void btninit5Click();

    // Small handlers.
    void SBRadClick();
    void SBDegClick();
    void cbComplexClick();
    void sbVLXClick();
    void sbVLTClick();
    void cbXscaleClick();
    void cbYScaleClick();
    // cbDegree only in degrees with the x tick labels checked and enabled.
    void EnableDegreeSign();
    // The y-axis controls only for rectangular axes; Pressed: the key was pressed, so the x
    // label becomes "X" (polar) or "x".
    void sbAtPolorClick(bool Pressed);
    // The keypad on a tick-step combo or a view bound.
    void EditXDblClick(QComboBox* Combo);
    void xEdit1DblClick(QLineEdit* Edit);

    // Working fields.
    std::uint8_t kmode = 1;
    std::uint8_t Amode = 1;
    std::uint8_t Lmode = 2;
    int SfSize = 10;
    int Aino = 0;
    int Swidth = 1;
    int Dmode = 1;
    int Cmode = 1;
    int Tmode = 1;
    int sliceno = 10;
    bool AreaInitialized = false;
    // What ValidateOptions found: the view bounds (x low, x high, y low, y high), the screen
    // size, the table size and the tick steps.
    std::array<Extended, 4> Bounds{};
    std::int32_t NewWidth = 0;
    std::int32_t NewHeight = 0;
    std::int32_t NewRows = 0;
    std::int32_t NewColumns = 0;
    std::array<Extended, 2> Steps{};

    QTabWidget* pagecontrol1;
    QWidget *RegularSheet, *AreaSheet, *ScaleSheet, *graphsheet, *FuncSheet, *FontSheet;
    TPanelsPage* datapanel;
    QPushButton *BtnOk, *btnCancel;

    // Area page.
    QLineEdit *Edit3, *Edit4;
    std::array<QLineEdit*, 4> BoundEdits{}; // xEdit1, Xedit2, Yedit1, Yedit2
    QGroupBox* RangeGroup;
    QCheckBox *cbArea, *cbRectOn, *cbScreensize;
    QPushButton* btnInit1;

    // Scale page.
    QGroupBox *GBoxX, *GBoxY;
    QCheckBox *CheckXAxes, *CheckYAxes, *cbXscale, *cbYScale, *CheckXScale, *CheckYScale;
    QCheckBox *CheckXValue, *CheckYValue, *cbDegree, *cbAddi;
    QComboBox *EditX, *Edity;
    QLineEdit *EditLx, *EditLy;
    QLabel *LabelStepY, *LabelLetterY;
    QToolButton *sbVLX, *sbVLT;
    BoundedArray<QToolButton*, 1, 6> sbL{};
    BoundedArray<QToolButton*, 1, 4> RBmesh{};
    QToolButton *sbLP0, *sbLP1, *sbAtRect, *sbAtPolor, *sbfrc, *sbdec;
    QToolButton *sbAxesColor0, *sbAxesColor1;
    QComboBox* cbTextSize;
    QPushButton* btnInit2;

    // Graph page.
    QCheckBox *cbShowSync, *cbShowProperty, *cbAimgOfPaint, *cbAImgMouseup, *cbdraggableview;
    BoundedArray<QToolButton*, 0, 4> sbAimg{};
    BoundedArray<QToolButton*, 0, 3> sbSwidth{};
    BoundedArray<QToolButton*, 0, 2> sbDrawF{};
    QToolButton *sbEs0, *sbEs1, *sbnormal, *sbreverse;
    QComboBox* CbArcSize;
    QPushButton* btnInit3;

    // Function page.
    QToolButton *SBRad, *SBDeg, *SBAmZero, *SBAmPi, *SBLmDecimal, *SBLmNature;
    QCheckBox *cbNRadius, *cbComplex, *cbTheta;
    QLineEdit *edSliceno, *EditLine, *EditColumn;
    QPushButton* btnInit4;

    // Font page.
    QComboBox *cbFontStickerEdit, *cbFontScriptEdit, *cbFontStickerSmall, *cbFontStickerLarge;
    QPushButton* btninit5;

    // Preset page: the keys in the order of OptionPresets and the frames around them.
    std::array<QToolButton*, 6> PresetKeys{};
    std::array<QFrame*, 6> PresetFrames{};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override; // Esc and the title bar's close: Cancel

private:
    void BuildAreaSheet();
    void BuildScaleSheet();
    void BuildGraphSheet();
    void BuildFuncSheet();
    void BuildFontSheet();
    void BuildRegularSheet();
    void ShowAngleKeys();
    // The label text size must be a number; a text that is none is put back as it was shown.
    bool ValidateTextSize();
    bool ValidateScreenSize();
    bool ValidateBounds();
    // Rows or columns into Lo..Hi: an out-of-range value is written back and fails silently.
    bool ValidateTableEdit(QLineEdit& Edit, std::int32_t Current, int Lo, int Hi,
                           std::int32_t& N);

    // The texts the bounds were shown with: an unchanged text stands for the exact bound.
    std::array<QString, 4> boundShown;
};

// Creates the dialog, selects page Page (see TOptionsPage), runs it modally and releases it;
// the modal result.
int OpenOptionsDialog(int Page);
