/*
 * Keeps a fixed-capacity ring of after-image snapshots numbered 1..capacity. FirstPoint is the
 * oldest record and LastPoint the newest, and the ring counts as empty while the two are equal.
 * AddItem filters each snapshot's points through Retained, then advances LastPoint; when the ring
 * is full it also pushes FirstPoint on, so the oldest record is overwritten. Readers walk
 * FirstPoint to LastPoint with Incpt, either directly or through the NowPoint cursor after
 * SetfirstItem. The delete methods set colour entries to NotShown through EachRecord. Records live
 * in a vector that grows only as indices are first written.
 */
#include "render/after_image_ring.h"

#include "coords/scale.h"
#include "core/object_lookup.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "engine/dependency_queries.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"
#include "render/redraw.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

TBpnt Bpnt;

namespace {

// Colour entry meaning the object was not drawn in that snapshot. EmptyBpntLists fills with it,
// Clear writes it, and AnyShown and findCfnAimg test for it.
constexpr std::int32_t NotShown = 0xFFFFFF;

// Some explicit function or relation that leaves after-images, or some point function whose
// point or figure does, uses the name t.
bool TracedObjectUses(char16_t t) {
    for (int i = 1; i <= MaxYfx; ++i)
        if (YfxFunctions[i].AImage && FunctionUsesToken(t, YfxFunctions[i].equation)) return true;
    for (int i = 1; i <= MaxCfn; ++i)
        if (CfnFunctions[i].AImage && FunctionUsesToken(t, CfnFunctions[i].equation)) return true;
    for (int i = 1; i <= MaxPoints; ++i) {
        const TPointFunction& f = PntFunctions[i];
        if ((f.PAImage || f.RAImage) && PointFunctionUsesToken(t, f)) return true;
    }
    return false;
}

// Some connected figure that leaves after-images, or whose label does, has point p as a vertex.
bool TracedFigureUses(int p) {
    for (int i = 1; i <= SegmentItems.lastno; ++i) {
        const Tsegment& s = SegmentItems.Data[i];
        if ((s.AImage || s.LabelAimage) && CountVertexOf(std::uint8_t(p), s.vertex) > 0)
            return true;
    }
    return false;
}

// A slot is stored when it is not empty and either its own flags ask for a trace or a traced
// figure or object depends on it. The flag test comes first, so the table scans run only when the
// flags don't settle it.
bool Retained(int p, const TPointValue& v) {
    if (v.kind == pkEmpty) return false;
    if (v.PAImage || v.RAImage || v.LabelAimage || v.Lwidth != 0) return true;
    return TracedFigureUses(p) || TracedObjectUses(PointTokenCodes[p]);
}

template <class List> bool AnyShown(const List& l) {
    return std::any_of(l.begin(), l.end(), [](std::int32_t c) { return c != NotShown; });
}

// Reports whether entry i actually changed, so the edit passes mark the layer changed only for
// real changes. An entry already NotShown returns false.
template <class List> bool Clear(List& l, int i) {
    if (l[i] == NotShown) return false;
    l[i] = NotShown;
    return true;
}

} // namespace

int ClampAimgCapacity(int n) {
    return std::clamp(n, MinAimgCapacity, MaxAimgCapacity);
}

const TBpntLists& EmptyBpntLists() {
    // Built once, on the first call. Every use here copies it into a record or a local list rather
    // than changing it.
    static const TBpntLists empty = [] {
        TBpntLists l;
        l.Slist.fill(NotShown);
        l.SlistD.fill(NotShown);
        l.SLIstL.fill(NotShown);
        l.ylist.fill(NotShown);
        l.Clist.fill(NotShown);
        l.Plist.fill(NotShown);
        l.PDlist.fill(NotShown);
        return l;
    }();
    return empty;
}

// Other globals may not exist yet: the ring starts at the smallest size, Init sizes it.
TBpnt::TBpnt() {
    Reset(MinAimgCapacity);
}

void TBpnt::Init() {
    Reset(ClampAimgCapacity(MaxAimgN0));
    // Parameters runs from -1 to 14 and is stored shifted by one into prm[0..15]. This way base
    // record 1 holds the parameter values from when the history was cleared.
    for (int i = -1; i <= 14; ++i) records[1].prm[i + 1] = Parameters[i].value;
}

