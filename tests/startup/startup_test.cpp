// Start-up: the module order, the document module's settings and defaults, and the start
// windows with the first picture, each run against a settings store of its own.
#include "app/module_order.h"
#include "app/start_windows.h"
#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/dialog_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "core/registry_settings.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/string_data.h"
#include "core/template_records.h"
#include "core/undo_stores.h"
#include "datapanel/main_console.h"
#include "datapanel/param_panel.h"
#include "datapanel/project_lifecycle.h"
#include "datapanel/row_refresh.h"
#include "dialogs/calc_form.h"
#include "dialogs/cfx_property.h"
#include "dialogs/dialog_base.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/point_dialog.h"
#include "document/project_writer.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/eval_stop.h"
#include "graphwindow/graph_area_form.h"
#include "links/project_hooks.h"
#include "platform/cursors.h"
#include "platform/input_state.h"
#include "platform/modal_dialogs.h"
#include "platform/module_trace.h"
#include "platform/settings_store.h"
#include "render/after_image_ring.h"
#include "render/redraw_drawers.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <tuple>
#include <vector>

namespace {

// Every full redraw draws the value lines once: the count of pictures drawn.
int Pictures = 0;
void CountingVIline(ScaleT& S, TCanvas& C, bool showY) {
    ++Pictures;
    DefaultRedrawDrawers().SetVIline(S, C, showY);
}

// Each test starts the program over a store that holds only what the test wrote into it.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<MemorySettingsStore>();
        store = owned.get();
        SetSettingsStore(std::move(owned));
    }
    void TearDown() override {
        windows = StartWindows{};
        // The picture counter goes with the test.
        RedrawDrawers.SetVIline = DefaultRedrawDrawers().SetVIline;
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules(); // the start state for the tests that follow
    }

    // The program's start up to its message loop; counts the pictures drawn on the way.
    void Start() {
        InitializeModules();
        Pictures = 0;
        RedrawDrawers.SetVIline = CountingVIline;
        windows = CreateStartWindows();
    }

    MemorySettingsStore* store = nullptr;
    StartWindows windows;
};

TEST_F(Startup, ModulesInitialiseInTheirFixedOrder) {
    std::vector<std::string> order;
    SetModuleInitHook([&](const char* m) { order.emplace_back(m); });
    InitializeModules();
    SetModuleInitHook(nullptr);
    const std::vector<std::string> expected = {"MsgFrm",  "BaseUnit",       "DprintF",  "Pntprop",
                                               "SegProp", "Macro",          "document", "Scale",
                                               "Calc",    "PictureFormats", "Unit1"};
    EXPECT_EQ(order, expected);
}

// The view size the start takes from the graph window's monitor: its work area less the
// window frame, the status bar and 8, at most 1600.
int MonitorViewSize() {
    const GraphWindowServices& g = GraphAreaForm();
    return std::min(1600, g.MonitorWorkAreaHeight() - g.NonClientHeight() - g.StatusBarHeight() - 8);
}

