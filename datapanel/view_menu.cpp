// The data panel's View and Help menus and the context menu of its tool bar and panel heads.
#include "datapanel/display_hint.h"
#include "datapanel/help_menu.h"
#include "datapanel/main_console.h"
#include "datapanel/version_form.h"
#include "dialogs/dialog_base.h"
#include "document/panel_state.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The tool bar (index 0) and this panel index are the two cases in which PopupMenuViewPopup hides
// the customisation item.
constexpr int NotesPanel = 7;
// The options dialog's page of the data panel customisation.
constexpr int CustomisePage = 6;

// Appends an item with a Latin-1 object name, so the item can later be found by that name, and
// returns it so the caller can connect it.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Does the same as AddItem for a submenu. The returned menu is owned by its parent menu.
QMenu* AddMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

} // namespace

// Needs Show1, npresentation, PanelLabel, Spanel, ToolBar1 and MainMenu1 to exist already, because
// each of them is dereferenced here.
void TMainConsole::BuildViewMenus() {
    // Show1 holds the presentation item already; these items go before it.
    QAction* const before = npresentation;
    // Each call puts the new action directly before the presentation item, so the order of the
    // calls is the order of the items. Show1 owns every action made here.
    const auto insert = [this, before](const char* name, const QString& caption) {
        auto* a = new QAction(caption, Show1);
        a->setObjectName(QString::fromLatin1(name));
        Show1->insertAction(before, a);
        return a;
    };
    // nm[0] is the tool bar and nm[1..KindPanels] are the panels. The name table has eight
    // entries, so KindPanels may not exceed 8.
    nm[0] = insert("Ntool", QStringLiteral("ツールバー"));
    static const char* const panelItems[] = {"Nyfx", "Ncfn", "Ncrv", "NPnt",
                                             "Nprm", "NUsr", "NMem", "NSeg"};
    // The caption is the panel's label wrapped in brackets: a label "abc" gives "[abc]".
    for (int k = 1; k <= KindPanels; ++k)
        nm[k] = insert(panelItems[k - 1],
                       QStringLiteral("[") + PanelLabel[k]->text() + QStringLiteral("]"));
    // The triggered signal passes the new check state on to SetPanelShown. The checks themselves
    // are refreshed from the real state each time Show1 opens.
    for (int k = 0; k <= KindPanels; ++k) {
        nm[k]->setCheckable(true);
        connect(nm[k], &QAction::triggered, this, [this, k](bool on) { SetPanelShown(k, on); });
    }
    // This separator ends the panel group. The items added next still go before the presentation
    // item.
    Show1->insertSeparator(before);
    Nsall1 = insert("Nsall1", QStringLiteral("全パネルの表示"));
    showprmdata1 = insert("showprmdata1", QStringLiteral("全データの再表示"));
    Ncustom = insert("Ncustom", QStringLiteral("データパネルのカスタマイズ"));
    NShowHint = insert("NShowHint", QStringLiteral("ヒント表示"));
    NShowHint->setCheckable(true);
    // Starts checked; Show1Click then syncs it with DialogHintsOn on each opening.
    NShowHint->setChecked(true);
    connect(Nsall1, &QAction::triggered, this, [this] { Nsall1Click(); });
    connect(showprmdata1, &QAction::triggered, this, [this] { SetDataCanVisible(0); });
    // OpenOptionsDialog may be empty, so it is called only when it is set.
    connect(Ncustom, &QAction::triggered, this, [this] {
        if (OpenOptionsDialog) OpenOptionsDialog(CustomisePage);
    });
    // Writes the global flag directly; the dialogs read it.
    connect(NShowHint, &QAction::triggered, this, [](bool on) { DialogHintsOn = on; });

    // Hidden submenus: a panel's visibility and the redisplay of one kind's rows.
    NshowArea = AddMenu(Show1, "NshowArea", QStringLiteral("パネル表示"));
    // Each entry flips its panel against PanelState.SpanelVisible at the time of the click, unlike
    // the nm items, which pass the check state.
    for (int k = 1; k <= KindPanels; ++k) {
        QAction* a = NshowArea->addAction(PanelLabel[k]->text());
        connect(a, &QAction::triggered, this,
                [this, k] { SetPanelShown(k, !PanelState.SpanelVisible[k]); });
    }
    // Does the same as Nsall1.
    QAction* all = AddItem(NshowArea, "NSall", QStringLiteral("すべて"));
    connect(all, &QAction::triggered, this, [this] { Nsall1Click(); });
    // Only the menu's own entry is hidden. The submenu and its actions still exist and stay
    // connected.
    NshowArea->menuAction()->setVisible(false);
    NShowData = AddMenu(Show1, "NShowData", QStringLiteral("データ再表示"));
    // Each tag is passed to SetDataCanVisible and also stored as the action's data. Tag 0 is the
    // "all" entry, and no entry carries tag 7.
    const struct {
        const char* name;
        const char* caption;
        int tag;
    } redisplay[] = {{"ShowyfxData", "関数", 1},     {"ShowcfnData", "関係式", 2},
                     {"ShowCrvData", "曲線", 3},     {"ShowPntData", "基本図形", 4},
                     {"ShowPrmData", "パラメータ", 5}, {"ShowUsrData", "関数定義", 6},
                     {"ShowSegData", "連結図形", 8},  {"ShowAllData", "すべて", 0}};
    for (const auto& r : redisplay) {
        QAction* a = AddItem(NShowData, r.name, QString::fromUtf8(r.caption));
        a->setData(r.tag);
        connect(a, &QAction::triggered, this, [this, tag = r.tag] { SetDataCanVisible(tag); });
    }
    NShowData->menuAction()->setVisible(false);
    // Syncing on aboutToShow makes the checks match the current state every time the menu opens.
    connect(Show1, &QMenu::aboutToShow, this, [this] { Show1Click(); });

    // The &H makes H the menu's mnemonic key.
    help = MainMenu1->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("help"));
    PDF1 = AddItem(help, "PDF1", QStringLiteral("PDFマニュアル"));
    HTML1 = AddItem(help, "HTML1", QStringLiteral("HTMLマニュアル"));
    version1 = AddItem(help, "version1", QStringLiteral("バージョン"));
    // Decides which manual items to offer just before the menu opens.
    connect(help, &QMenu::aboutToShow, this, [this] { helpClick(); });
    connect(PDF1, &QAction::triggered, this, [] { ShowHtmlHint(PdfManual); });
    connect(HTML1, &QAction::triggered, this, [] { ShowHtmlHint(HtmlManual); });
    connect(version1, &QAction::triggered, this, [] { ShowAboutBox(); });

    // One popup menu is shared by the tool bar and all panels. Its handlers read the index that
    // PopupMenuViewPopup stores in each item's data.
    PopupMenuView = new QMenu(this);
    PopupMenuView->setObjectName(QStringLiteral("PopupMenuView"));
    // The caption is left empty here because PopupMenuViewPopup fills it on each opening.
    unvisiblepanel = AddItem(PopupMenuView, "unvisiblepanel", QString());
    ReDISP1 = AddItem(PopupMenuView, "ReDISP1", QStringLiteral("データ再表示"));
    Customizepanels1 =
        AddItem(PopupMenuView, "Customizepanels1", QStringLiteral("データパネルのカスタマイズ"));
    // The data is read when the item fires, so the item acts on the panel of the latest popup.
    connect(unvisiblepanel, &QAction::triggered, this,
            [this] { SetPanelShown(unvisiblepanel->data().toInt(), false); });
    connect(ReDISP1, &QAction::triggered, this,
            [this] { SetDataCanVisible(ReDISP1->data().toInt()); });
    connect(Customizepanels1, &QAction::triggered, this, [this] {
        if (OpenOptionsDialog) OpenOptionsDialog(CustomisePage);
    });
    // With CustomContextMenu the widget emits customContextMenuRequested with a widget-local
    // point, which is mapped to global coordinates for popup.
    ToolBar1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ToolBar1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuViewAt(0, ToolBar1->mapToGlobal(at)); });
    // Each panel passes its own index k, so the shared menu names and acts on that panel.
    for (int k = 1; k <= KindPanels; ++k) {
        Spanel[k]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Spanel[k], &QWidget::customContextMenuRequested, this,
                [this, k](const QPoint& at) { PopupMenuViewAt(k, Spanel[k]->mapToGlobal(at)); });
    }

    // The hints of the data panel and the graph window follow NShowHint, as the dialogs' do;
    // every hovered control's hint goes to a status bar.
    HintsFollowMenu(this);
    // The graph window may not exist; its hints follow the menu only when it does.
    if (graph) HintsFollowMenu(graph);
    InstallDisplayHint();
}