void TBpnt::Reset(int n) {
    capacity = n;
    records.clear();
    // Two elements, so that index 0 stays unused and record 1 exists as the base from which the
    // first AddItem advances. Its lists are all NotShown and its point slots hold nothing.
    records.resize(2);
    records[1].lists = EmptyBpntLists();
    FirstPoint = LastPoint = NowPoint = 1;
    EndOfData = false;
    LastEffective = false;
}

const TBpnt::Record& TBpnt::RecordAt(int n) const {
    static const Record unwritten{};
    // A negative n converts to a very large index, so it also reads the default record; const
    // readers never grow the vector.
    const auto i = static_cast<std::size_t>(n);
    return i < records.size() ? records[i] : unwritten;
}

TBpnt::Record& TBpnt::WritableRecord(int n) {
    const auto i = static_cast<std::size_t>(n);
    if (i >= records.size()) records.resize(i + 1);
    return records[i];
}

int TBpnt::Count() const {
    // Capacity 10, FirstPoint 8, LastPoint 3 gives (3 - 8 + 10) % 10 + 1 = 6 records: 8, 9, 10, 1,
    // 2, 3. An empty ring also gives 1.
    return (LastPoint - FirstPoint + capacity) % capacity + 1;
}

void TBpnt::SetfirstItem() {
    NowPoint = FirstPoint;
    EndOfData = false;
}

void TBpnt::Incpt(int& pointer) const {
    pointer = pointer >= capacity ? 1 : pointer + 1;
}

void TBpnt::readItemsub(int ItemNo, TPntValue& Item, TBpntLists& Lists, TParameter& prm) const {
    if (ItemNo < 0 || ItemNo > capacity)
        throw std::out_of_range("after-image record outside the ring");
    const Record& r = RecordAt(ItemNo);
    for (int i = 1; i <= MaxPoints; ++i) {
        if (const TPointValue* p = r.points[i - 1].get())
            Item[i] = *p;
        else
            Item[i].kind = pkEmpty;
    }
    Lists = r.lists;
    for (int i = -1; i <= 14; ++i) prm[i].value = r.prm[i + 1];
}

void TBpnt::readItem(TPntValue& Item, TBpntLists& Lists, TParameter& prm) {
    readItemsub(NowPoint, Item, Lists, prm);
    // EndOfData is set before NowPoint advances, so it tells whether the record just read was
    // LastPoint. A full pass is SetfirstItem followed by readItem until EndOfData is true.
    EndOfData = NowPoint == LastPoint;
    Incpt(NowPoint);
}

void TBpnt::ReadLastItem(TPntValue& Item, TBpntLists& Lists, TParameter& prm) const {
    readItemsub(LastPoint, Item, Lists, prm);
}

void TBpnt::AddItem(const TPntValue& Pnt, const TBpntLists& Lists, const TParameter& prm) {
    if (BPntDrawing) return;
    std::array<bool, MaxPoints> keep{};
    bool shows = false;
    for (int i = 1; i <= MaxPoints; ++i) {
        keep[i - 1] = Retained(i, Pnt[i]);
        shows = shows || keep[i - 1];
    }
    shows = shows || AnyShown(Lists.ylist) || AnyShown(Lists.Clist) || AnyShown(Lists.Plist) ||
            AnyShown(Lists.PDlist);
    // Runs of snapshots that show nothing collapse into one. The first such snapshot after a
    // visible one is recorded, and the rest are dropped: for shows = T, F, F, T the records are T,
    // F, T.
    if (!shows && !LastEffective) return;
    LastEffective = shows;

    Incpt(LastPoint);
    // A full ring makes the new LastPoint land on FirstPoint, so the oldest record is dropped by
    // moving FirstPoint on. Capacity 3, FirstPoint 1, LastPoint 3: LastPoint becomes 1 and
    // FirstPoint becomes 2.
    if (LastPoint == FirstPoint) Incpt(FirstPoint);
    Record& r = WritableRecord(LastPoint);
    // The record may be an overwritten old one, so slots not kept are reset rather than left
    // holding that snapshot's points.
    for (int i = 1; i <= MaxPoints; ++i) {
        if (keep[i - 1])
            r.points[i - 1] = std::make_unique<TPointValue>(Pnt[i]);
        else
            r.points[i - 1].reset();
    }
    r.lists = Lists;
    for (int i = -1; i <= 14; ++i) r.prm[i + 1] = prm[i].value;
}

