// The row objects of the data panel and of the value and integral windows. A row owns no
// controls: the window creates them and the row refers to them. A row's place in the user's
// arrangement (`order`) and whether the user has hidden it (`DataVisible`) are kept in
// PanelState, which the project file carries; the row keeps where it stands on the screen.
#pragma once

#include "platform/canvas_types.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;
class TRowImage;

// A user-function row: the name and argument list as a label, and the typeset formula.
struct TYfxList {
    QLabel* Letter = nullptr;
    TRowImage* YImage = nullptr;
    int Btop = 0;   // the row's top at the last layout
    int sorder = 0; // place on the screen after hidden rows are skipped
    int tag = 0;    // the slot number
    TColor LabelColor = 0;

    void Show();
    void Hide();
    void SetTop(int top);
};

// A row of a function, relation, point, curve or connected figure: the name is a checkable
// flat button that stays down by itself; down means the object is hidden.
struct TYfxList2 {
    QToolButton* Letter = nullptr;
    TRowImage* YImage = nullptr;
    int Btop = 0;
    int sorder = 0;
    int tag = 0;
    TColor LabelColor = 0;

    void Show();
    void Hide();
    void SetTop(int top);
    // Moves both controls to another panel (a point row between the points and curves panels).
    void SetParent(QWidget* parent1);
};

// A row of the value window.
struct TValueList {
    TRowImage* VImage = nullptr;
    QLabel* Letter = nullptr;
    QLineEdit* VEdit = nullptr;
    int Func = 0; // the function whose value the row shows

    void SetTop(int top);
};

// A row of the integral window; showing and hiding enable and disable its controls.
struct TIntegralList {
    QLabel* Letter = nullptr;
    int hosei = 0; // how far the radio buttons stand above the row's top
    QLineEdit* VEdit = nullptr;
    QRadioButton* Dbtn = nullptr;
    QRadioButton* Sbtn = nullptr;

    void Show();
    void Hide();
    void SetTop(int top);
};