// isHidden is true only for an explicit hide. A tool bar whose window is not yet shown therefore
// still counts as shown.
void TMainConsole::Show1Click() {
    nm[0]->setChecked(!ToolBar1->isHidden());
    for (int k = 1; k <= KindPanels; ++k) nm[k]->setChecked(PanelState.SpanelVisible[k]);
    NShowHint->setChecked(DialogHintsOn);
    // The customise item appears only while an options dialog can be opened.
    Ncustom->setVisible(bool(OpenOptionsDialog));
}

// A missing HTML manual hides its item, while a missing PDF manual only greys its item out.
void TMainConsole::helpClick() {
    HTML1->setVisible(ManualExists(HtmlManual));
    PDF1->setEnabled(ManualExists(PdfManual));
}

// k is 0 for the tool bar (named by a fixed caption, with no icon) and 1..KindPanels for a panel
// (named by its label, with PanelImage[k] as the icon).
void TMainConsole::PopupMenuViewPopup(int k) {
    const QString caption = k == 0 ? QStringLiteral("ツールバー") : PanelLabel[k]->text();
    unvisiblepanel->setText(QStringLiteral(" [") + caption + QStringLiteral("] パネル非表示"));
    unvisiblepanel->setIcon(k == 0 ? QIcon() : QIcon(PanelImage[k]->pixmap()));
    // All three items carry k, so their triggered handlers act on the panel the menu was opened
    // for.
    for (QAction* a : {unvisiblepanel, ReDISP1, Customizepanels1}) a->setData(k);
    Customizepanels1->setVisible(bool(OpenOptionsDialog) && k != 0 && k != NotesPanel);
}

// The menu is filled before it opens. popup does not wait for a choice; the items' own handlers do
// the work.
void TMainConsole::PopupMenuViewAt(int k, const QPoint& at) {
    PopupMenuViewPopup(k);
    PopupMenuView->popup(at);
}
