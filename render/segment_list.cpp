/*
 * Keeps the document's figure table in slots 1..lastno of PItem->Data, with the after-image colour
 * arrays AImgSegColors, AImgSegDColors and AImgSegLColors kept index-aligned to it. It also
 * answers questions about vertices, which name point slots 1..22 or the two axes. Additions append
 * at lastno + 1, and deletions shift later slots down so numbering stays dense. SetItem and
 * DeleteItemPlus mark changes and redraw through SetScales; Init, AddItem, cleanupItem, DeleteItem
 * and ExchangePoint leave redrawing to the caller.
 */
#include "render/segment_list.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/message_dialog.h"
#include "core/object_lookup.h"
#include "core/template_records.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/point_drag.h"
#include "render/set_scales.h"

#include <limits>

// The global list works on SegmentItems itself, so every edit made through Segments changes the
// document's table.
TSegments Segments(SegmentItems);

namespace {

constexpr std::int32_t NoColor = 0xFFFFFF;

void Redraw() {
    // Skipped while MainScale is null, so edits made before a view exists only change the data.
    if (MainScale) SetScales(*MainScale, LImage);
}

} // namespace

bool IsVertexNumber(int v) {
    return (v >= 1 && v <= 22) || v == XAxisVertex || v == YAxisVertex;
}

bool IsXLikeVertex(int v) {
    // The range check comes first, so PntFunctions is only indexed at 1..22.
    return v == XAxisVertex || (v >= 1 && v <= 22 && PntFunctions[v].kind == pkHorizontalLines);
}

bool IsYLikeVertex(int v) {
    return v == YAxisVertex || (v >= 1 && v <= 22 && PntFunctions[v].kind == pkVerticalLines);
}

void TSegments::Init() {
    PItem->lastno = 0;
}

void TSegments::AddItem() {
    // Slots run 1..MaxSegments, so lastno equal to MaxSegments means the table is full.
    if (PItem->lastno >= MaxSegments) {
        MsgBox(QStringLiteral("これ以上，線分を追加することはできません"), TMsgDlgType::mtWarning,
               mbOK);
        return;
    }
    Tsegment s;
    s.SegType = stSegment;
    s.Colorno = DefaultSegmentStyle.ColorNo1;
    s.Lwidth = static_cast<std::uint8_t>(DefaultSegmentStyle.Width);
    s.Lstyle = static_cast<std::uint8_t>(DefaultSegmentStyle.LineStyle);
    s.DcolorNo = NoColor;
    s.PtnNo = 1;
    s.canDrag = true;
    s.visible = true;
    // The pre-increment raises lastno first and stores into that slot, e.g. with lastno 3 the new
    // figure goes into Data[4].
    PItem->Data[++PItem->lastno] = s;
}

void TSegments::cleanupItem() {
    // Walks downward because DeleteItem shifts later figures down; walking upward would skip the
    // figure that moves into a just-deleted slot.
    for (int i = PItem->lastno; i >= 1; --i)
        if (VertexCount(PItem->Data[i].vertex) < 2) DeleteItem(i);
}

void TSegments::DeleteItem(int ItemNo) {
    if (ItemNo < 1 || ItemNo > PItem->lastno) return;
    const int last = PItem->lastno;
    // Each later figure moves down one slot together with its three after-image colours, e.g.
    // deleting 2 of 4 moves 3 to 2 and 4 to 3.
    for (int i = ItemNo; i < last; ++i) {
        PItem->Data[i] = PItem->Data[i + 1];
        AImgSegColors[i] = AImgSegColors[i + 1];
        AImgSegDColors[i] = AImgSegDColors[i + 1];
        AImgSegLColors[i] = AImgSegLColors[i + 1];
    }
    // The vacated last slot is reset, so no stale figure or colour remains past the new lastno.
    PItem->Data[last] = Tsegment{};
    AImgSegColors[last] = NoColor;
    AImgSegDColors[last] = NoColor;
    AImgSegLColors[last] = NoColor;
    PItem->lastno = last - 1;
    Bpnt.ClearSeg(ItemNo);
}

void TSegments::DeleteItemPlus(int ItemNo) {
    DeleteItem(ItemNo);
    MarkAllChanged();
    Redraw();
}

int TSegments::pos(int PointNo) const {
    // Vertices are stored as uint8, so a PointNo outside 1..255 cannot appear in any vertex list
    // and gives 0 without a search.
    if (PointNo < 1 || PointNo > std::numeric_limits<std::uint8_t>::max()) return 0;
    // Searching downward makes the first match the highest-numbered figure.
    for (int i = PItem->lastno; i >= 1; --i)
        if (CountVertexOf(static_cast<std::uint8_t>(PointNo), PItem->Data[i].vertex) > 0) return i;
    return 0;
}

void TSegments::ExchangePoint(int PNo1, int Pno2) {
    if (PNo1 < 1 || PNo1 > 22 || Pno2 < 1 || Pno2 > 22 || PNo1 == Pno2) return;
    const QChar from = PointLetters[PNo1], to = PointLetters[Pno2];
    for (int i = 1; i <= PItem->lastno; ++i) {
        Tsegment& s = PItem->Data[i];
        bool changed = false;
        for (int k = 1; k <= 22; ++k) {
            if (s.vertex[k] != PNo1) continue;
            s.vertex[k] = static_cast<std::uint8_t>(Pno2);
            changed = true;
        }
        // Only figures whose vertices changed get their caption letters swapped, every occurrence
        // at once.
        if (changed) s.Caption.replace(from, to);
    }
}

Tsegment TSegments::SItem(int ItemNo) const {
    // No range check here: ItemNo must already be a valid index of Data.
    return PItem->Data[ItemNo];
}

void TSegments::SetItem(int ItemNo, const Tsegment& Seg) {
    if (ItemNo < 1 || ItemNo > PItem->lastno) return;
    PItem->Data[ItemNo] = Seg;
    // Only the scale change is marked here, whereas DeleteItemPlus marks everything changed.
    MarkScaleChanged();
    Redraw();
}

void TSegments::getPos(int Pntno, Extended& x, Extended& y) const {
    if (Pntno == XAxisVertex || Pntno == YAxisVertex) {
        x = y = 0;
    } else if (Pntno >= 1 && Pntno <= 22) {
        x = SPvalue[Pntno].pxv;
        y = SPvalue[Pntno].Pyv;
    } else {
        x = y = std::numeric_limits<Extended>::quiet_NaN();
    }
}

bool TSegments::Dragable(int ItemNo) const {
    if (ItemNo < 1 || ItemNo > PItem->lastno) return false;
    const Tsegment& s = PItem->Data[ItemNo];
    const int n = VertexCount(s.vertex);
    // A figure with no vertices is not draggable even when canDrag is set.
    if (!s.canDrag || n < 1) return false;
    for (int k = 1; k <= n; ++k) {
        const int v = s.vertex[k];
        // One vertex that fails the global ::Dragable test makes the whole figure undraggable.
        if (v < 1 || v >= 22 || !::Dragable(3, v)) return false;
    }
    return true;
}
