// Stickers under the pointer, driven by scripted mouse events on the offscreen windows: moved
// over the graph, dragged out of the view and docked, dropped from the data panel onto the
// graph; their context menu, deleting them all, and the double click.
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "data_panel_fixture.h"
#include "document/panel_state.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/sticker_drag.h"
#include "graphwindow/sticker_images.h"
#include "graphwindow/sticker_menu.h"
#include "links/row_editors.h"
#include "tests/support/scripted_messages.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QStatusBar>
#include <QTest>

#include <functional>

namespace {

constexpr int NotesPanel = 7;

class StickerPointer : public DataPanelFixture {
protected:
    void SetUp() override {
        DataPanelFixture::SetUp();
        StartingUp = false;
        saved = RowEditors();
        RowEditors().ShowDocForm = [this] { ++notesOpened; };
        // Side by side on the 800 x 800 offscreen screen: the graph at the left, the data panel
        // at the right, the bottom-right corner empty.
        graph->move(0, 0);
        graph->show();
        console->move(graph->frameGeometry().right() + 10, 0);
        console->resize(console->width(), 500);
        console->show();
        ProjectModified = false;
    }
    void TearDown() override {
        RowEditors() = saved;
        DataPanelFixture::TearDown();
    }

    // Two stickers over the graph: the first at (40, 30), the second at (200, 120).
    void TwoStickersOverTheGraph(const QStringList& extra = {}) {
        MemoLines = QStringList{"first sticker", "x = 1", "", "", "second sticker"} + extra;
        for (int i : {1, 2}) PanelState.StickerDocked[i] = false;
        PanelState.StickerLeft[1] = 40;
        PanelState.StickerTop[1] = 30;
        PanelState.StickerLeft[2] = 200;
        PanelState.StickerTop[2] = 120;
        NotifyDocument(TDocumentChange::NotesRead);
        Notes().RefreshStickers(true);
    }
    TMemoImage& Image(int i) const { return *graph->Stickers().MemoList()[i]; }
    TStickerImage* Sticker(int i) const { return graph->Stickers().Control(i); }
    TStickerDrag& Drag() const { return graph->Stickers().Drag(); }
    QPoint Place(int i) const { return {Image(i).Left, Image(i).Top}; }
    QPoint Global(QWidget* w, QPoint p) const { return w->mapToGlobal(p); }
    QPoint CentreOf(QWidget* w) const { return w->mapToGlobal(w->rect().center()); }
    // Every event goes to the pressed sticker, as the pointer grab of a held button has it.
    static void MoveTo(QWidget* from, QPoint global) {
        QTest::mouseMove(from, from->mapFromGlobal(global));
    }
    static void ReleaseAt(QWidget* from, QPoint global) {
        QTest::mouseRelease(from, Qt::LeftButton, {}, from->mapFromGlobal(global));
    }
    static void Save(QWidget* w, const char* name) {
        EXPECT_TRUE(w->grab().save(
            QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name))));
    }

    TRowEditors saved;
    int notesOpened = 0;
};

// A press picks the sticker up (opaque, the graph's pointer held), a 30 pixel move moves it by
// 30 pixels, the release puts it down transparent, in its record and saved place, the project
// modified without an undo snapshot. A click that moves nothing changes nothing.
TEST_F(StickerPointer, AStickerFollowsThePointerOverTheGraph) {
    TwoStickersOverTheGraph();
    TStickerImage* s = Sticker(1);
    ASSERT_EQ(s->parentWidget(), graph->Area().GPaint);
    ASSERT_EQ(s->geometry().topLeft(), QPoint(40, 30));
    const int undo = BackUpData.lastpt;

    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Place(1), QPoint(40, 30));
    EXPECT_FALSE(ProjectModified);

    const QPoint start = Global(s, QPoint(10, 10));
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(Image(1).Transparent);
    EXPECT_TRUE(GraphAreaForm().NowMouseDown);
    MoveTo(s, start + QPoint(12, 5));
    MoveTo(s, start + QPoint(30, 0));
    EXPECT_EQ(s->geometry().topLeft(), QPoint(70, 30));
    EXPECT_FALSE(Drag().Tracker().Dragging());
    ReleaseAt(s, start + QPoint(30, 0));
    EXPECT_EQ(Place(1), QPoint(70, 30));
    EXPECT_TRUE(Image(1).Transparent);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
    EXPECT_EQ(PanelState.StickerLeft[1], 70);
    EXPECT_FALSE(PanelState.StickerDocked[1]);
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(BackUpData.lastpt, undo);
    EXPECT_EQ(notesOpened, 0);
    // The second sticker stayed; the picture shows both.
    EXPECT_EQ(Place(2), QPoint(200, 120));
    Save(graph.get(), "sticker_moved_graph_window.png");
}

