// The point and figure dialog: edits one point slot (a point, circle, horizontal or vertical
// lines, a polar or parametric curve, a point sequence or an equation) on a working copy SPnt.
// Formulas go through the keypad, attributes through the picker; while it is open the graph
// window plots clicks into SPnt and stores them at once, and closing without confirmation puts
// the slot back as it was when the dialog opened.
#pragma once

#include "core/graph_mode.h"
#include "core/point_records.h"
#include "dialogs/dialog_base.h"

#include <QComboBox>
#include <QLabel>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// A formula's typeset picture; a left click edits it, a right click opens its context menu.
class TFormulaImage : public QLabel {
public:
    explicit TFormulaImage(QWidget* Parent);
    void Show(const TTarvikfunction& F, int TextSize);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The label box, whose list is rebuilt each time it opens.
class TLabelCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> BeforePopup;
    void showPopup() override;
};

class TPntProperty : public TDialogBase {
public:
    explicit TPntProperty(QWidget* Parent = nullptr);
    ~TPntProperty() override;
    TPntProperty(const TPntProperty&) = delete;
    TPntProperty& operator=(const TPntProperty&) = delete;

    // Loads slot PntNo (1..22) and shows the dialog.
    void SetPntFunction(int PntNo, int parentId, bool cancelOK);
    // Formula images and controls from SPnt.
    void SetPntfunctionSub();
    // The kind buttons' action: layout, defaults and controls for kind k (0..8).
    void SetKind(int k);
    void UpdateDragCheck();
    // Shows the pattern button only with a coloured interior.
    void FormActivate();
    // The label box's list for the current kind.
    QStringList LabelTemplates() const;
    // The label: the label box's text before its first "//".
    QString LabelText() const;
    void BtnOkClick();
    void BtnCancelClick();
    void DeleteClick();
    // The step spin buttons and the gesture on their panel.
    void StepPrmD(bool up);
    void PrmDGesture(bool begin, QPoint pos);
    // The domain bounds compiled as plain expressions and drawn.
    void ShowDomain();

    TPointFunction SPnt;
    int SendPntNo = 0;
    QString ILabel;
    bool cancelOK = true;
    bool Lai = false;
    bool LocuscfnOn = false;
    QPoint Dstartpos;

    // Controls, by their names.
    QFrame* Panel1;
    std::array<QToolButton*, 9> KindButton{}; // by kind; 0 and 8 have none
    QGroupBox *GboxF, *Gbox1, *GboxR, *GboxLBL, *GboxP, *GboxL;
    QFrame* PanelOk;
    QLabel *lblx, *LblY, *lblV, *LblR, *Label12;
    TFormulaImage *ImgX, *imgY, *IMGV, *ImgR, *ImgLow, *ImgHigh;
    QCheckBox* CBcomponent;
    QLabel* LGbox1;
    QToolButton *SBPcolor, *SBPWidth, *sbPstyle, *SBLocus, *SBRcolor, *SBRwidth, *sbLstyle,
        *SBDcolor, *SBPtn, *sbFigType;
    QLabel* lbllocus;
    QCheckBox *CBDrag, *CBPAI, *cbdragR, *CBRAI, *CBLAI, *cbLabelAImage, *cbSync;
    QFrame* PanelPaint;
    QLabel* labelLocus;
    TLabelCombo* Edit1;
    std::array<QToolButton*, 10> SBLB{}; // 1..9
    QLabel* stPrmchar;
    QLineEdit* edPrmD;
    QToolButton *sbprmdup, *sbprmddwn;
    QFrame* panelprmD;
    QPushButton *BtnOK, *btnDelete, *btncancel;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildKinds();
    void BuildFormulas();
    void BuildPointGroups();
    void BuildLabelGroup();
    void BuildDomainGroup();
    void BuildOkPanel();
    void WireAttributes();
    void Layout(int k);
    void ShowAttributes();
    void EditFormula(TTarvikfunction& F, TFormulaImage* Image, const QString& Caption,
                     const QFont& Font, int StartPos);
    void EditBound(TTarvikfunction& F, const QString& Caption);
    void ComponentClick();
    // Switches between the component rows (1) and the point row (2), carrying the position.
    void SetDimension(std::uint8_t dim);
    void PrmCharFromPicker();
    QChar PrmLetter() const;
    // Confirmation helpers: false means the dialog stays open.
    bool Normalise();
    bool Complete();
    void PutBack(const TPointFunction& Old);

    QVBoxLayout* column;
    QFrame* Gbox1Extra; // line style and interior of kinds 3 and 4
    QFrame* GboxLExtra; // colour, line style and interior of curves
    QFrame* CircleExtra;
    QFrame* Gbox1Locus;
    QFrame* GboxLLocus;
};

// The open dialog's slot as it was when it opened, and the graph mode before.
extern TPointFunction PntBackup;
extern TGraphMode SavedGraphMode;

// The one way to open the dialog; does nothing while it is open.
void OpenPointProperty(int PntNo, int parentId, bool cancelOK);
// The open dialog, or null.
TPntProperty* OpenPointDialog();
