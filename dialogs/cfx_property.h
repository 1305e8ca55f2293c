// The property dialog of an explicit function or a relation: the formula (entered on the
// keypad), colour, width, line style and after-images, and for relations the region's pattern,
// its border and the locus point. It edits a working copy and stores it only on OK. At most one
// exists; it is released when it closes.
#pragma once

#include "core/formula_records.h"
#include "dialogs/dialog_base.h"

#include <QFont>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

class TCfxProperty : public TDialogBase {
public:
    explicit TCfxProperty(QWidget* Parent = nullptr);
    ~TCfxProperty() override;
    TCfxProperty(const TCfxProperty&) = delete;
    TCfxProperty& operator=(const TCfxProperty&) = delete;

    // Fill the dialog from slot n and show it; an empty slot goes to the keypad first and the
    // dialog is released when no formula was entered.
    void LoadFunctionSlot(int n);
    void LoadRelationSlot(int n);
    // The attribute buttons, the after-image box and the formula image from E; an empty E
    // takes the last confirmed style.
    void ShowEquationAttributes(TEquationFunction& E);

    void BtnOKClick();
    void BtnCancelclick();
    void BtnDeleteClick();
    void ImgFunctionClick();

    TEquationFunction Sfunction;
    int SendFunctionNO = 0;
    QFont sendfont;
    bool cfnQ = false;

    QLabel* gboxf;
    QLabel* ImgFunction;
    QToolButton* SBPcolor;
    QToolButton* SBWidth;
    QToolButton* sbLstyle;
    QToolButton* SBPtn;
    QToolButton* SBborder;
    QCheckBox* CBAI;
    QLabel* stPntchar;
    QPushButton* BtnOK;
    QPushButton* btnDelete;
    QPushButton* btncancel;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The row's name, caption and font; the colour of its panel.
    void TakeRow(const QString& Name, const QString& Caption, const QFont& Font, TColor Panel);
    void SetRelationControlsVisible(bool Visible);
    void DrawFormula();
    // The keypad on an empty slot; false (and the dialog released) when still empty.
    bool EnterFirstFormula();
    void Release();

    QWidget* Panel1;
    QWidget* Panel3;
    QList<QWidget*> relationOnly;
};

// Open the dialog on explicit function n or relation n. An open dialog is first closed as
// Cancel closes it, so that one dialog edits one slot.
void OpenFunctionProperty(int n);
void OpenRelationProperty(int n);
