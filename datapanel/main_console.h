// The data panel: the second top-level window beside the graph window. Under a tool bar it
// stacks the eight kind panels (functions, relations, curves, basic figures, parameters, user
// functions, notes, connected figures) in a scroll box; the panels mirror PanelState.
#pragma once

#include "core/bounded_array.h"
#include "datapanel/panel_layout.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QFrame;
class QLabel;
class QScrollArea;
class QSlider;
class QToolBar;
class QToolButton;
class TObjectRows;

class TMainConsole final : public QWidget {
public:
    // Creates the window for the graph window `graph`: shows the splash, builds the panels,
    // resets the document, starts the view with the first picture and places both windows.
    explicit TMainConsole(QWidget* graph);
    ~TMainConsole() override;
    TMainConsole(const TMainConsole&) = delete;
    TMainConsole& operator=(const TMainConsole&) = delete;

    void init();
    void formInit();
    void ApplyPanelFontSize();
    void SetPanelCaptions();
    // Stacks the visible kind panels by PanelState's keys (see PanelStackOrder) and hides the
    // others; the scroll box's content takes their total height. Also the panel part of the
    // refresh after a load or an undo.
    void ArrangePanels();
    // Places the panel beside the graph window; `panelMoved` when the panel itself moved.
    void SetPosition(bool panelMoved);
    void PlaceWindowsInitially();
    void setsubformposition();

    int PanelOuterWidth() const;
    int GraphOuterWidth() const;

    // Components.
    QToolBar* ToolBar1;
    QScrollArea* ScrollBox1;
    QWidget* ScrollContent;
    BoundedArray<QFrame*, 1, KindPanels> Spanel{};
    BoundedArray<QLabel*, 1, KindPanels> PanelLabel{};
    BoundedArray<QLabel*, 1, KindPanels> PanelImage{};
    BoundedArray<QToolButton*, 1, KindPanels> AddButton{}; // null for the parameters
    QWidget* panel5b2;                                     // point letter bar
    BoundedArray<QToolButton*, 1, 22> SBP{};
    QWidget* SboxprmD; // speed and after-image strip of the parameters panel
    QSlider* Trbar;
    QLabel* LblSlow;
    QLabel* LblFast;
    QToolButton* SBAimg;
    QToolButton* BtnToAImage;
    QToolButton* BtnClrAImage;
    std::unique_ptr<TObjectRows> Rows; // the object rows of every kind panel

    // Fields.
    bool NowParamDraw = false;
    int AddYfxNo = 1, AddCfnNo = 1, AddUsrNo = 1;
    int initwidth = 0, PresenWidth = 0;
    int DefaultHeight = 0, DefaultWidth = 0;
    int prmHeight = 0;
    QPoint dstartpos, mousepos;
    int movieCount = 0;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void TakeStartViewSize();
    void BuildPanels();
    int PanelHeight(int i) const;

    QPointer<QWidget> graph;
    bool shownOnce = false;
    bool placing = false; // a placement is moving the windows
};