void TBpnt::AddItemAi(TPntValue Pnt) {
    TBpntLists l = EmptyBpntLists();
    for (int i = 1; i <= MaxPoints; ++i) {
        // Setting all three flags on this by-value copy makes Retained keep every non-empty point.
        Pnt[i].PAImage = Pnt[i].RAImage = Pnt[i].LabelAimage = true;
        l.Plist[i] = PntFunctions[i].RcolorNo;
        // A point sequence's second colour is its marks' colour, as the replay reads it.
        const TPointFunction& f = PntFunctions[i];
        l.PDlist[i] = f.kind == pkPointSequence ? f.PColorNo : f.DcolorNo;
    }
    for (int i = 1; i <= MaxYfx; ++i) l.ylist[i] = YfxFunctions[i].Colorno;
    for (int i = 1; i <= MaxCfn; ++i) l.Clist[i] = CfnFunctions[i].Colorno;
    for (int i = 1; i <= SegmentItems.lastno; ++i) {
        l.Slist[i] = SegmentItems.Data[i].Colorno;
        l.SlistD[i] = SegmentItems.Data[i].DcolorNo;
        l.SLIstL[i] = 0;
    }
    AddItem(Pnt, l, Parameters);
}

void TBpnt::SetpntValue(const TPntValue& Pntvalue, const TParameter& param) {
    if (IsScaleChanged()) {
        AddItem(Pntvalue, EmptyBpntLists(), param);
        return;
    }
    TBpntLists l;
    // The AImg globals hold the colours the drawers recorded during the last redraw. All seven
    // lists are assigned, so l's defaults never reach AddItem.
    l.Slist = AImgSegColors;
    l.SlistD = AImgSegDColors;
    l.SLIstL = AImgSegLColors;
    l.ylist = AImgYfxColors;
    l.Clist = AImgCfnColors;
    l.Plist = AImgPntColors;
    l.PDlist = AImgPntDColors;
    AddItem(Pntvalue, l, param);
}

void TBpnt::LastSetBPvalue(const TPntValue& Pnt) {
    Record& r = WritableRecord(LastPoint);
    for (int i = 1; i <= MaxPoints; ++i)
        if (r.points[i - 1]) *r.points[i - 1] = Pnt[i];
}

void TBpnt::deleteLastItem() {
    if (empty()) return;
    // Steps LastPoint back, wrapping 1 to the capacity. The record's contents stay in the vector
    // until the next AddItem reuses the slot.
    LastPoint = LastPoint <= 1 ? capacity : LastPoint - 1;
}

int TBpnt::ExistOnNo(ScaleT& S, int sx, int sy, Extended& rx, Extended& ry) const {
    // Scans oldest to newest and returns at the first record holding a match, so an older trace
    // wins over a newer one at the same spot.
    if (empty()) return 0;
    int n = FirstPoint;
    for (;;) {
        const Record& r = RecordAt(n);
        int found = 0;
        for (int i = 1; i <= MaxPoints; ++i) {
            const TPointValue* p = r.points[i - 1].get();
            if (!p || !PntFunctions[i].visible) continue;
            if (p->kind != pkPoint && p->kind != pkCircle &&
                (p->kind < pkPolarCurve || p->kind > pkPointSequence))
                continue;
            // Compared in fractional pixels, so that a point far off the view cannot overflow.
            if (std::fabs(S.x.WtoVE(p->pxv) - sx) < SnapDistance &&
                std::fabs(S.y.WtoVE(p->Pyv) - sy) < SnapDistance) {
                found = i;
                rx = p->pxv;
                ry = p->Pyv;
            }
        }
        if (found != 0) return found;
        if (n == LastPoint) return 0;
        Incpt(n);
    }
}

