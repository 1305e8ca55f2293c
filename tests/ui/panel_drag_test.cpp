// Drag and drop inside the data panel, driven by scripted mouse events on the offscreen panel:
// rows reordered within their kind, panels moved in the stack, stickers docked, the cursor, Esc,
// and short moves that stay clicks.
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/notes_services.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "data_panel_fixture.h"
#include "datapanel/object_rows.h"
#include "datapanel/panel_layout.h"
#include "datapanel/param_panel.h"
#include "datapanel/row_image.h"
#include "document/panel_state.h"
#include "document/project_reader.h"
#include "document/project_writer.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/sticker_images.h"
#include "links/row_editors.h"
#include "platform/drag_tracker.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int pa = 1, pb = 2, pc = 3;
constexpr int RelationsPanel = 2, PointsPanel = 4, FunctionsPanel = 1, NotesPanel = 7;

class PanelDrag : public DataPanelFixture {
protected:
    void SetUp() override {
        DataPanelFixture::SetUp();
        StartingUp = false;
        saved = RowEditors();
        RowEditors().OpenFunctionProperty = [this](int n) {
            opened.push_back('y' + std::to_string(n));
        };
        // The offscreen screen is 800 x 800: the panel stands wholly on it.
        console->move(0, 0);
        console->resize(console->width(), 760);
    }
    void TearDown() override {
        RowEditors() = saved;
        DataPanelFixture::TearDown();
    }

    static void Yfx(int n, const char* text) {
        TEquationFunction f = DefaultEquation;
        f.equation.TextType = QString::fromUtf8(text);
        ASSERT_TRUE(CompileFormulaText(f.equation, -1)) << text;
        f.visible = true;
        SetYfxData(n, f);
    }
    static void Cfn(int n, const char* text) {
        TEquationFunction f = DefaultEquation;
        f.equationO.TextType = QString::fromUtf8(text);
        ASSERT_TRUE(CompileFormulaText(f.equationO, 0)) << text;
        f.visible = true;
        f.LocusPointchar = QChar('X');
        SetCfnData(n, f);
    }
    static void Point(int n) {
        TPointFunction p = DefaultPoint;
        p.kind = pkPoint;
        p.visible = true;
        p.px.TextType = QStringLiteral("1");
        p.Py.TextType = QStringLiteral("2");
        SyncPointFunctionText(p, true);
        for (TTarvikfunction* f : {&p.px, &p.Py, &p.pV}) ASSERT_TRUE(CompileFormulaText(*f, n));
        SetPntData(n, p);
    }

    // The pointer presses on `from`, moves in steps to the global point `to` and is released
    // there. Every event goes to `from`, as the pointer grab of a held button has it.
    static void DragTo(QWidget* from, QPoint to, int steps = 4) {
        const QPoint start = from->mapFromGlobal(Centre(from));
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        MoveTo(from, start, to, steps);
        QTest::mouseRelease(from, Qt::LeftButton, {}, from->mapFromGlobal(to));
    }
    static void MoveTo(QWidget* from, QPoint start, QPoint to, int steps) {
        const QPoint end = from->mapFromGlobal(to);
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(from, start + (end - start) * i / steps);
    }
    // A point inside w near its left end (the panels are wider than the window).
    static QPoint Centre(const QWidget* w) {
        return w->mapToGlobal(QPoint(std::min(12, w->width() / 2), w->height() / 2));
    }
    std::vector<int> Stack() const {
        return PanelStackOrder(PanelState.SpanelTop, PanelState.SpanelVisible);
    }
    int UndoEntries() const { return BackUpData.lastpt; }

    TRowEditors saved;
    std::vector<std::string> opened;
};