// Once the sticker's centre leaves the view it is dragged instead of moved; wherever the drag
// ends except the graph, the sticker is docked in the notes panel.
TEST_F(StickerPointer, DraggedOutOfTheViewTheStickerDocks) {
    struct Case {
        const char* where;
        std::function<QPoint()> at;
        bool escape;
    };
    const Case cases[] = {
        {"over the data panel", [this] { return CentreOf(console->Spanel[1]); }, false},
        {"over the status bar", [this] { return CentreOf(graph->Status().Bar()); }, false},
        {"over no window", [] { return QPoint(790, 790); }, false},
        {"by Esc", [this] { return CentreOf(console->Spanel[1]); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TwoStickersOverTheGraph();
        ProjectModified = false;
        TStickerImage* s = Sticker(1);
        ASSERT_EQ(s->parentWidget(), graph->Area().GPaint);
        const QPoint start = Global(s, QPoint(5, 5));
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(5, 5));
        // Still inside the view: moved.
        const int inside = graph->Area().GPaint->width() - Image(1).Left - Image(1).Width() / 2 - 2;
        MoveTo(s, start + QPoint(inside, 0));
        EXPECT_FALSE(Drag().Tracker().Dragging());
        EXPECT_EQ(Image(1).Left, 40 + inside);
        // The centre out of the view: a drag that leaves the sticker where it is.
        MoveTo(s, start + QPoint(inside + 4, 0));
        ASSERT_TRUE(Drag().Tracker().Dragging());
        EXPECT_FALSE(GraphAreaForm().NowMouseDown);
        MoveTo(s, c.at());
        EXPECT_EQ(Image(1).Left, 40 + inside + 4);
        if (c.escape) QTest::keyClick(console.get(), Qt::Key_Escape);
        ReleaseAt(s, c.at());
        EXPECT_FALSE(Drag().Tracker().Dragging());
        EXPECT_TRUE(Image(1).Docked());
        EXPECT_TRUE(Image(1).Transparent);
        EXPECT_TRUE(PanelState.StickerDocked[1]);
        EXPECT_EQ(s->parentWidget(), console->Spanel[NotesPanel]);
        EXPECT_EQ(s->geometry().topLeft(), QPoint(4, Scaled(27)));
        EXPECT_TRUE(ProjectModified);
    }
    Save(console.get(), "sticker_docked_data_panel.png");
}

// A docked sticker dragged onto the graph stands centred on the drop point, over the graph in
// its record and saved place, also when dropped on the frame around the drawing area; a drop
// far off the drawing area keeps Scaled(10) pixels of it over the area.
TEST_F(StickerPointer, ADockedStickerDroppedOnTheGraphStandsWhereItIsDropped) {
    const int keep = Scaled(10);
    struct Case {
        const char* where;
        QPoint drop; // in the drawing area
        std::function<QPoint(int w, int h)> place;
    };
    const int W = graph->Area().GPaint->width(), H = graph->Area().GPaint->height();
    const Case cases[] = {
        {"at (200, 150)", QPoint(200, 150),
         [](int w, int h) { return QPoint(200 - w / 2, 150 - h / 2); }},
        {"on the frame past the bottom-right corner", QPoint(W + 2, H + 2),
         [&](int w, int h) { return QPoint(W + 2 - w / 2, H + 2 - h / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        MemoLines = QStringList{"a docked sticker"};
        PanelState.StickerDocked[1] = true;
        NotifyDocument(TDocumentChange::NotesRead);
        Notes().RefreshStickers(true);
        ProjectModified = false;
        TStickerImage* s = Sticker(1);
        ASSERT_EQ(s->parentWidget(), console->Spanel[NotesPanel]);
        const QPoint docked = s->geometry().topLeft();

        // Less than the drag distance: nothing moves.
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(s, QPoint(6, 5));
        ReleaseAt(s, Global(s, QPoint(6, 5)));
        EXPECT_EQ(s->geometry().topLeft(), docked);
        EXPECT_FALSE(ProjectModified);

        const QPoint to = Global(graph->Area().GPaint, c.drop);
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(5, 5));
        MoveTo(s, Global(s, QPoint(25, 15)));
        ASSERT_TRUE(Drag().Tracker().Dragging());
        MoveTo(s, to);
        EXPECT_EQ(Drag().Tracker().Cursor(), crDragCopy);
        ReleaseAt(s, to);
        EXPECT_EQ(Image(1).Parent, TStickerParent::Graph);
        EXPECT_FALSE(PanelState.StickerDocked[1]);
        EXPECT_EQ(s->parentWidget(), graph->Area().GPaint);
        EXPECT_EQ(Place(1), c.place(Image(1).Width(), Image(1).Height()));
        EXPECT_EQ(s->geometry().topLeft(), Place(1));
        EXPECT_EQ(PanelState.StickerLeft[1], Image(1).Left);
        EXPECT_TRUE(ProjectModified);
    }
    // A drop far off the drawing area keeps Scaled(10) pixels of the sticker over it.
    const int w = Image(1).Width(), h = Image(1).Height();
    Drag().GImageDragDrop(1, W + 500, -300);
    EXPECT_EQ(Place(1), QPoint(W - keep, keep - h));
    Drag().GImageDragDrop(1, -500, H + 300);
    EXPECT_EQ(Place(1), QPoint(keep - w, H - keep));
}

// The menu shows hide or show by whether sticker 1 is visible, and delete, only while the note
// has lines; editing is always there, reading never. Hide and show act on every sticker.
TEST_F(StickerPointer, TheStickerMenuShowsWhatApplies) {
    TStickerMenu& menu = graph->Stickers().PopupMenuMemo();
    const auto shown = [&menu] {
        QStringList names;
        menu.PopupMenuMemoPopup();
        for (QAction* a : menu.actions())
            if (a->isVisible()) names << a->objectName();
        return names;
    };
    MemoLines.clear();
    NotifyDocument(TDocumentChange::NotesRead);
    EXPECT_EQ(shown(), QStringList{"ppEditMemo"});

    TwoStickersOverTheGraph();
    EXPECT_EQ(shown(), (QStringList{"ppEditMemo", "PPHideMemo", "PpClrMemo"}));
    menu.PPHideMemo->trigger();
    EXPECT_EQ(StickerStyle, 0);
    for (int i = 1; i <= 11; ++i) EXPECT_FALSE(Image(i).Visible) << i;
    EXPECT_FALSE(Sticker(2)->isVisible());
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(shown(), (QStringList{"ppEditMemo", "PPShowMemo", "PpClrMemo"}));
    menu.PPShowMemo->trigger();
    EXPECT_EQ(StickerStyle, 3);
    EXPECT_TRUE(Sticker(1)->isVisible());
    EXPECT_TRUE(Sticker(2)->isVisible());

    // The edit item and a double click on a sticker open the note window.
    menu.ppEditMemo->trigger();
    QTest::mouseDClick(Sticker(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(notesOpened, 2);
}

// Deleting all stickers: at once without confirmation, not after Cancel, after OK; the script
// stays, the project is modified and one undo brings the stickers back.
TEST_F(StickerPointer, DeletingAllStickers) {
    const QStringList script{"#// go", "#a := 2"};
    struct Case {
        const char* what;
        bool confirm;
        int answer;
        bool deleted;
    };
    for (const Case& c :
         {Case{"without confirmation", false, mrOk, true}, Case{"cancelled", true, mrCancel, false},
          Case{"confirmed", true, mrOk, true}}) {
        SCOPED_TRACE(c.what);
        TwoStickersOverTheGraph(QStringList{""} + script);
        ASSERT_EQ(MacroCommands.count(), 1);
        const QStringList before = MemoLines;
        ShowProperty = c.confirm;
        ClearUndo();
        ProjectModified = false;
        ScriptedMessages answers(c.answer);
        graph->Stickers().PopupMenuMemo().PpClrMemo->trigger();
        EXPECT_EQ(answers.shown.size(), c.confirm ? 1 : 0);
        if (c.confirm) {
            EXPECT_EQ(answers.shown.value(0), QStringLiteral("すべてのステッカーを消去しますよ"));
        }
        if (!c.deleted) {
            EXPECT_EQ(MemoLines, before);
            EXPECT_TRUE(Image(1).Visible);
            EXPECT_FALSE(ProjectModified);
            continue;
        }
        EXPECT_EQ(MemoLines, script);
        EXPECT_EQ(MemoStr.count, 0);
        EXPECT_FALSE(Image(1).Visible);
        EXPECT_FALSE(Image(2).Visible);
        EXPECT_TRUE(ProjectModified);
        Undo();
        EXPECT_EQ(MemoLines, before);
        EXPECT_EQ(MemoStr.count, 2);
        EXPECT_EQ(Image(1).Parent, TStickerParent::Graph);
        EXPECT_EQ(Place(2), QPoint(200, 120));
    }
}

} // namespace
