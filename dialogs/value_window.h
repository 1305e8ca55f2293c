// The value window: the values of six functions of x at one x, which is itself given by a
// formula without variables. The six functions are the window's own list (by default y1..y6).
// While it is open the graph marks that x with a vertical line and every redraw refreshes the
// values. At most one exists (FormYValue); it is released when it closes.
#pragma once

#include "core/bounded_array.h"
#include "core/tvalue.h"
#include "datapanel/row_lists.h"
#include "dialogs/dialog_base.h"

class QLabel;
class QScrollArea;
class QSplitter;
class TRowImage;

class TFormYValue : public TDialogBase {
public:
    explicit TFormYValue(QWidget* Parent = nullptr);
    ~TFormYValue() override;
    TFormYValue(const TFormYValue&) = delete;
    TFormYValue& operator=(const TFormYValue&) = delete;

    // Compiles the six functions and typesets them into the rows.
    void ShowFunction();
    // Compiles the x formula, typesets it and evaluates it into YvalueValue.
    void ShowVx();
    // The six values at YvalueValue.
    void showYvalue();
    // The keypad on row i's function, or on the x formula.
    void Image1Click(int i);
    void xImageClick();
    // The x image's hint: the value of x, or "error".
    void xImageMouseMove();
    void FormActivate();

    int Cheight = 0;  // pitch and height of one row
    int MinWidth = 0; // least client width before scaling
    BoundedArray<TValueList, 1, 6> ValueList;

    TRowImage* xImage;
    QLabel* sbX;
    QWidget* Panel3;
    QScrollArea* ScrollBox1;
    QSplitter* Splitter1;
    QWidget* Panel2;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormResize();
    void Panel2Resize();

    bool nowcreate = true;
};

// The text a row shows for a value: at most 14 significant digits, exactly 12 decimals; "---"
// when undefined.
QString ValueWindowText(const TValue& V);

// The value window's tool button: the integral window is closed first when it exists; then the
// value window is closed when it exists, else created and shown.
void ToggleValueWindow();
