/*
 * Checks the segment list through the SegmentFigures fixture, where Figure adds a figure of a
 * given type and vertex numbers and returns its number. It covers AddItem's defaults and its limit
 * of MaxSegments, deletion that shifts the figures with the three after-image colour tables,
 * cleanup, pos, ExchangePoint and SetItem. Each test changes shared globals, such as
 * DefaultSegmentStyle, the after-image tables, RedrawDrawers, the layer images and BackUpData, and
 * puts the ones it changes back before it ends.
 */
#include "core/data_panel_services.h"
#include "core/layer_images.h"
#include "core/object_lookup.h"
#include "core/template_records.h"
#include "core/undo_stores.h"
#include "platform/canvas.h"
#include "render/change_tracking.h"
#include "render/redraw_drawers.h"
#include "tests/render/segment_figures_fixture.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_messages.h"

#include <string>
#include <vector>

namespace {

using SegmentList = SegmentFigures;

// Fills every slot up to MaxSegments, then checks the last one and the call one past the limit,
// which must leave the count at MaxSegments and show exactly one warning with only an OK button.
TEST_F(SegmentList, AddItemTakesTheDefaultsAndRefusesTheThirtyFirst) {
    // The global default style is replaced for this test and restored on its last line.
    const TSegmentStyle saved = DefaultSegmentStyle;
    // The three values come back as Colorno, Lwidth and Lstyle of every new figure, as the checks
    // below show.
    DefaultSegmentStyle = TSegmentStyle{0x00FF00, 3, 2};
    // ScriptedMessages records each message box shown while it lives, so the empty list proves
    // that filling the list quietly shows nothing.
    ScriptedMessages messages;
    for (int i = 1; i <= MaxSegments; ++i) Segments.AddItem();
    EXPECT_TRUE(messages.shown.isEmpty());
    const Tsegment s = Segments.SItem(MaxSegments);
    EXPECT_EQ(s.SegType, stSegment);
    EXPECT_EQ(VertexCount(s.vertex), 0);
    EXPECT_EQ(s.Colorno, 0x00FF00);
    EXPECT_EQ(s.Lwidth, 3);
    EXPECT_EQ(s.Lstyle, 2);
    // These fields do not come from the default style: the inside colour is white, the pattern is
    // 1 and the label position is 0.
    EXPECT_EQ(s.DcolorNo, 0xFFFFFF);
    EXPECT_EQ(s.PtnNo, 1);
    EXPECT_EQ(s.LabelPos, 0);
    EXPECT_TRUE(s.canDrag && s.visible);
    EXPECT_FALSE(s.AImage || s.LabelAimage);

    Segments.AddItem();
    EXPECT_EQ(Segments.lastSegmentNo(), MaxSegments);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0], QStringLiteral("これ以上，線分を追加することはできません"));
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtWarning);
    EXPECT_EQ(messages.buttons[0], TMsgDlgButtons(mbOK));
    DefaultSegmentStyle = saved;
}

