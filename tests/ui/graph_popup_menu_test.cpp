// The graph's context menu: the items shown over an empty place and over objects, their
// captions and actions, and the columns of the point-letter submenu.
#include "tests/ui/graph_modes_fixture.h"

#include "core/document_tables.h"
#include "core/registry_settings.h"
#include "core/template_records.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/relation_compiler.h"
#include "graphwindow/graph_popup_menu.h"
#include "render/change_tracking.h"
#include "render/set_scales.h"

#include <QContextMenuEvent>
#include <QDir>

namespace {

class GraphMenu : public GraphModes {
protected:
    void SetUp() override {
        GraphModes::SetUp();
        // y2 = -4, the circle C3 of radius 1, the point S (slot 4) at (3, 3).
        TEquationFunction f = DefaultEquation;
        f.equation.TextType = QStringLiteral("-4");
        ASSERT_TRUE(CompileFormulaText(f.equation, -1));
        SetYfxData(2, f);
        TEquationFunction c = DefaultEquation;
        c.equationO.TextType = QStringLiteral("x^2+y^2=1");
        ASSERT_TRUE(CompileFormulaText(c.equationO, 0));
        ASSERT_TRUE(CompileEquation(c));
        SetCfnData(3, c);
        TPointFunction p = PntFunctions[4];
        p.kind = pkPoint;
        p.visible = true;
        p.px.TextType = QStringLiteral("3");
        p.Py.TextType = QStringLiteral("3");
        SyncPointFunctionText(p, true);
        for (TTarvikfunction* t : {&p.px, &p.Py, &p.pV}) ASSERT_TRUE(CompileFormulaText(*t, 4));
        SetPntData(4, p);
        RecordCalls();
    }
    // Opens the menu over the world position (x, y).
    TGraphPopupMenu& OpenAt(Extended x, Extended y) {
        const TPoint at = MainScale->WtoV(x, y);
        form->Zoom().endposX = at.x();
        form->Zoom().endposY = at.y();
        form->Menus().PopupMenuGraph->PopupMenuGraphPopup();
        return *form->Menus().PopupMenuGraph;
    }
    // The names of the items shown, separators included.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (QAction* a : form->Menus().PopupMenuGraph->actions())
            if (a->isVisible()) names.push_back(a->objectName().toStdString());
        return names;
    }
};

TEST_F(GraphMenu, EmptyPlaceShowsOnlyTheFixedItems) {
    OpenAt(-3, 2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"MnSetPoint", "mnseg", "N10", "N4", "ppmZClear",
                                                 "ppmcopy", "ppmprint"}));
    EXPECT_TRUE(form->Menus().PopupMenuGraph->MnSetPoint->isEnabled());
    EXPECT_FALSE(form->Menus().PopupMenuGraph->mnseg->isChecked());
    form->SetMode(TGraphMode::PickFigure);
    OpenAt(-3, 2);
    EXPECT_TRUE(form->Menus().PopupMenuGraph->mnseg->isChecked());
}

// Over an object the item for it shows with its caption and opens its dialog.
TEST_F(GraphMenu, ObjectsUnderThePointerGetTheirItems) {
    struct Case {
        Extended x, y;
        const char* item;
        const char* caption;
        const char* call;
    } cases[] = {
        {3, 3, "MnPOint", "基本図形 S の編集", "Point 4"},
        {-3, -4, "MnFunction", "関数 y2 の編集", "Function 2"},
        {-0.6L, 0.8L, "MnCfx", "関係式 C3 の編集", "Relation 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TGraphPopupMenu& m = OpenAt(c.x, c.y);
        const std::vector<std::string> shown = Shown();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), c.item), 1);
        EXPECT_EQ(shown.size(), 8u);
        QAction* item = m.findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        calls.clear();
        item->trigger();
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
    }
    // The point's dialog opens only while the data panel is enabled.
    form->Links().Calls.DataPanelEnabled = [] { return false; };
    calls.clear();
    OpenAt(3, 3).MnPOint->trigger();
    EXPECT_TRUE(calls.empty());
}

// The fixed items: clearing, copying in the stored copy mode, printing and connecting.
TEST_F(GraphMenu, FixedItemsReachTheirCommands) {
    TGraphPopupMenu& m = OpenAt(-3, 2);
    CopyMode = 2;
    m.ppmcopy->trigger();
    m.ppmprint->trigger();
    m.mnseg->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"CopyFlash 2", "PrintDialog", "SegmentClick"}));
}

// Free letters P..N show, O always; more than six free letters break into two columns at the
// visible item (c + 1) div 2 + 1.
TEST_F(GraphMenu, LetterSubmenuColumns) {
    struct Case {
        int free; // slots 1..free are free, the others up to 21 in use
        int columns;
        int firstOfSecond; // the slot starting the second column, 0 for none
    } cases[] = {{0, 1, 0}, {6, 1, 0}, {7, 2, 5}, {8, 2, 5}, {21, 2, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        for (int i = 1; i <= 21; ++i) PntFunctions[i].kind = i <= c.free ? pkEmpty : pkPoint;
        TGraphPopupMenu& m = OpenAt(-3, 2);
        EXPECT_EQ(m.MnSetPoint->isEnabled(), c.free > 0);
        EXPECT_EQ(m.Letters->Columns(), c.columns);
        for (int i = 1; i <= 21; ++i) {
            const int expected = i > c.free                              ? -1
                                 : c.firstOfSecond && i >= c.firstOfSecond ? 1
                                                                          : 0;
            EXPECT_EQ(m.Letters->ColumnOf(i), expected) << i;
        }
        EXPECT_EQ(m.Letters->ColumnOf(22), c.columns - 1);
        if (c.free == 8) {
            EXPECT_TRUE(
                m.Letters->grab().save(QDir(QCoreApplication::applicationDirPath())
                                           .filePath(QStringLiteral("graph_menu_letters.png"))));
        }
    }
    // Choosing a letter plots it at the place of the right click.
    std::vector<int> plotted;
    form->Pointer().PointerSets.MenuPlot = [&](int slot) { plotted.push_back(slot); };
    OpenAt(-3, 2).Letters->Item(2)->click();
    EXPECT_EQ(plotted, std::vector<int>{2});
}

// A right click opens the menu only while the drawing area has it (not in the pen mode).
TEST_F(GraphMenu, RightClickOpensTheMenuOutsideThePenMode) {
    auto rightClick = [this] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10),
                            form->Area().GPaint->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(form->Area().GPaint, &e);
        const bool open = form->Menus().PopupMenuGraph->isVisible();
        form->Menus().PopupMenuGraph->hide();
        return open;
    };
    form->show();
    EXPECT_TRUE(rightClick());
    form->SetMode(TGraphMode::FreePen);
    EXPECT_FALSE(rightClick());
    form->SetMode(TGraphMode::Normal);
    EXPECT_TRUE(rightClick());
}

} // namespace