// With empty settings: a square graph as high as the monitor allows, aspect 1, the marker
// colour 0 and size 3, VectorOn off and BGMode 1; the modules' own state as they leave it.
TEST_F(Startup, EmptySettingsGiveTheDefaults) {
    ClearCursorSlot(crDragCopy);
    Dialogs().SegPropertyOpen = true;
    Start();
    const int view = MonitorViewSize();
    EXPECT_EQ(GraphWidth, view);
    EXPECT_EQ(GraphHeight, view);
    EXPECT_EQ(MainScale->x.VHigh, MainScale->y.VHigh);
    EXPECT_LE(MainScale->y.VHigh, view);
    EXPECT_GT(MainScale->y.VHigh, 0);
    EXPECT_EQ(AspectFactor, 1.0L);
    EXPECT_EQ(MarkerColorNo, 0);
    EXPECT_EQ(MarkerSize, 3);
    EXPECT_FALSE(VectorOn);
    EXPECT_EQ(BGMode, 1);
    EXPECT_EQ(PrintMagnification, 1);
    EXPECT_EQ(SctickerLargeFont, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(SctickerSmallFont, QStringLiteral("Times New Roman"));
    EXPECT_FALSE(StartingUp); // the first picture was drawn
    EXPECT_EQ(WaitDeadline, 0u);
    EXPECT_FALSE(Dialogs().SegPropertyOpen);
    EXPECT_TRUE(HasCursorSlot(crDragCopy));
    EXPECT_EQ(MacroCommands.count(), 0);
    EXPECT_EQ(DefaultPoint.Caption, "LabelLetter");
    EXPECT_EQ(DefaultFigureStyle.RWidth, 3);
}

// Settings that the document reset also sets hold their reset values after start; the others
// keep what was stored.
TEST_F(Startup, ResetOverridesTheSettingsItShares) {
    store->WriteBool(QStringLiteral("State"), QStringLiteral("VectorOn"), true);
    store->WriteInteger(QStringLiteral("State"), QStringLiteral("BGMode"), 3);
    store->WriteInteger(QStringLiteral("Option\\Marker"), QStringLiteral("ColorNo1"), 5);
    store->WriteInteger(QStringLiteral("State"), QStringLiteral("PrintSize"), 40);
    store->WriteBool(QStringLiteral("State"), QStringLiteral("GraphIsLeft"), false);
    Parameters[1].value = 9;
    Start();
    EXPECT_FALSE(VectorOn);
    EXPECT_EQ(BGMode, 1);
    EXPECT_EQ(MarkerColorNo, 0);
    EXPECT_EQ(Parameters[1].value, 1);
    EXPECT_EQ(PrintScale, 40);
    EXPECT_FALSE(GraphIsLeft);
}

// The separators follow the locale: ',' as the decimal separator brings ';' between arguments.
TEST_F(Startup, LocaleFixesTheSeparators) {
    const QLocale saved;
    for (const auto& [name, dec, list] : {std::tuple{"de_DE", ',', ';'}, {"en_US", '.', ','}}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        InitializeModules();
        EXPECT_EQ(DecimalSep, QChar(dec)) << name;
        EXPECT_EQ(ListSep, QChar(list)) << name;
    }
    QLocale::setDefault(saved);
}

TEST_F(Startup, MessageDialogStartsNearTheScreenCentre) {
    MsgFormLeft = MsgFormTop = -1;
    InitializeModules();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(MsgFormLeft, (screen.width() - 150) / 2);
    EXPECT_EQ(MsgFormTop, (screen.height() - 300) / 2);
}

// The four windows: the keypad created and hidden again, the data panel shown with the first
// picture drawn into layer bitmaps of the view's size and a second at its first showing, the
// undo stores cleared.
TEST_F(Startup, StartWindowsDrawTheFirstPicture) {
    BackUpAreaData.Clear();
    BackUpAreaData.push(-1, 1, -1, 1, 600, 600, 8, 8, false);
    ASSERT_FALSE(BackUpAreaData.empty());
    Start();
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("TARVIK"));
    ASSERT_TRUE(windows.GraphAreaForm && windows.CalcForm && windows.FmSetColor &&
                windows.MainConsole);
    EXPECT_FALSE(windows.CalcForm->isVisible());
    EXPECT_EQ(CalcForm.data(), windows.CalcForm.get());
    EXPECT_NE(dynamic_cast<TCalcForm*>(windows.CalcForm.get()), nullptr);
    EXPECT_TRUE(windows.MainConsole->isVisible());
    EXPECT_EQ(Pictures, 2);
    for (int i = 0; i <= LastLayer; ++i) {
        EXPECT_EQ(LImage[i].Width(), MainScale->x.VHigh + 1) << i;
        EXPECT_EQ(LImage[i].Height(), MainScale->y.VHigh + 1) << i;
    }
    EXPECT_TRUE(BackUpAreaData.empty());
    EXPECT_TRUE(NothingToUndo());
    // Going, the windows give back only the entries they filled.
    windows = StartWindows{};
    TstringData text;
    BuildProjectText(text);
    EXPECT_GT(text.size(), 0);
}