// With colours 1..4 and after-image colours 11..14, 21..24 and 31..34, deleting figure 2 moves
// figures 3 and 4 down one slot together with their entries in all three tables, and the freed
// slot 4 is set back to white.
TEST_F(SegmentList, DeletionShiftsTheFiguresAndTheirAfterImageColours) {
    for (int i = 1; i <= 4; ++i) {
        // The loop relies on the four figures taking numbers 1..4 in order, so Data[i] is the
        // figure just added.
        Figure(stSegment, {1, 2});
        Segments.PItem->Data[i].Colorno = i;
        AImgSegColors[i] = 10 + i;
        AImgSegDColors[i] = 20 + i;
        AImgSegLColors[i] = 30 + i;
    }
    Segments.DeleteItem(2);
    ASSERT_EQ(Segments.lastSegmentNo(), 3);
    const std::vector<int> colours = {Segments.SItem(1).Colorno, Segments.SItem(2).Colorno,
                                      Segments.SItem(3).Colorno};
    EXPECT_EQ(colours, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(AImgSegColors[2], 13);
    EXPECT_EQ(AImgSegDColors[3], 24);
    EXPECT_EQ(AImgSegLColors[3], 34);
    for (const TSegAimgList* l : {&AImgSegColors, &AImgSegDColors, &AImgSegLColors})
        EXPECT_EQ((*l)[4], 0xFFFFFF);

    // Numbers outside the list change nothing.
    for (int bad : {0, -1, 4, 31}) Segments.DeleteItem(bad);
    // Slot 4 counts as outside here because only three figures remain after the deletion.
    EXPECT_EQ(Segments.lastSegmentNo(), 3);

    // Cleaning up drops every figure with fewer than two vertices, keeping the order.
    Segments.PItem->Data[1].vertex[2] = 0;
    Segments.PItem->Data[3].vertex[1] = 0;
    Segments.cleanupItem();
    ASSERT_EQ(Segments.lastSegmentNo(), 1);
    EXPECT_EQ(Segments.SItem(1).Colorno, 3);
}

// pos returns the number of the highest figure listing the point, or 0: point 1 is in figures 1
// and 2 and gives 2, point 2 only in figure 1, the x-axis vertex counts as a point of figure 3,
// and 6 and 257 are in none.
TEST_F(SegmentList, PosFindsTheHighestFigureUsingAPoint) {
    Figure(stSegment, {1, 2});
    Figure(stPolyline, {3, 1, 4});
    Figure(stSegment, {XAxisVertex, 5});
    EXPECT_EQ(Segments.pos(1), 2);
    EXPECT_EQ(Segments.pos(2), 1);
    EXPECT_EQ(Segments.pos(XAxisVertex), 3);
    EXPECT_EQ(Segments.pos(6), 0);
    EXPECT_EQ(Segments.pos(0), 0); // the list's terminator is no point
    EXPECT_EQ(Segments.pos(256 + 1), 0);
}

// Figure a lists P twice and never Q, so after the exchange both P vertices read Q and each P in
// its caption becomes Q, giving "QRQ"; figure b lists only R and Q.
TEST_F(SegmentList, ExchangePointRenamesVerticesAndCaptionLetters) {
    constexpr int P = 1, Q = 2, R = 3;
    const int a = Figure(stPolyline, {P, R, P});
    Segments.PItem->Data[a].Caption = QStringLiteral("PRP");
    const int b = Figure(stSegment, {R, Q});
    Segments.PItem->Data[b].Caption = QStringLiteral("P");
    Segments.ExchangePoint(P, Q);
    const Tsegment s = Segments.SItem(a);
    EXPECT_EQ(s.vertex[1], Q);
    EXPECT_EQ(s.vertex[2], R);
    EXPECT_EQ(s.vertex[3], Q);
    EXPECT_EQ(s.Caption, QStringLiteral("QRQ"));
    // A figure without the point keeps its caption.
    EXPECT_EQ(Segments.SItem(b).Caption, QStringLiteral("P"));

    // The same number twice, 0, an axis or a number beyond the slots change nothing.
    const TSegmentData before = *Segments.PItem;
    // Each pair is run against the figures as the first exchange left them, and the streamed pair
    // names the case that fails.
    for (auto [from, to] : {std::pair{Q, Q}, {0, Q}, {Q, 0}, {Q, int(XAxisVertex)}, {23, Q},
                            {Q, 23}}) {
        Segments.ExchangePoint(from, to);
        EXPECT_EQ(Segments.SItem(a).vertex, before.Data[a].vertex) << from << "->" << to;
        EXPECT_EQ(Segments.SItem(a).Caption, before.Data[a].Caption);
    }
}

// Redraws go through a test drawer that notes the figure's colour it sees.
std::vector<std::string> Log;

// The replaced SegmentsShowAll drawer reads figure 1's colour at draw time, so a log of "draw 7"
// shows that SetItem stores the new figure before it redraws.
TEST_F(SegmentList, SetItemStoresThenRedraws) {
    RecordingServices services;
    // Clearing the backup first makes a lastpt of 0 afterwards show that SetItem took no snapshot.
    BackUpData.Clear();
    Log.clear();
    TRedrawDrawers d = DefaultRedrawDrawers();
    d.SegmentsShowAll = [](ScaleT&, TCanvas&, TCanvas&, bool, bool) {
        Log.push_back("draw " + std::to_string(Segments.SItem(1).Colorno));
    };
    RedrawDrawers = d;
    // Every layer gets a real size so the redraw can run; the sizes go back to 0 at the end.
    for (int i = 0; i <= LastLayer; ++i) LImage[i].SetSize(kSize, kSize);

    Figure(stSegment, {1, 2});
    Segments.PItem->Data[1].Colorno = 5;
    Tsegment changed = Segments.SItem(1);
    changed.Colorno = 7;
    Segments.SetItem(1, changed);
    EXPECT_EQ(Log, (std::vector<std::string>{"draw 7"}));
    EXPECT_EQ(BackUpData.lastpt, 0) << "the snapshot is the editor's to take";
    EXPECT_EQ(Segments.SItem(1).Colorno, 7);
    EXPECT_FALSE(IsScaleChanged()); // marked, then cleared by the redraw

    // A number outside the list stores nothing.
    Log.clear();
    // Only figure 1 exists, so number 2 is outside the list.
    Segments.SetItem(2, changed);
    EXPECT_TRUE(Log.empty());

    // Shared drawers, layer sizes and backup go back to their defaults so later tests start from a
    // clear state.
    RedrawDrawers = DefaultRedrawDrawers();
    for (int i = 0; i <= LastLayer; ++i) LImage[i].SetSize(0, 0);
    BackUpData.Clear();
}

} // namespace
