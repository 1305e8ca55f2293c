// The data panel: the second top-level window beside the graph window. Under a tool bar it
// stacks the eight kind panels (functions, relations, curves, basic figures, parameters, user
// functions, notes, connected figures) in a scroll box; the panels mirror PanelState.
#pragma once

#include "core/bounded_array.h"
#include "core/document_notice.h"
#include "core/macro_store.h"
#include "datapanel/name_menu.h"
#include "datapanel/panel_layout.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <cstdint>
#include <deque>
#include <memory>

class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;
class QToolBar;
class QToolButton;
class TObjectRows;
class TRowMenu;
class TParamPanel;
class TDragTracker;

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
    // The window manager framed the graph window before any project was opened: a start view
    // too high for the monitor with that frame shrinks to fit, and both windows take their first
    // places again.
    void FitStartViewToFrame();
    // After a project was opened: both windows where the project's place puts them (see
    // PlaceAsStored), else centred on the graph window's monitor.
    void PlaceOpenedWindows(const TWindowsPlace& place);
    // The place the windows stand in now, as a saved project keeps it; none while the graph
    // window is maximised or full-screen, which a project opened again does not restore.
    TWindowsPlace WindowsPlaceNow() const;
    void setsubformposition();

    QWidget* GraphWindow() const { return graph; }
    int PanelOuterWidth() const;
    int GraphOuterWidth() const;

    // The project commands of the File menu and the tool bar, the first showing, and dropped
    // files (also those dropped on the graph window).
    void Init1Click();
    void OpenFileClick();
    void OpenSampleClick();
    void fileMenu1Click();
    void overwriteClick();
    void NewWriteClick();
    void DrawInitialFile();
    // Opens the project named by ProjectHooks().CommandLine, without asking. The start-up calls
    // it once every window and hook is in place, so the project's after-images and background
    // are read by the real routines.
    void OpenCommandLineProject();
    void WMDropFiles(const QStringList& files);
    // Shows or hides the tool bar; the row list takes its place.
    void ShowToolBar(bool shown);
    // Opening the View menu sets its check marks; opening the help menu offers the manuals
    // that exist.
    void Show1Click();
    void helpClick();
    // The context menu of the tool bar (k = 0) or of kind panel k, opened at `at`.
    void PopupMenuViewPopup(int k);
    void PopupMenuViewAt(int k, const QPoint& at);
    // Shows or hides the tool bar (k = 0) or kind panel k; Nsall1 shows all of them.
    void SetPanelShown(int k, bool shown);
    void Nsall1Click();
    // Shows again the hidden rows of one kind: 0 all, 1 explicit functions, 2 relations,
    // 3 curves (point kinds 5..7), 4 the other point kinds, 5 parameters, 6 user functions,
    // 8 connected figures; the rows of those kinds are rebuilt.
    void SetDataCanVisible(int areano);
    // The undo and redo menu items and tool buttons.
    void SetHistoryEnabled(bool canUndo, bool canRedo);

    // Tool locking while the graph window picks points (modes 4, 5 and 7): disable locks the
    // kind panels (in mode 7 all but the points panel, which holds the way out) and the graph
    // window's tools, or with origin the whole graph window; disable2 is the lock of mode 7;
    // enable undoes both.
    void disable(bool origin);
    void disable2();
    void enable();

    // The point letter bar: a letter opens the point dialog on its slot for the panel the bar
    // sits in (Tag 3 points, 2 curves); the bar follows the pointer into those panels.
    void SBPClick(int n);
    int LetterBarTag() const;
    void MoveLetterBar(int panel);
    // One step of the bar's auto-scroll while the pointer rests in the row list on the bar's
    // row: near the left edge 5 pixels left every 30 ms down to 0, near the right edge 5
    // pixels right and a 50 ms pause; elsewhere it stops.
    void LetterBarScrollStep();

    // The graph window's activation hooks: its activation turns the panel translucent and hides
    // the row list while the semi-transparent mode is on; the pointer entering it hides the
    // letter bar and scrolls the row list to its left edge.
    void GraphActivated();
    void GraphMouseEnter();
    // The semi-transparent mode's menu item.
    void nTransparentClick();

    // Drag and drop inside the panel: a row image dropped on a row of its kind moves the row,
    // anything else moves its panel; a sticker image is docked first. A null target: only a
    // sticker is docked. No undo snapshot: rows and panels are an arrangement.
    void ScrollBox1DragDrop(QWidget* source, QWidget* target, QPoint pos);
    // A drop is taken over the empty scroll area, a panel or a control in a panel, and a
    // sticker image; not over the form itself.
    bool AcceptsDrop(const QWidget* target) const;
    // The graph as a picture (export_commands.cpp). Capture mode 0: the drawing area with the
    // stickers that are not docked; 1 the graph window, 2 the data panel, 3 both side by side.
    // PrintSize is the picture's size in pixels (the printed size's proportions).
    QImage CaptureToBitmap(int mode);
    QSize PrintSize(int mode) const;
    // Copy mode 10 (colour) or 11 (black and white): the graph drawn as a metafile; 0..3 a
    // capture.
    void CopyClipBoard(int copymode);
    // The copy with the copy button shown pressed for a moment.
    void CopyFlash(int copymode);
    void tbSaveBMPClick();
    // Writes the graph as a picture file of the name's kind, or of the save dialog's filter when
    // the name has no extension; false, after saying why, when nothing was written.
    bool SaveBmp(const QString& Filename);
    void nsaveBmpClick();
    // Picture-sequence recording: on and off, and the next numbered picture while on.
    void nsavemovieClick();
    void SetMovieRecording(bool on);
    void SavebmpMovie();
    void nSaveWaveClick();
    // Printing: the dialog (File "印刷", Ctrl+P, the print button), the printer setup, and the
    // capture modes 0 and 3 printed as a picture.
    void nprintClick();
    void nprintoptionClick();
    void printout(int PrintMOde);

    // Components.
    QMenuBar* MainMenu1;
    QMenu* fileMenu1;
    QAction* Init1;
    QAction* OpenFile;
    QAction* OpenSample;
    QAction* NewWrite;
    QAction* overwrite;
    QAction* Close1;
    QMenu* Option1;
    QAction* menuUndo;
    QAction* menuRedo;
    QAction* nEditMemo;  // the note window
    QAction* menuoption; // the options dialog, page 1
    QMenu* Nenv;
    QAction* SetInit;
    QAction* SetDefault;
    QAction* SetAssociate;
    QAction* nrelease;
    QAction* nClrAimg;
    QAction* InitPrm;
    QMenu* Show1;
    QAction* npresentation;
    // View and help menus and the context menu of the tool bar and the panel heads
    // (view_menu.cpp, panel_visibility.cpp).
    BoundedArray<QAction*, 0, KindPanels> nm{}; // [0] Ntool, [1..8] the kind panels
    QAction* Nsall1;
    QAction* showprmdata1;
    QAction* Ncustom;
    QAction* NShowHint;
    QMenu* NshowArea;
    QMenu* NShowData;
    QMenu* help;
    QAction* PDF1;
    QAction* HTML1;
    QAction* version1;
    QMenu* PopupMenuView;
    QAction* unvisiblepanel;
    QAction* ReDISP1;
    QAction* Customizepanels1;
    // Opens the options dialog on a page; the customisation items show only once it is given.
    std::function<void(int page)> OpenOptionsDialog;
    QToolBar* ToolBar1;
    QToolButton* SBInit;
    QToolButton* SBOpen;
    QToolButton* SBsave;
    QToolButton* sbUndo;
    QToolButton* sbRedo;
    QAction* nsaveBmp;
    QAction* nsavemovie;
    QAction* nSaveWave;
    QToolButton* tbSaveBMP;
    QToolButton* tbSaveMovie;
    QAction* nprintoption;
    QAction* nprint;
    QToolButton* tbprint;
    QMenu* pmCopy;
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
    BoundedArray<QPushButton*, 0, MacroSubSlots> SBScript{}; // script buttons, made when first needed
    QAction* nTransparent = nullptr;
    QTimer* LetterBarTimer = nullptr;
    std::unique_ptr<TObjectRows> Rows; // the object rows of every kind panel
    TRowMenu* PmData; // context menu of every row
    TNameMenus NameMenus{}; // context menus of the row labels
    TDragTracker* PanelDrag; // row and panel drags (a sticker drags with its own tracker)
    TParamPanel* Params; // the parameter rows, owned by their panel

    // Fields.
    bool NowParamDraw = false;
    int AddYfxNo = 1, AddCfnNo = 1, AddUsrNo = 1;
    int initwidth = 0, PresenWidth = 0;
    int DefaultHeight = 0, DefaultWidth = 0;
    int prmHeight = 0;
    QPoint dstartpos, mousepos;
    int movieCount = 0;
    // The picture save dialog's name and filter (1..6), kept from one use to the next.
    QString pictureName;
    int pictureFilter = 1;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The panel follows the document's notices: compiled scripts, a replaced document and the
    // state of the document history.
    void TakeNotice(const TDocumentNotice& n);
    void TakeStartViewSize();
    void LayOutBars();
    void BuildMenus();
    void BuildPanels();
    void BuildViewMenus();
    // The letter bar's buttons, the pointer watch over the panels and the auto-scroll timer.
    void ConnectLetterBar();
    // The semi-transparent mode's item in the View menu.
    void AddTransparentItem();
    // The scroll box and the opacity as the panel shows them when it is active.
    void ShowOpaque();
    // The export items of the File menu and the copy and recording buttons.
    void AddExportItems();
    void AddExportButtons();
    // The open dialog, then ReplaceProject with the chosen file.
    void OpenChosenProject(const QString& folder, const QString& file);
    // Reads and checks the project file for `name`; only a file that can be opened asks before
    // the current project is replaced, then the new project and the file.
    void ReplaceProject(const QString& name);
    int PanelHeight(int i) const;
    // Both windows as the placement routines see them, and moving them to a placement (the
    // panel takes its height).
    TWindowPlacement PlacementNow() const;
    void MoveBoth(const TWindowPlacement& r);
    // Moves the panel and remembers the move, which the window manager reports back later.
    void MovePanel(QPoint to);
    // The panel's place now is one the program asked for: that request and the older ones are
    // done with.
    bool ConfirmsOwnMove();
    // The graph window is maximised or full screen, or on its way back from there: the window
    // manager holds its place and size, and moving it would end that state or undo the return.
    bool GraphPlacedByWindowManager();
    // The row images and the parameters' value edits become drag sources.
    void WatchDrags();
    // The kind panel (1..8) holding w; 0 when none.
    int PanelOf(const QWidget* w) const;
    void MovePanel(int moved, const QWidget* target);

    QPointer<QWidget> graph;
    bool shownOnce = false;
    bool placing = false; // a placement is moving the windows
    TMaximisedWatch maximisedWatch; // the graph window on its way out of the maximised state
    std::deque<QPoint> ownMoves;       // the panel's places asked for and not yet reported back
    std::uint64_t letterBarNextStep = 0; // clock time of the next auto-scroll step
    bool savingMovie = false; // a numbered picture is being written
    std::unique_ptr<TDocumentObserver> observer;
};

// The one data panel while it exists, else null.
extern TMainConsole* MainConsoleWindow;