// A full figure list disables the graph window's connect tool with the data panel's figure
// button, and picking a figure shows the figure panel.
TEST_F(Startup, TheConnectToolFollowsTheFigureButton) {
    Start();
    auto* graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
    auto* panel = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_TRUE(graph && panel);
    SegmentItems.lastno = MaxSegments;
    for (int i = 1; i <= MaxSegments; ++i) SegmentItems.Data[i].SegType = 1;
    ShowSegRows();
    EXPECT_FALSE(graph->Palette().tbconnect->isEnabled());
    EXPECT_FALSE(panel->AddButton[8]->isEnabled());
    SegmentItems = TSegmentData{};
    ShowSegRows();
    EXPECT_TRUE(graph->Palette().tbconnect->isEnabled());
    EXPECT_FALSE(panel->Spanel[8]->isVisible());
    graph->SetMode(TGraphMode::PickFigure);
    EXPECT_TRUE(panel->Spanel[8]->isVisible());
    graph->SetMode(TGraphMode::Normal);
}

// Closing the graph window ends the message loop while the data panel is still open.
TEST_F(Startup, ClosingTheGraphWindowEndsTheMessageLoop) {
    Start();
    windows.GraphAreaForm->show();
    EXPECT_TRUE(LoopEndsAfter([&] { windows.GraphAreaForm->close(); }));
    EXPECT_TRUE(windows.MainConsole->isVisible());
}

// Closing the data panel closes the graph window instead; unsaved edits are confirmed first,
// and every close request writes the settings, whatever the answer.
TEST_F(Startup, ClosingTheDataPanelClosesTheGraphWindow) {
    Start();
    windows.GraphAreaForm->show();
    ProjectModified = true;
    ScriptedMessages refuse(mrCancel);
    store->DeleteKey(QStringLiteral("State"));
    windows.MainConsole->close();
    EXPECT_EQ(refuse.shown, QStringList{QStringLiteral("このまま終了してもよろしいですか")});
    EXPECT_TRUE(windows.GraphAreaForm->isVisible());
    EXPECT_TRUE(windows.MainConsole->isVisible());
    EXPECT_TRUE(store->ValueExists(QStringLiteral("State"), QStringLiteral("VectorOn")));

    ProjectModified = false;
    EXPECT_TRUE(LoopEndsAfter([&] { windows.MainConsole->close(); }));
    EXPECT_FALSE(windows.GraphAreaForm->isVisible());
    EXPECT_EQ(refuse.shown.size(), 1);
}

} // namespace

// The graph window's plot button and the data panel's plot button go down and up together,
// and the graph's mode follows.
TEST_F(Startup, GraphPlotButtonReachesTheDataPanel) {
    Start();
    auto* graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
    auto* console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_TRUE(graph && console);
    QToolButton* panelPlot = console->AddButton[4];
    graph->Palette().tbplot->click();
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Plot);
    EXPECT_TRUE(panelPlot->isChecked());
    graph->Palette().tbplot->click();
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);
    EXPECT_FALSE(panelPlot->isChecked());
    panelPlot->click();
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Plot);
    EXPECT_TRUE(graph->Palette().tbplot->isChecked());
    graph->SetMode(TGraphMode::Normal);
    EXPECT_FALSE(panelPlot->isChecked());
}

TEST_F(Startup, ParameterRowsReachTheKeypad) {
    Start();
    auto* console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_TRUE(console && Keypad());
    TEquationFunction rec = DefaultEquation;
    rec.equation.TextType = QStringLiteral("a*x");
    ASSERT_TRUE(CompileFormulaText(rec.equation, KindExplicit));
    SetYfxData(1, rec);
    QString typed;
    SetModalRunner([&typed](QDialog&) {
        Keypad()->Editcalc->setText(typed);
        Keypad()->BtnSendToClick();
        return 0;
    });
    TPrmList& row = *console->Params->PrmList[1];
    typed = QStringLiteral("5");
    QTest::mouseDClick(row.Ebox, Qt::LeftButton);
    EXPECT_EQ(Parameters[1].value, 5);
    EXPECT_FALSE(Parameters[1].Defmode);
    typed = QStringLiteral("1/4");
    QTest::mouseDClick(row.Cbdelta, Qt::LeftButton);
    EXPECT_EQ(Parameters[1].Delta, 0.25L);
    SetModalRunner(nullptr);
}

