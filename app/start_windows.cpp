#include "app/start_windows.h"

#include "core/ui_scale.h"
#include "datapanel/main_console.h"
#include "datapanel/object_rows.h"
#include "datapanel/param_keypad.h"
#include "datapanel/row_image.h"
#include "datapanel/row_lists.h"
#include "dialogs/calc_form.h"
#include "dialogs/cfx_property.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/options_dialog.h"
#include "dialogs/point_dialog_links.h"
#include "dialogs/point_dialog_services.h"
#include "dialogs/segment_dialog_links.h"
#include "dialogs/set_color_form.h"
#include "dialogs/value_window_links.h"
#include "document/after_image_file.h"
#include "document/panel_state.h"
#include "graphwindow/make_graph_window.h"
#include "links/dialog_link.h"
#include "links/graph_window_calls.h"
#include "links/graph_window_requests.h"
#include "links/project_hooks.h"
#include "links/row_editors.h"
#include "notes/doc_form.h"
#include "platform/dialogs_with_program.h"
#include "platform/hidden_dialogs.h"
#include "platform/window_owner.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// Ends the message loop once the watched window has been closed: a close the window agrees to
// in its own handler, after any question it asks there, hides it; a window minimised or on
// another desktop still counts as visible. The loop is left directly: a quit request would
// first ask every window to close, and the data panel answers that by closing the graph window
// instead.
class QuitWhenClosed final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Hide) {
            const QPointer<QWidget> window = qobject_cast<QWidget*>(watched);
            QTimer::singleShot(0, this, [window] {
                if (window && !window->isVisible()) QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

// What the graph window's palette, context menu and keys ask of the data panel and the dialogs.
void WireGraphWindowCalls(GraphWindowCalls& c, TMainConsole& console) {
    constexpr int PointPanel = 4; // the data panel's plot button is this panel's add button
    constexpr int FigurePanel = 8;
    auto setDown = [&console](int panel, bool down) {
        if (QToolButton* b = console.AddButton[panel]; b && b->isCheckable()) b->setChecked(down);
    };
    c.DataPanelEnabled = [&console] { return console.isEnabled(); };
    // The data panel locks its panels and then the graph window's tools.
    c.Disable = [&console](bool origin) { console.disable(origin); };
    c.Enable = [&console] { console.enable(); };
    c.SetPlotDown = [setDown](bool down) { setDown(PointPanel, down); };
    c.SetSegmentDown = [setDown](bool down) { setDown(FigurePanel, down); };
    c.PlotClick = [setDown](bool down) {
        setDown(PointPanel, down);
        if (ObjectRows) ObjectRows->sbplotClick(down);
    };
    c.SegmentClick = [] {
        if (ObjectRows) ObjectRows->sbsegmentClick();
    };
    c.ToggleCalculator = [] {
        if (auto* keypad = dynamic_cast<TCalcForm*>(CalcForm.data())) keypad->ToggleCalculator();
    };
    // Alt with an arrow: the data panel takes the focus and handles the key itself.
    c.PanelKeyDown = [&console](int key, Qt::KeyboardModifiers mods) {
        console.activateWindow();
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(&console, &e);
    };
    // The palette stays while the pointer passes over the picker's free-pen colour panel.
    c.FreePenColorPanelHeight = [] {
        const QFrame* panel =
            FmSetColor ? FmSetColor->Panel(QStringLiteral("panelFPColor")) : nullptr;
        return panel ? panel->sizeHint().height() : 0;
    };
    // The options dialog: the palette's button and the Edit menu open its first page.
    c.Options = [] { OpenOptionsDialog(opRegular); };
    console.OpenOptionsDialog = [](int page) { OpenOptionsDialog(page); };
    c.Save = [&console] { console.overwriteClick(); };
    c.CopyGraph = [&console] { console.tbSaveBMPClick(); };
    c.CopyFlash = [&console](int mode) { console.CopyFlash(mode); };
    c.Print = [&console] { console.nprintClick(); };
    c.PrintDialog = [&console] { console.nprintClick(); };
    c.Open = [&console] { console.OpenFileClick(); };
    c.SegmentDialogExists = [] { return !SegProperty.isNull(); };
    c.OpenPointProperty = [](int n) { RowEditors().OpenPointProperty(n, 3, true); };
    c.OpenSegmentProperty = [](int n) { RowEditors().OpenSegmentProperty(n); };
    c.OpenFunctionProperty = [](int n) { RowEditors().OpenFunctionProperty(n); };
    c.OpenRelationProperty = [](int n) { RowEditors().OpenRelationProperty(n); };
    c.ShowSegmentPanel = [&console] {
        PanelState.SpanelVisible[FigurePanel] = true;
        console.ArrangePanels();
    };
    // The curves' add button takes the next free point slot as the graph window finds it.
    RowEditors().NextPoint = graph_window::nextpoint;
    RowEditors().SetConnectToolEnabled = graph_window::SetConnectToolEnabled;
}

// Runs the event loop, without the user's input, until both windows are on the screen, at most
// 2 s. A window manager frames a window before it shows it: a project opened after this is fitted
// to the frames and placed wholly on the screen before its first drawing, which may be long.
void WaitUntilShown(const QWidget& graph, const QWidget& console) {
    const auto shown = [&graph, &console] {
        for (const QWidget* w : {&graph, &console})
            if (!w->windowHandle() || !w->windowHandle()->isExposed()) return false;
        return true;
    };
    if (shown()) return;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&loop, &shown] {
        if (shown()) loop.quit();
    });
    look.start(10);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

StartWindowFactories& StartWindowMakers() {
    static StartWindowFactories makers{
        [](const StartWindows&) -> std::unique_ptr<QWidget> { return MakeGraphWindow(); },
        [](const StartWindows&) -> std::unique_ptr<QWidget> {
            return std::make_unique<TCalcForm>();
        },
        [](const StartWindows& w) -> std::unique_ptr<QWidget> {
            return std::make_unique<TFmSetColor>(w.CalcForm.get());
        },
        [](const StartWindows& w) -> std::unique_ptr<QWidget> {
            return std::make_unique<TMainConsole>(w.GraphAreaForm.get());
        }};
    return makers;
}

StartWindows CreateStartWindows() {
    QApplication::setApplicationName(QStringLiteral("TARVIK"));
    // Only the graph window's close ends the program, whatever other windows stay open.
    QApplication::setQuitOnLastWindowClosed(false);
    const StartWindowFactories& make = StartWindowMakers();
    StartWindows w;
    w.GraphAreaForm = make.GraphAreaForm(w);
    w.GraphAreaForm->installEventFilter(new QuitWhenClosed(w.GraphAreaForm.get()));
    w.CalcForm = make.CalcForm(w);
    w.FmSetColor = make.FmSetColor(w);
    w.MainConsole = make.MainConsole(w);
    LinkPointDialog(graph_window::DialogWindows());
    LinkSegmentDialog(graph_window::Calls(), graph_window::DialogWindows());
    // User functions are entered on the keypad; functions and relations in their dialog.
    RowEditors().SetUsrFunction = [](TYfxList& row, int n) {
        if (TCalcForm* k = Keypad())
            k->SetUsrFunction(*row.Letter, FormulaTextSize(), n, row.YImage,
                              FromQColor(row.Letter->palette().color(QPalette::Window)));
    };
    RowEditors().OpenFunctionProperty = OpenFunctionProperty;
    // Dropped pictures and the project's picture become the graph's background.
    ProjectHooks().SetBG = [](const QString& file) { graph_window::SetBGReported(file); };
    RowEditors().OpenRelationProperty = OpenRelationProperty;
    LinkNoteWindow();
    // The point dialog's formulas and its step go through the keypad.
    PointDialogCalls().SetFunction = [](const QString& Caption, int Size, const QFont& Font,
                                        TTarvikfunction& F, QLabel* Image, int Identity,
                                        TColor Colour, int StartPos) {
        if (TCalcForm* k = Keypad())
            k->SetFunction(Caption, Size, Font, F, Image, Identity, Colour, StartPos);
    };
    PointDialogCalls().SetValuePlus = [](const QString& Caption, const QFont& Font,
                                         Extended& Value, QLineEdit& Edit, TColor Colour) {
        if (TCalcForm* k = Keypad()) k->SetValuePlus(Caption, Font, Value, &Edit, Colour);
    };
    // A parameter's definition and its step are entered on the keypad too.
    ParamKeypad().SetPrmValue = [](const QAbstractButton& Label, int Prmid, TTarvikfunction& F,
                                   Extended& Value, TColor Colour) {
        if (TCalcForm* k = Keypad()) k->SetPrmValue(Label, Prmid, F, Value, Colour);
    };
    ParamKeypad().SetValuePlus = [](const QString& Caption, const QFont& Font, Extended& Value,
                                    QLineEdit* Edit, TColor Colour) {
        if (TCalcForm* k = Keypad()) k->SetValuePlus(Caption, Font, Value, Edit, Colour);
    };
    // The after-images are read beside the project file.
    ProjectHooks().LoadAfterImages = [](const QString& path, const QString& extension) {
        LoadAfterImages(path, extension);
    };
    GraphWindowCalls* calls = graph_window::Calls();
    auto* console = dynamic_cast<TMainConsole*>(w.MainConsole.get());
    if (calls && console) WireGraphWindowCalls(*calls, *console);
    if (calls) LinkValueWindows(*calls, *graph_window::DialogWindows());
    if (calls)
        calls->ToggleCalculator = [] {
            if (TCalcForm* k = Keypad()) k->ToggleCalculator();
        };
    return w;
}

StartWindows StartProgram(const QStringList& arguments) {
    ProjectHooks().CommandLine = arguments;
    BringBackHiddenDialogs();
    StartWindows w = CreateStartWindows();
    w.GraphAreaForm->show();
    // The data panel belongs to the graph window: a maximised graph window, or one the user
    // clicks, does not bury it.
    if (w.MainConsole) KeepAboveOwner(*w.MainConsole, *w.GraphAreaForm);
    // The modeless dialogs go away with the program and come back with it.
    TakeDialogsAlong({w.GraphAreaForm.get(), w.MainConsole.get()});
    if (auto* console = dynamic_cast<TMainConsole*>(w.MainConsole.get())) {
        if (!arguments.isEmpty()) WaitUntilShown(*w.GraphAreaForm, *console);
        console->OpenCommandLineProject();
    }
    return w;
}