// y3 dropped on y1 takes its place; the drag is an arrangement: modified, no undo snapshot, no
// click. A drop on itself changes nothing; a move of 7 pixels stays a click.
TEST_F(PanelDrag, ARowDroppedOnARowOfItsKindTakesItsPlace) {
    Yfx(1, "x");
    Yfx(2, "x+1");
    Yfx(3, "x+2");
    TObjectRows& rows = *ObjectRows;
    const int undo = UndoEntries();
    ProjectModified = false;

    DragTo(rows.YfxList[3].YImage, Centre(rows.YfxList[1].YImage));
    EXPECT_EQ((std::vector{PanelState.YfxRows.order[1], PanelState.YfxRows.order[2],
                           PanelState.YfxRows.order[3]}),
              (std::vector{2, 3, 1}));
    EXPECT_LT(rows.YfxList[3].YImage->y(), rows.YfxList[1].YImage->y());
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(UndoEntries(), undo);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(console->PanelDrag->Dragging());

    ProjectModified = false;
    QWidget* y1 = rows.YfxList[1].YImage;
    DragTo(y1, Centre(y1) + QPoint(30, 0));
    EXPECT_FALSE(ProjectModified);
    EXPECT_TRUE(opened.empty());

    QTest::mousePress(y1, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(y1, QPoint(24, 13));
    QTest::mouseRelease(y1, Qt::LeftButton, {}, QPoint(24, 13));
    EXPECT_EQ(opened, std::vector<std::string>{"y1"});
    EXPECT_FALSE(ProjectModified);
}

// A parameter's value edit dragged 11 pixels or more onto another one's moves the row.
TEST_F(PanelDrag, AParameterDroppedOnAnotherTakesItsPlace) {
    Yfx(1, "a x+b+c");
    TParamPanel& params = *console->Params;
    ASSERT_EQ(params.PrmsorderList[1], pa);
    ASSERT_EQ(params.PrmsorderList[3], pc);
    QLineEdit* c = params.PrmList[pc]->Ebox;
    DragTo(c, Centre(params.PrmList[pa]->Ebox));
    EXPECT_EQ(PanelState.ParamRows.order[pc], 1);
    EXPECT_EQ(PanelState.ParamRows.order[pa], 2);
    EXPECT_EQ(PanelState.ParamRows.order[pb], 3);
    EXPECT_EQ(params.PrmsorderList[1], pc);
}

// Panel drops: on the empty area the panel goes last, on a panel above it before that panel, on
// a panel below it after that one; the tool bar takes no drop.
TEST_F(PanelDrag, APanelDropMovesThePanelInTheStack) {
    Yfx(1, "x");
    Cfn(1, "y<x");
    Point(1);
    const std::vector<int> start = Stack();
    const auto without = [&start](int panel) {
        std::vector<int> s;
        for (int p : start)
            if (p != panel) s.push_back(p);
        return s;
    };
    const auto posOf = [](const std::vector<int>& s, int p) {
        return int(std::find(s.begin(), s.end(), p) - s.begin());
    };
    ASSERT_LT(posOf(start, FunctionsPanel), posOf(start, RelationsPanel));
    ASSERT_LT(posOf(start, RelationsPanel), posOf(start, PointsPanel));

    struct Case {
        const char* what;
        int panel;
        QWidget* source;
        std::function<QPoint()> to;
        std::function<std::vector<int>()> expected;
    };
    TObjectRows& rows = *ObjectRows;
    const Case cases[] = {
        {"relations onto the empty area", RelationsPanel, rows.CfnLIst[1].YImage,
         [this] {
             QWidget* v = console->ScrollBox1->viewport();
             return v->mapToGlobal(QPoint(v->width() / 2, v->height() - 5));
         },
         [&] {
             std::vector<int> s = without(RelationsPanel);
             s.push_back(RelationsPanel);
             return s;
         }},
        {"points onto the functions panel above", PointsPanel, rows.PntLIst[1].YImage,
         [this] { return Centre(console->PanelLabel[FunctionsPanel]); },
         [&] {
             std::vector<int> s = without(PointsPanel);
             s.insert(s.begin() + posOf(s, FunctionsPanel), PointsPanel);
             return s;
         }},
        {"functions onto the points panel below", FunctionsPanel, rows.YfxList[1].YImage,
         [this] { return Centre(console->PanelLabel[PointsPanel]); },
         [&] {
             std::vector<int> s = without(FunctionsPanel);
             s.insert(s.begin() + posOf(s, PointsPanel) + 1, FunctionsPanel);
             return s;
         }},
        {"points onto the tool bar", PointsPanel, rows.PntLIst[1].YImage,
         [this] { return Centre(console->ToolBar1); }, [&] { return start; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        console->ArrangePanels();
        for (int i = 1; i <= KindPanels; ++i) PanelState.SpanelTop[i] = i * 100;
        console->ArrangePanels();
        ASSERT_EQ(Stack(), start);
        ProjectModified = false;
        DragTo(c.source, c.to());
        EXPECT_EQ(Stack(), c.expected());
        EXPECT_EQ(ProjectModified, Stack() != start);
        // The panels stand on the screen in that order.
        const std::vector<int> now = Stack();
        for (std::size_t k = 1; k < now.size(); ++k)
            EXPECT_LT(console->Spanel[now[k - 1]]->y(), console->Spanel[now[k]]->y());
    }
    // A row dropped on its own panel moves nothing.
    ProjectModified = false;
    DragTo(rows.PntLIst[1].YImage, Centre(console->PanelLabel[PointsPanel]));
    EXPECT_FALSE(ProjectModified);
}

// Over an accepting target the cursor is the drag-copy cursor, elsewhere no-drop; Esc ends the
// drag with nothing moved, and its release is no click.
TEST_F(PanelDrag, CursorAndEscape) {
    Yfx(1, "x");
    Yfx(2, "x+1");
    TObjectRows& rows = *ObjectRows;
    QWidget* y2 = rows.YfxList[2].YImage;
    const QPoint start = y2->mapFromGlobal(Centre(y2));
    QTest::mousePress(y2, Qt::LeftButton, {}, start);
    MoveTo(y2, start, Centre(rows.YfxList[1].YImage), 3);
    TDragTracker& drag = *console->PanelDrag;
    ASSERT_TRUE(drag.Dragging());
    EXPECT_EQ(drag.Cursor(), crDragCopy);
    EXPECT_EQ(drag.Target(), rows.YfxList[1].YImage);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().cacheKey(),
              CursorOf(crDragCopy).pixmap().cacheKey());

    MoveTo(y2, y2->mapFromGlobal(Centre(rows.YfxList[1].YImage)), Centre(console->ToolBar1), 2);
    EXPECT_EQ(drag.Cursor(), crNoDrop);
    EXPECT_EQ(drag.Target(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);

    MoveTo(y2, y2->mapFromGlobal(Centre(console->ToolBar1)), Centre(rows.YfxList[1].YImage), 2);
    QTest::keyClick(console.get(), Qt::Key_Escape);
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::mouseRelease(y2, Qt::LeftButton, {}, y2->mapFromGlobal(Centre(rows.YfxList[1].YImage)));
    EXPECT_EQ(PanelState.YfxRows.order[2], 2);
    EXPECT_TRUE(opened.empty());
}

// A sticker dragged from the graph onto the panel is docked under the notes caption, in the
// record and in the place the project text keeps; it is still docked after a save and a load.
TEST_F(PanelDrag, AStickerDroppedOnThePanelIsDocked) {
    MemoLines = QStringList{"a note"};
    PanelState.StickerDocked[1] = false;
    PanelState.StickerLeft[1] = 40;
    PanelState.StickerTop[1] = 30;
    NotifyDocument(TDocumentChange::NotesRead);
    Notes().RefreshStickers(true);
    TStickerImage* sticker = graph->Stickers().Control(1);
    ASSERT_TRUE(sticker->isVisibleTo(graph.get()));
    ASSERT_EQ(sticker->parentWidget(), graph->Area().GPaint);

    DragTo(sticker, Centre(console->PanelLabel[FunctionsPanel]));
    const TMemoImage& image = *graph->Stickers().MemoList()[1];
    EXPECT_TRUE(image.Docked());
    EXPECT_TRUE(PanelState.StickerDocked[1]);
    EXPECT_EQ(sticker->parentWidget(), console->Spanel[NotesPanel]);
    EXPECT_EQ(sticker->geometry().topLeft(), QPoint(4, Scaled(27)));
    EXPECT_GE(console->Spanel[NotesPanel]->height(), sticker->geometry().bottom());
    EXPECT_TRUE(console->grab().save(QDir(QCoreApplication::applicationDirPath())
                                         .filePath(QStringLiteral("panel_drag_docked.png"))));
    // The notes panel was moved as a panel drop onto the functions panel.
    const std::vector<int> s = Stack();
    EXPECT_LT(std::find(s.begin(), s.end(), NotesPanel) - s.begin(),
              std::find(s.begin(), s.end(), FunctionsPanel) - s.begin());

    TstringData text;
    BuildProjectText(text);
    PanelState.StickerDocked[1] = false;
    ASSERT_TRUE(ParseProjectText(text));
    NotifyDocument(TDocumentChange::NotesRead);
    EXPECT_TRUE(PanelState.StickerDocked[1]);
    EXPECT_TRUE(graph->Stickers().MemoList()[1]->Docked());
    EXPECT_EQ(sticker->parentWidget(), console->Spanel[NotesPanel]);
}

} // namespace
