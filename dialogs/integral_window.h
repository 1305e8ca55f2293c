// The integral window: the definite integrals of the explicit functions y1..y20 between a lower
// and an upper limit, each given by a formula without variables, by the composite 5-point
// Gauss-Legendre rule. Another function may be subtracted from all of them, the area (the
// integral of the absolute difference) may be shown instead, and one function's region is
// shaded on the graph. While it is open every redraw draws the limit lines and the shading and
// recomputes the integrals. At most one exists (FormIvalue); it is released when it closes.
#pragma once

#include "core/bounded_array.h"
#include "core/numeric.h"
#include "datapanel/row_lists.h"
#include "dialogs/dialog_base.h"

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TRowImage;

// The integral of each function: none where a stop (Esc, F1) left its computation unfinished.
using TIntegrals = std::vector<std::optional<Extended>>;

// The integrals of y1..y20 (index n) over the document's interval, 0 for a function that is not
// defined or hidden; nothing when a limit is undefined or the slice count is not positive.
std::optional<TIntegrals> ComputeIntegrals();

class TFormIvalue : public TDialogBase {
public:
    explicit TFormIvalue(QWidget* Parent = nullptr);
    ~TFormIvalue() override;
    TFormIvalue(const TFormIvalue&) = delete;
    TFormIvalue& operator=(const TFormIvalue&) = delete;

    // Recomputes and shows every integral and lays the rows out.
    void showIvalue();
    // Compiles, typesets and evaluates both limits.
    void ShowIx();
    // A limit set to the number x by a dragged limit line.
    void SetIntervalS(Extended x);
    void SetIntervalE(Extended x);
    // May the lower or upper limit line be dragged.
    bool Sdraggable() const;
    bool Edraggable() const;

    // The keypad on the upper (Upper) or lower limit.
    void SImageClick(bool Upper);
    // A limit formula from the limit's menu.
    void Pi3Click(const QString& Caption);
    void p1Click(const QString& Caption);
    void RB1Click(int n);
    void Rc1Click(int n);
    void Btnarea1Click();
    void Btnarea2Click();
    void Edit10Exit();
    void SImageMouseMove();
    void EImageMouseMove();

    // The top of row n (0..20): the rows of defined functions follow each other, row 0 last.
    int IntegralRowTop(int n) const;

    bool OnchangeEnabled = false; // the keypad edits a limit: dragged limits are ignored
    bool Recalc = true;           // showIvalue does nothing while it is false
    BoundedArray<TIntegralList, 0, 20> ValueList;

    TRowImage* EImage;
    TRowImage* SImage;
    QLabel* sbEX;
    QLabel* sbSX;
    QWidget* Panel6;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* Panel5;
    QToolButton* Btnarea1;
    QToolButton* Btnarea2;
    QLabel* Label4;
    QLineEdit* Edit10;
    QMenu* pmupper;
    QMenu* pmlower;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The rows placed (with their integrals when given), the panels and the form sized.
    void PlaceRows(const TIntegrals* Integrals);
    int Pitch() const;
    void Typeset(bool Upper);
    void SetLimitText(bool Upper, const QString& Text);

    // Edit10Exit is running: the message it shows takes the focus, which must not check again.
    bool checkingSlices = false;
};

// The text a row shows for an integral: at most 15 significant digits, exactly 14 decimals;
// "---" for none.
QString IntegralText(std::optional<Extended> V);

// The integral window's tool button: the window is created and shown when it does not exist,
// else closed.
void ToggleIntegralWindow();