// The graph window closed while the keypad's send computes a formula that would take minutes,
// the lesson changed: the computation stops first and stores nothing, and the question the close
// asks comes once it is over, outside any computation, where its answer is taken (Cancel keeps
// the program).
TEST_F(Startup, ACloseDuringTheKeypadsSendStopsItThenAsks) {
    Start();
    auto* console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_TRUE(console && Keypad());
    QWidget* graph = windows.GraphAreaForm.get();
    graph->show();
    ProjectModified = true;
    const Extended before = Parameters[1].value;
    std::vector<bool> askedDuringWork;
    SetMsgBoxResponder([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
        askedDuringWork.push_back(eval_stop::Depth > 0 || AbortKeyWatched());
        return mrCancel;
    });
    bool closed = false;
    QString left;
    SetModalRunner([&](QDialog&) {
        Keypad()->Editcalc->setText(QStringLiteral("Sum(k,1,1000000000,k)"));
        FakeClock clock;
        clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
            if (closed || eval_stop::Depth == 0) return;
            closed = true;
            QTimer::singleShot(0, graph, [graph] { graph->close(); });
        });
        {
            const HangGuard guard("the keypad's send");
            Keypad()->BtnSendToClick();
        }
        clock.AdvanceOnEachLook(0);
        left = Keypad()->Editcalc->text();
        return 0;
    });
    QTest::mouseDClick(console->Params->PrmList[1]->Ebox, Qt::LeftButton);
    SetModalRunner(nullptr);
    EXPECT_TRUE(closed);
    EXPECT_EQ(left, QStringLiteral("Sum(k,1,1000000000,k)")); // the send kept its formula
    EXPECT_EQ(Parameters[1].value, before);
    EXPECT_TRUE(askedDuringWork.empty());
    // The close comes again from the event loop, and asks.
    QCoreApplication::processEvents();
    EXPECT_EQ(askedDuringWork, std::vector<bool>{false});
    EXPECT_TRUE(graph->isVisible());
    SetMsgBoxResponder(nullptr);
}

// The add buttons of the explicit functions and the relations go to the keypad on the free slot
// and then to the function dialog on it; the user functions' to the keypad; the curves' to the
// point dialog on the next free slot the graph window finds.
TEST_F(Startup, AddButtonsReachTheKeypadAndTheDialogs) {
    Start();
    auto* console = dynamic_cast<TMainConsole*>(windows.MainConsole.get());
    ASSERT_TRUE(console && Keypad());
    QString typed;
    SetModalRunner([&typed](QDialog&) {
        Keypad()->Editcalc->setText(typed);
        Keypad()->BtnSendToClick();
        return 0;
    });
    const auto flush = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    for (const auto& [panel, text, relation] :
         {std::tuple{1, "sin(x)", false}, std::tuple{2, "x^2+y^2=1", true}}) {
        const int slot = relation ? console->AddCfnNo : console->AddYfxNo;
        typed = QString::fromLatin1(text);
        console->AddButton[panel]->click();
        auto* d = dynamic_cast<TCfxProperty*>(CfxProperty.data());
        ASSERT_NE(d, nullptr) << text;
        EXPECT_TRUE(d->isVisible()) << text;
        EXPECT_EQ(d->cfnQ, relation);
        EXPECT_EQ(d->SendFunctionNO, slot);
        d->BtnCancelclick();
        flush();
    }

    const int user = console->AddUsrNo;
    typed = QStringLiteral("x+1");
    console->AddButton[6]->click();
    EXPECT_EQ(UserFunctions[user].TextType, QStringLiteral("x+1"));

    // The search starts at the last plotted slot, here one in use.
    auto* graph = dynamic_cast<TGraphAreaForm*>(windows.GraphAreaForm.get());
    ASSERT_NE(graph, nullptr);
    graph->Pick().lastpoint1 = 1;
    PntFunctions[1].kind = pkPoint;
    console->AddButton[3]->click();
    TPntProperty* p = OpenPointDialog();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SendPntNo, 2);
    p->BtnCancelClick();
    flush();
    SetModalRunner(nullptr);
}

// The project commands write the after-images beside the project file and read them back.
TEST_F(Startup, ProjectFilesCarryTheAfterImages) {
    Start();
    const TProjectHooks& hooks = ProjectHooks();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("p"));
    TPntValue pnt{};
    pnt[1].kind = pkPoint;
    pnt[1].PAImage = true;
    Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
    ProjectPath = path;
    ASSERT_TRUE(SaveProject());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".tvq")));
    Bpnt.Init();
    hooks.LoadAfterImages(path, QStringLiteral(".tvk"));
    EXPECT_TRUE(Bpnt.Indata());
    Bpnt.Init();
}