template <class F> void TBpnt::EachRecord(F f) {
    bool changed = false;
    int n = FirstPoint;
    for (;;) {
        // f is called before the ||, so it runs on every record even after an earlier one reported
        // a change.
        changed = f(WritableRecord(n)) || changed;
        if (n == LastPoint) break;
        Incpt(n);
    }
    if (changed) MarkAfterImageChanged();
}

void TBpnt::Deleteyfx(int yfxNo) {
    EachRecord([yfxNo](Record& r) { return Clear(r.lists.ylist, yfxNo); });
}

void TBpnt::Deletecfn(int cfnNo) {
    EachRecord([cfnNo](Record& r) { return Clear(r.lists.Clist, cfnNo); });
}

void TBpnt::deleteSeg(int SegNo) {
    EachRecord([SegNo](Record& r) {
        // Three separate calls so that all three lists are cleared; joining the Clear calls with
        // || would stop after the first one that changed something.
        const bool line = Clear(r.lists.Slist, SegNo);
        const bool fill = Clear(r.lists.SlistD, SegNo);
        const bool label = Clear(r.lists.SLIstL, SegNo);
        return line || fill || label;
    });
}

void TBpnt::ClearSeg(int SegNo) {
    EachRecord([SegNo](Record& r) {
        bool changed = false;
        for (TSegAimgList* l : {&r.lists.Slist, &r.lists.SlistD, &r.lists.SLIstL}) {
            // Each list moves entries SegNo + 1..High down one place and then clears High. For
            // High 5 and SegNo 2: [2] takes [3], [3] takes [4], [4] takes [5], and [5] becomes
            // NotShown.
            for (int i = SegNo; i < l->High(); ++i) {
                changed = changed || (*l)[i] != (*l)[i + 1];
                (*l)[i] = (*l)[i + 1];
            }
            changed = Clear(*l, l->High()) || changed;
        }
        return changed;
    });
}

void TBpnt::DeletePnt(int Pntno) {
    // Everything drawn from the point goes with it, whatever its after-image flag says now.
    const char16_t t = PointTokenCodes[Pntno];
    std::vector<int> yfx, cfn, pnt;
    for (int i = 1; i <= MaxYfx; ++i)
        if (FunctionUsesToken(t, YfxFunctions[i].equation)) yfx.push_back(i);
    for (int i = 1; i <= MaxCfn; ++i)
        if (FunctionUsesToken(t, CfnFunctions[i].equation)) cfn.push_back(i);
    for (int i = 1; i <= MaxPoints; ++i)
        if (PointFunctionUsesToken(t, PntFunctions[i])) pnt.push_back(i);
    EachRecord([&](Record& r) {
        bool changed = false;
        // Objects drawn from the point are cleared only in records that stored a snapshot of it.
        // The point's own colour entries are cleared in every record.
        if (r.points[Pntno - 1]) {
            r.points[Pntno - 1].reset();
            changed = true;
            for (int i : yfx) changed = Clear(r.lists.ylist, i) || changed;
            for (int i : cfn) changed = Clear(r.lists.Clist, i) || changed;
            for (int i : pnt) {
                changed = Clear(r.lists.Plist, i) || changed;
                changed = Clear(r.lists.PDlist, i) || changed;
            }
        }
        changed = Clear(r.lists.Plist, Pntno) || changed;
        changed = Clear(r.lists.PDlist, Pntno) || changed;
        return changed;
    });
}

void TBpnt::DeleteFnc(char16_t Fchar) {
    // Each matching object starts its own pass over all records, and DeletePnt also clears what
    // was drawn from that point.
    for (int i = 1; i <= MaxYfx; ++i)
        if (FunctionUsesToken(Fchar, YfxFunctions[i].equation)) Deleteyfx(i);
    for (int i = 1; i <= MaxCfn; ++i)
        if (FunctionUsesToken(Fchar, CfnFunctions[i].equation)) Deletecfn(i);
    for (int i = 1; i <= MaxPoints; ++i)
        if (PointFunctionUsesToken(Fchar, PntFunctions[i])) DeletePnt(i);
}

bool TBpnt::findCfnAimg(int cfnNo) const {
    if (empty()) return false;
    int n = FirstPoint;
    for (;;) {
        if (RecordAt(n).lists.Clist[cfnNo] != NotShown) return true;
        if (n == LastPoint) return false;
        Incpt(n);
    }
}
