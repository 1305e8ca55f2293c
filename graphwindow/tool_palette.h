// The graph window's tool palette: the tool buttons on the palette's sheets, the group in which
// at most one button is down, and the rules of the axis display level, the tick label sizes
// and the tick spacing buttons.
#pragma once

#include <QIcon>
#include <QObject>

#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;
class ScaleSubT;
class TGraphAreaForm;
enum class TPointerSet;

// Checkable buttons of which at most one is down and all may be up (a button pressed while
// down goes up); a button put up by another going down runs no action.
class TButtonGroup final : public QObject {
public:
    using QObject::QObject;
    void Add(QAbstractButton* button);

private:
    std::vector<QAbstractButton*> buttons;
};

struct TToolPalette {
    // The palette's sheets and the tool bars on them; panelscale moves onto AreaSheet and
    // panelTool onto TabSheet3 when the window is wide enough for both.
    QTabWidget* PageControl = nullptr;
    QWidget* AreaSheet = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QToolBar* panelarea = nullptr;
    QToolBar* panelarea1 = nullptr;
    QToolBar* panelscale = nullptr;
    QToolBar* TbAimage = nullptr;
    QWidget* panelTool = nullptr;
    QToolBar* TBGraph = nullptr;

    // AreaSheet: panelarea.
    QToolButton* sbtnzoom = nullptr;
    QToolButton* sbSquare = nullptr;
    QToolButton* tbUndo = nullptr;
    QToolButton* tbRedo = nullptr;
    // AreaSheet: panelarea1.
    QToolButton* tbCurveon = nullptr;
    QToolButton* tbscaleon = nullptr;
    QToolButton* tbdraggableview = nullptr;
    QToolButton* tbplot = nullptr;
    QAction* tbplotAction = nullptr; // shows and hides tbplot on its tool bar
    QToolButton* tbconnect = nullptr;
    QToolButton* btnOption = nullptr;
    // TabSheet2: panelscale.
    QToolButton* tbAxisOn = nullptr;
    QToolButton* btnSon = nullptr;
    QToolButton* sbLsize = nullptr;
    QToolButton* BtnXN = nullptr;
    QToolButton* BtnXW = nullptr;
    QToolButton* btnYN = nullptr;
    QToolButton* btnYW = nullptr;
    // TabSheet3: TbAimage (the background picture's buttons).
    QToolButton* SbbImgepast = nullptr;
    QToolButton* sbStretch = nullptr;
    QToolButton* sbbImageOff = nullptr;
    // TabSheet1: TBGraph on panelTool.
    QToolButton* sbShowEquation = nullptr;
    QToolButton* sbIvalue = nullptr;
    QToolButton* sbcalc = nullptr;
    QToolButton* tbfreepen = nullptr;
    // TabSheet1: panelFreePen, shown only in the free-pen mode.
    QWidget* panelFreePen = nullptr;
    QToolButton* sbFPColor = nullptr;
    QToolButton* SbFPWidth = nullptr;
    QToolButton* sbFEraser = nullptr;
    // TabSheet1: ToolBar1, hidden.
    QToolBar* ToolBar1 = nullptr;
    QToolButton* sbYvalue = nullptr;
    QToolButton* sbShowPosition = nullptr;

    TButtonGroup* SnapGroup = nullptr; // tbCurveon and tbscaleon
    // The palette's own context menu: hide automatically or always show.
    QMenu* pmHideAutoCtrlPalette = nullptr;
    bool AutoPopup = true; // pmHideAutoCtrlPalette opens on a right click of the palette
    bool PageClicked = false; // the user clicked another sheet's tab

    // A sheet the user chose ends a mode unless it holds the tools.
    void PageControlChange();
    // The graph window's part of the tool locking of the data panel: in the locked modes only
    // the area sheet stays, without the zoom and option buttons, and a click places (LockTools);
    // UnlockTools gives everything back and binds the mode's handlers again.
    void LockTools();
    void UnlockTools();
    // The four tick spacing buttons (Tag 1..4); alt: Shift or Ctrl held or the right button.
    void TickStepButtons(int Tag, bool alt);
    // The self-hiding palette (ControlPalette) on hover over the drawing area, for the handler
    // set in use: it shows near the top edge and hides elsewhere, over the pen's colour panel
    // only below it.
    void AutoHidePalette(TPointerSet set, int y);

private:
    friend void BuildToolPalette(TGraphAreaForm& form);
    TGraphAreaForm* form = nullptr; // the window the palette lies on
};

// The glyph of a palette button: a short sign drawn on a 21 x 21 cell.
QIcon PaletteGlyph(const QString& sign);

// Creates the palette's buttons on the form's tool bars and connects their actions.
void BuildToolPalette(TGraphAreaForm& form);

// The axis display level 0..5 the x axis shows: 5 tick marks without axes, 4 tick marks and
// axes, 3 tick values, 2 guide lines, 1 axes only, 0 nothing.
int AxisDisplayLevel(const ScaleSubT& axis);
// Writes a level into an axis.
void SetAxisDisplayLevel(ScaleSubT& axis, int level);
// The level after a click: one down, or one up with Shift or the right button; wraps in 0..5.
int NextAxisDisplayLevel(int level, bool up);

// The tick label sizes, smallest first.
constexpr int LabelSizes[] = {11, 15, 20, 28};
// The size after a click: the next larger (from the largest back to the smallest), or with
// Shift or the right button the next smaller (from the smallest to the largest). A size not in
// the list moves from where it would stand among them.
int NextLabelSize(int size, bool smaller);
// The axis width for a label size: its index in LabelSizes but at least 1, plus 1 in
// presentation mode.
int AxisWidthForLabelSize(int size, bool presentation);
