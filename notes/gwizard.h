// The scatter-plot wizard: two columns of the table page's grid become a point sequence of kind
// 7 that reads the table with Cells(k, column), k running over the chosen rows. Modal, made
// afresh for each use; the slot it filled goes back through the note window's DrawPointsNO.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TdocForm;

class TGwizard1 : public QDialog {
public:
    explicit TGwizard1(TdocForm& Owner);

    // The defaults: the free point slots, the rows and columns of the grid's selection.
    void FormShow();
    // Builds and stores the point; stays open when a row text is no number.
    void BtnOKClick();
    void btncancelClick();

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* ComboBox1;
    QLabel* Label3;
    QLabel* Label7;
    QComboBox* ComboBox2;
    QLabel* Label5;
    QLineEdit* Edit1;
    QLabel* Label6;
    QLineEdit* Edit2;
    QCheckBox* cbPOints;
    QCheckBox* cbline;
    QLabel* Label4;
    QComboBox* ComboBox3;
    QWidget* PanelOk;
    QPushButton* BtnOK;
    QPushButton* btncancel;

private:
    // OK is usable once both columns are chosen.
    void EnableOk();

    TdocForm& owner;
};
