// The print dialog: what is printed (the graph in high quality, in colour or black and white, a
// capture of the graph or of both windows), how large, and the printing itself.
#pragma once

#include "core/graph_mode.h"

#include <QDialog>
#include <QSize>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class TFramedPlace;

class TDprint final : public QDialog {
public:
    explicit TDprint(QWidget* Parent = nullptr);

    // Shows the settings and the page: on showing and after the printer setup.
    void FormShow();
    // Label2 shows the size ComputePrintSize gives; OK needs a size that is not 0 x 0.
    void UpdatePrintSizeLabel();

    QGroupBox* GroupBox2;
    QLabel* Label1;
    QPushButton* button1;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    QSlider* TrBar;
    QCheckBox* CheckBox1;
    QGroupBox* RGObject;
    std::array<QRadioButton*, 4> Items{}; // modes 10, 11, 0 and 3
    QPushButton* btnOK;
    QPushButton* cancelBtn;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void BtnOkClick();
    void Button1Click();
    void RGObjectClick(int item);

    TGraphMode openingMode = TGraphMode::Normal; // the graph window's mode when the dialog opened
    TFramedPlace* framedPlace;
    bool placed = false;
};

// " " + width + " × " + height + " pixels", as both size labels show a size.
QString PixelSizeText(QSize size);
