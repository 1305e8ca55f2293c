// The data panel's View and Help menus, the context menu of its tool bar and panel heads,
// hidden rows shown again by kind, the hint switch and the hint handler.
#include "core/document_tables.h"
#include "core/project_globals.h"
#include "core/template_records.h"
#include "core/window_offsets.h"
#include "data_panel_fixture.h"
#include "datapanel/help_menu.h"
#include "datapanel/object_rows.h"
#include "datapanel/project_lifecycle.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_base.h"
#include "dialogs/dialog_globals.h"
#include "document/panel_state.h"
#include "document/registry_defaults.h"
#include "document/store_routines.h"
#include "graphwindow/tool_palette.h"
#include "tests/engine/compile_support.h"
#include "tests/support/scripted_messages.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <array>

namespace {

using ViewMenu = DataPanelFixture;

// Row indices into PntFunctions. The test gives P a polar-curve kind and A a point kind, so the
// same point table holds rows that redisplay by kind must tell apart.
constexpr int P = 1, A = 8;

// The seven hidden rows of the table below: y2, C1, curve P, point A, parameter a, f, L1.
std::array<bool, 7> Shown() {
    // The order matches the arrays in the cases below. The segment flag lives on ObjectRows, not
    // on PanelState, so it is read there.
    return {PanelState.YfxRows.DataVisible[2],  PanelState.CfnRows.DataVisible[1],
            PanelState.PointRows.DataVisible[P], PanelState.PointRows.DataVisible[A],
            PanelState.ParamRows.DataVisible[1], PanelState.UserRows.DataVisible[1],
            ObjectRows->SegDataVisible[1]};
}

// Clears exactly the seven flags that Shown reads, so every case starts from all of them hidden
// and a flag left true by an earlier case cannot pass a check.
void HideAll() {
    PanelState.YfxRows.DataVisible[2] = false;
    PanelState.CfnRows.DataVisible[1] = false;
    PanelState.PointRows.DataVisible[P] = false;
    PanelState.PointRows.DataVisible[A] = false;
    PanelState.ParamRows.DataVisible[1] = false;
    PanelState.UserRows.DataVisible[1] = false;
    ObjectRows->SegDataVisible[1] = false;
}

// Area 0 restores every hidden row, and areas 1 to 8 each restore one kind. Area 7 restores none
// of these seven rows, and area 3 reaches curve P but not point A, which shares its table.
TEST_F(ViewMenu, EachRedisplayBringsBackExactlyItsKind) {
    // Without these kinds both point rows would be read with whatever kind they already had, and
    // cases 3 and 4 could not separate them.
    PntFunctions[P].kind = pkPolarCurve;
    PntFunctions[A].kind = pkPoint;
    const struct {
        int areano;
        std::array<bool, 7> shown;
    } cases[] = {
        {0, {true, true, true, true, true, true, true}},
        {1, {true, false, false, false, false, false, false}},
        {2, {false, true, false, false, false, false, false}},
        {3, {false, false, true, false, false, false, false}},
        {4, {false, false, false, true, false, false, false}},
        {5, {false, false, false, false, true, false, false}},
        {6, {false, false, false, false, false, true, false}},
        {7, {false, false, false, false, false, false, false}},
        {8, {false, false, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        // A failing expectation then reports which area number it came from.
        SCOPED_TRACE(c.areano);
        HideAll();
        console->SetDataCanVisible(c.areano);
        EXPECT_EQ(Shown(), c.shown);
    }
    // The hidden redisplay items carry their kinds.
    const auto* items = console->NShowData;
    // The submenu of kind items is hidden from the menu bar, yet its actions still work when
    // triggered directly.
    EXPECT_FALSE(items->menuAction()->isVisible());
    HideAll();
    // This restores the same single row as area 3, so the item is bound to the curve kind.
    items->findChild<QAction*>(QStringLiteral("ShowCrvData"))->trigger();
    EXPECT_EQ(Shown(), (std::array{false, false, true, false, false, false, false}));
}

// "データ非表示" is saved with the project; after reopening it "全データの再表示" shows the row.
TEST_F(ViewMenu, ARowHiddenInASavedProjectComesBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEquationFunction e = DefaultEquation;
    e.equation = Compiled(QStringLiteral("x+1"), -1);
    e.visible = true;
    // A compiled, visible function is put in row 2 so that the row is stored with the project.
    SetYfxData(2, e);
    PanelState.YfxRows.DataVisible[2] = false;
    ProjectPath = dir.filePath(QStringLiteral("hidden"));
    ASSERT_TRUE(SaveProject());
    // Clears the document, so the flag read after opening can only come from the file.
    NewProject();
    // Any message box shown while opening is answered with OK instead of waiting for a user.
    ScriptedMessages answers(mrOk);
    ASSERT_TRUE(OpenProjectByName(console.get(), dir.filePath(QStringLiteral("hidden"))));
    EXPECT_FALSE(PanelState.YfxRows.DataVisible[2]);
    console->showprmdata1->trigger();
    EXPECT_TRUE(PanelState.YfxRows.DataVisible[2]);
    // isVisibleTo works on a window that was never shown, so the row's letter can be checked
    // without displaying the panel.
    EXPECT_TRUE(console->Rows->YfxList[2].Letter->isVisibleTo(console->Spanel[1]));
    // Cleared so later tests do not save over the temporary project, which is removed with dir.
    ProjectPath.clear();
}

// Sums only the panels 1..KindPanels flagged as shown; index 0, the tool bar, is left out. The
// scroll content must equal this sum, so a hidden panel leaves no gap.
int VisiblePanelsHeight(const TMainConsole& c) {
    int sum = 0;
    for (int k = 1; k <= KindPanels; ++k)
        if (PanelState.SpanelVisible[k]) sum += c.Spanel[k]->height();
    return sum;
}

TEST_F(ViewMenu, PanelMenuHidesAndAllPanelsComeBack) {
    // Prepares the context menu for head 0; the item text names the panel that the hide item will
    // act on.
    console->PopupMenuViewPopup(0);
    EXPECT_EQ(console->unvisiblepanel->text(), QStringLiteral(" [ツールバー] パネル非表示"));
    EXPECT_FALSE(console->Customizepanels1->isVisible());
    console->unvisiblepanel->trigger();
    EXPECT_TRUE(console->ToolBar1->isHidden());
    EXPECT_EQ(console->ScrollContent->height(), VisiblePanelsHeight(*console));

    console->PopupMenuViewPopup(2);
    EXPECT_EQ(console->unvisiblepanel->text(), QStringLiteral(" [関係式] パネル非表示"));
    console->unvisiblepanel->trigger();
    EXPECT_FALSE(PanelState.SpanelVisible[2]);
    EXPECT_TRUE(console->Spanel[2]->isHidden());
    EXPECT_EQ(console->ScrollContent->height(), VisiblePanelsHeight(*console));

    // Shows every panel again, the tool bar included, as the loop and the check after it require.
    console->Nsall1->trigger();
    for (int k = 1; k <= KindPanels; ++k) EXPECT_TRUE(PanelState.SpanelVisible[k]) << k;
    EXPECT_FALSE(console->ToolBar1->isHidden());
    EXPECT_EQ(console->ScrollContent->height(), VisiblePanelsHeight(*console));

    // The View menu's check items follow what is shown and switch it.
    console->Show1Click();
    for (int k = 0; k <= KindPanels; ++k) EXPECT_TRUE(console->nm[k]->isChecked()) << k;
    // Triggering a check item switches the panel flag directly; reopening the menu then shows it
    // unchecked.
    console->nm[6]->trigger();
    EXPECT_FALSE(PanelState.SpanelVisible[6]);
    console->Show1Click();
    EXPECT_FALSE(console->nm[6]->isChecked());
}

// Saving the current state as the defaults keeps a tool bar hidden from the menu hidden.
TEST_F(ViewMenu, AHiddenToolBarIsSavedWithTheDefaults) {
    console->PopupMenuViewPopup(0);
    console->unvisiblepanel->trigger();
    // Holds the defaults in memory, so no real settings are read or written.
    MemorySettingsStore store;
    SaveDefaults(store);
    // Showing all sets the flag back to true, so the false after loading can only come from the
    // store.
    console->Nsall1->trigger();
    EXPECT_TRUE(PanelToolbarShown);
    LoadDefaults(store);
    EXPECT_FALSE(PanelToolbarShown);
}

// The customisation items show only when the options dialog can open, never for the tool bar
// or the notes panel.
TEST_F(ViewMenu, CustomisationItemsNeedTheOptionsDialog) {
    // OpenOptionsDialog is not set yet here, so the customisation item stays hidden.
    console->Show1Click();
    EXPECT_FALSE(console->Ncustom->isVisible());
    std::vector<int> pages;
    console->OpenOptionsDialog = [&pages](int page) { pages.push_back(page); };
    console->Show1Click();
    EXPECT_TRUE(console->Ncustom->isVisible());
    // Heads 0 and 7 never offer customisation, even though the dialog can now open.
    for (const int k : {0, 7}) {
        console->PopupMenuViewPopup(k);
        EXPECT_FALSE(console->Customizepanels1->isVisible()) << k;
    }
    console->PopupMenuViewPopup(3);
    EXPECT_TRUE(console->Customizepanels1->isVisible());
    console->Customizepanels1->trigger();
    console->Ncustom->trigger();
    // Both the head item and the menu item open page 6.
    EXPECT_EQ(pages, (std::vector<int>{6, 6}));
}

TEST_F(ViewMenu, ManualsFromTheProgramFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString programFolder = ProgramFolder;
    // The manuals are looked up under ProgramFolder, so an empty temporary folder has neither
    // manual; both globals are restored at the end.
    ProgramFolder = dir.path();
    std::vector<QUrl> opened;
    const auto opener = ManualOpener();
    ManualOpener() = [&opened](const QUrl& url) { opened.push_back(url); };

    // Refreshes the Help menu from the files present: the missing PDF disables its item, and the
    // missing HTML manual hides its item.
    console->helpClick();
    EXPECT_FALSE(console->PDF1->isEnabled());
    EXPECT_FALSE(console->HTML1->isVisible());
    {
        ScriptedMessages answers(mrOk);
        // With the file missing, this only shows an error box and hands nothing to the opener.
        ShowHtmlHint(PdfManual);
        ASSERT_EQ(answers.shown, QStringList{QStringLiteral("ヘルプファイルがありません")});
        EXPECT_EQ(answers.types[0], TMsgDlgType::mtError);
        EXPECT_EQ(answers.buttons[0], TMsgDlgButtons(mbOK));
    }
    EXPECT_TRUE(opened.empty());

    // The html folder is made before either file is created.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("html")));
    for (const QString& name : {PdfManual, HtmlManual}) {
        QFile f(dir.filePath(name));
        // Empty files are enough: the following checks show that the menu only needs the files to
        // exist.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    console->helpClick();
    EXPECT_TRUE(console->PDF1->isEnabled());
    EXPECT_TRUE(console->HTML1->isVisible());
    console->PDF1->trigger();
    console->HTML1->trigger();
    EXPECT_EQ(opened, (std::vector<QUrl>{QUrl::fromLocalFile(dir.filePath(PdfManual)),
                                         QUrl::fromLocalFile(dir.filePath(HtmlManual))}));
    ManualOpener() = opener;
    ProgramFolder = programFolder;
}

TEST_F(ViewMenu, EachVersionItemOpensAFreshAboutBox) {
    // Removes an about box left by an earlier test, so the first trigger is the one that creates
    // it.
    if (version) delete version.data();
    console->version1->trigger();
    const Tversion* first = version.data();
    ASSERT_NE(first, nullptr);
    console->version1->trigger();
    ASSERT_NE(version.data(), nullptr);
    EXPECT_NE(version.data(), first);
    EXPECT_TRUE(version->isVisible());
}

// Whether a tooltip request shows the widget's tooltip; each request asks with a new text, so a
// tip still fading out does not count.
bool ToolTipShownFor(QWidget* w) {
    // The counter gives each request a new text, so a tip from the previous request that is still
    // visible cannot match.
    static int request = 0;
    const QString tip = w->toolTip();
    w->setToolTip(QStringLiteral("ヒント %1").arg(++request));
    QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &e);
    // Counts as shown only if the visible tip carries this request's text.
    const bool shown = QToolTip::isVisible() && QToolTip::text() == w->toolTip();
    QToolTip::hideText();
    // Restores the widget's own tooltip, which the status-bar checks later read.
    w->setToolTip(tip);
    return shown;
}

TEST_F(ViewMenu, HintsSwitchAndGoToAStatusBar) {
    QWidget* panelButton = console->SBInit;
    QWidget* paletteButton = graph->Palette().sbtnzoom;
    console->show();
    graph->show();
    EXPECT_TRUE(console->NShowHint->isChecked());
    EXPECT_TRUE(ToolTipShownFor(panelButton));
    EXPECT_TRUE(ToolTipShownFor(paletteButton));
    // The switch turns off tooltips for both the panel and the graph palette and clears
    // DialogHintsOn; a second trigger turns them back on.
    console->NShowHint->trigger();
    EXPECT_FALSE(DialogHintsOn);
    EXPECT_FALSE(ToolTipShownFor(panelButton));
    EXPECT_FALSE(ToolTipShownFor(paletteButton));
    console->NShowHint->trigger();
    EXPECT_TRUE(DialogHintsOn);

    // Hovering writes the hint into the graph window's status bar...
    const QString hint = paletteButton->toolTip();
    ASSERT_FALSE(hint.isEmpty());
    // Sends the enter event to the palette button with a fixed local position; only the global
    // position varies, and the keypad cases depend on it alone.
    const auto enter = [paletteButton](QPoint global) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(global));
        QApplication::sendEvent(paletteButton, &e);
    };
    enter(paletteButton->mapToGlobal(QPoint(2, 2)));
    EXPECT_EQ(graph->Status().HintText(), hint);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(paletteButton, &leave);
    EXPECT_TRUE(graph->Status().HintText().isEmpty());
    // A place without a hint shows none, also when the control before it had no leave (a popup
    // menu took the pointer meanwhile); a place inside a control shows the control's.
    enter(paletteButton->mapToGlobal(QPoint(2, 2)));
    QWidget* bare = console->ToolBar1;
    ASSERT_TRUE(bare->toolTip().isEmpty());
    QEnterEvent onBare(QPointF(2, 2), QPointF(2, 2), QPointF(bare->mapToGlobal(QPoint(2, 2))));
    QApplication::sendEvent(bare, &onBare);
    EXPECT_TRUE(graph->Status().HintText().isEmpty());
    // A child with no tooltip of its own shows the hint of the control that contains it.
    QWidget inside(paletteButton);
    QEnterEvent onInside(QPointF(1, 1), QPointF(1, 1), QPointF(paletteButton->mapToGlobal(QPoint(3, 3))));
    QApplication::sendEvent(&inside, &onInside);
    EXPECT_EQ(graph->Status().HintText(), hint);
    graph->Status().SetHint(QString());

    // ...and into the keypad's hint bar while the pointer is over the shown keypad; beside the
    // shown keypad it still goes to the status bar.
    TCalcForm keypad;
    // The hint handler finds the keypad through CalcForm; it is cleared before the local keypad is
    // destroyed.
    CalcForm = &keypad;
    keypad.show();
    // frameGeometry includes the window frame. right() is its last pixel column, so right() + 1
    // and top() - 1 lie just outside it.
    const QRect frame = keypad.frameGeometry();
    const struct {
        const char* where;
        QPoint at;
        bool onKeypad;
    } hovers[] = {
        {"centre", frame.center(), true},
        {"right edge", QPoint(frame.right(), frame.center().y()), true},
        {"one past the right edge", QPoint(frame.right() + 1, frame.center().y()), false},
        {"one above the top edge", QPoint(frame.center().x(), frame.top() - 1), false},
    };
    for (const auto& h : hovers) {
        SCOPED_TRACE(h.where);
        graph->Status().SetHint(QString());
        keypad.hintbar->clear();
        enter(h.at);
        EXPECT_EQ(keypad.hintbar->text(), h.onKeypad ? hint : QString());
        EXPECT_EQ(graph->Status().HintText(), h.onKeypad ? QString() : hint);
    }
    keypad.hide();
    CalcForm = nullptr;
}

// A picture of the panel with its View menu open, for a look.
TEST_F(ViewMenu, PictureOfTheOpenViewMenu) {
    console->show();
    console->Show1Click();
    // The point under the View menu's title in the menu bar, in the console's coordinates.
    const QPoint under = console->MainMenu1->actionGeometry(console->Show1->menuAction()).bottomLeft();
    console->Show1->popup(console->mapToGlobal(under));
    // Lets the popup finish showing and laying out before it is grabbed.
    QApplication::processEvents();
    // Wide enough for the console up to the menu, plus the menu and a 20-pixel margin, and tall
    // enough for the taller of the two.
    QImage picture(under.x() + console->Show1->width() + 20,
                   std::max(console->height(), console->Show1->height() + 40), QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    {
        QPainter p(&picture);
        p.drawPixmap(0, 0, console->grab());
        // Each grab holds only one window, so the menu is painted at its place under the title to
        // compose the picture.
        p.drawPixmap(under, console->Show1->grab());
    }
    EXPECT_TRUE(picture.save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("view_menu.png"))));
    console->Show1->hide();
}

} // namespace
