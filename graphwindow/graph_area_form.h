// The graph window, the application's main window: the tool palette above the drawing area,
// the status bar below it. It keeps the drawing area and the layer bitmaps at the size of the
// view, shows layer 0, names the project in its caption, places dialogs beside the graph and
// asks before a modified project is closed.
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"
#include "graphwindow/data_panel_link.h"
#include "platform/bitmap.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>

class QLabel;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TPaintBox;

// Pending wheel and touch zoom.
struct TWheelRec {
    bool TouchOn = false;
    bool WheelStart = true;
    int WheelSum = 0;
    double TouchAngle0 = 0;
};

class TGraphAreaForm final : public QMainWindow {
public:
    TGraphAreaForm();
    ~TGraphAreaForm() override;
    TGraphAreaForm(const TGraphAreaForm&) = delete;
    TGraphAreaForm& operator=(const TGraphAreaForm&) = delete;

    // Layout: the drawing area and every bitmap take the view size of MainScale; the form is
    // laid out around the drawing area.
    void GResize();
    // The user's resize: the view follows the client area, clamped, and the world window is
    // kept (AreaFixed) or widened about its centre at the same scale.
    void FormResize();
    // Copies layer 0 into the drawing area's screen image (inverted on the inverted display).
    void GPaintPaint();
    void setcaption();
    void setInitCaption();
    // Keeps a dialog on the screen and clear of the graph window.
    void PlaceDialogBesideArea(QWidget* Form);
    // The drawing area's canvas draws XOR feedback.
    void SetXorPen();
    // A click on the status bar trims the data panel to end above it.
    void SBarClick();
    // Whether the window may close; the settings are written whatever the answer.
    bool FormCloseQuery();
    void FormActivate();
    void FormMouseEnter();

    // The hit tests of the functions and relations over MainScale.
    int OnYfxNo(Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL);
    int OnCfnNo(Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL);
    bool OnCfnNo3(const TEquationFunction& cfunc, Extended px, Extended py, Extended& rx,
                  Extended& ry);
    bool Setcfnpos(const TEquationFunction& cfunc, Extended& rx, Extended& ry);
    // Snaps the drag position (x, y) of Sno or SCclNo; the world position goes to RevicePosX
    // and REviceposY, the keys to Bshift. Placing: a position that belongs to no point.
    void ReviseDragPos(int& x, int& y, Qt::KeyboardModifiers Shift, bool Placing);

    // Later parts of the window; nothing to do yet.
    void SetMode(int mode);
    void SetStatus();

    // Components.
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
    QWidget* Shape1 = nullptr;
    TPaintBox* GPaint = nullptr;
    QLabel* MImage = nullptr;
    QStatusBar* SBar = nullptr;
    QLabel* SBarPanel0 = nullptr; // pointer position
    QLabel* SBarPanel1 = nullptr; // hint or view range

    // The data panel beside the graph.
    DataPanelLink DataPanel;

    // Fields.
    QString titlecaption;
    bool ResizeNowOn = false;
    bool keydown = false;
    bool dblclickON = false;
    int Zmode = 0;
    int Bxvh = 0; // view size the bitmaps were last made for
    int ByVh = 0;
    int ToolbuttonsWIdth = 0;
    int lastpoint1 = 8;
    QPoint lastpointpos{-100, -100};
    QPoint Bmousepos{-10, -10};
    Qt::KeyboardModifiers Bshift;
    int Sno = -1;    // the dragged point, circle centre or line
    int SCclNo = -1; // the figure whose radius or line offset is dragged
    TValue RevicePosX; // the world position of the last revised drag position
    TValue REviceposY;
    TWheelRec wheelRec;
    TBitmap ImgBackup;
    TBitmap Imgbackup2;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void gresizesub();
    void MergeTabs();
    void SplitTabs();
    void FillServices();
    int PaletteHeight() const;
    int StatusBarHeight() const;

    QSize laidOutClient; // client size of the last layout; its resize event is not the user's
};

// The one graph window while it exists, else null.
extern TGraphAreaForm* GraphAreaWindow;
