/*
 * Holds the two history stores as globals and drives their position logic. Each store keeps
 * entries 0..lastpt-1 and a position BackupPt. push writes at the position and cuts off the redo
 * tail. Pop steps back and hands out the entry below. GetNextData steps forward, and CanGoFward
 * makes the same test. Both stores drop their oldest entry by rotating the array once the position
 * reaches Capacity.
 */
#include "core/undo_stores.h"

#include "core/document_options.h"

#include <algorithm>

TBackUp BackUpData;
TBackUpArea BackUpAreaData;

namespace {

// Assigns through the QStringList base, so only that part of a TstringData is copied.
void CopyLines(const TstringData& from, TstringData& to) {
    static_cast<QStringList&>(to) = static_cast<const QStringList&>(from);
}

void Unpack(const TViewEntry& e, Extended& Xlow1, Extended& Xhigh1, Extended& YLow1,
            Extended& YHigh1, int& GWidth1, int& GHeight1, Extended& numX1, Extended& NumY1,
            bool& ASquareQ1) {
    Xlow1 = e.Xlow;
    Xhigh1 = e.Xhigh;
    YLow1 = e.YLow;
    YHigh1 = e.YHigh;
    GWidth1 = e.GWidth;
    GHeight1 = e.GHeight;
    numX1 = e.numX;
    NumY1 = e.NumY;
    ASquareQ1 = e.ASquareQ;
}

} // namespace

// Frees only the entries in use; an entry parked in slot Capacity by an overflow stays until the
// next overflow.
void TBackUp::Clear() {
    for (int i = 0; i < lastpt; ++i) Blist[i].reset();
    BackupPt = 0;
    lastpt = 0;
}

void TBackUp::push(const TstringData& slist) {
    // An equal snapshot returns early, which also keeps the redo entries.
    if (BackupPt > 0 && static_cast<const QStringList&>(*Blist[BackupPt - 1]) ==
                            static_cast<const QStringList&>(slist))
        return;
    if (BackupPt == Capacity) {
        // The oldest entry goes to the spare slot; the one parked there before is freed below.
        std::rotate(Blist.begin(), Blist.begin() + 1, Blist.end());
        BackupPt = Capacity - 1;
    }
    // Discards the redo entries. After an overflow this frees slot Capacity-1, into which the
    // rotation moved the previously parked entry.
    for (int i = BackupPt; i < lastpt; ++i) Blist[i].reset();
    Blist[BackupPt] = std::make_unique<TstringData>();
    CopyLines(slist, *Blist[BackupPt]);
    ++BackupPt;
    lastpt = BackupPt;
}

// Example: after pushing A, B and C (BackupPt 3, lastpt 3), Pop hands out C, and a second Pop
// hands out B. GetNextData then hands out C again and stops there, since BackupPt 2 equals lastpt
// - 1.
void TBackUp::Pop(TstringData& slist) {
    if (BackupPt <= 0) return;
    --BackupPt;
    CopyLines(*Blist[BackupPt], slist);
}

void TBackUp::GetNextData(TstringData& slist) {
    if (BackupPt >= lastpt - 1) return;
    ++BackupPt;
    CopyLines(*Blist[BackupPt], slist);
}

// Mirrors GetNextData's guard, so it is true exactly when GetNextData would hand out an entry.
bool TBackUp::CanGoFward() const {
    return lastpt > BackupPt + 1;
}

bool TBackUp::empty() const {
    return BackupPt == 0;
}

// Only the counters are reset; later pushes overwrite the stale entries.
void TBackUpArea::Clear() {
    BackupPt = 0;
    lastpt = 0;
}

void TBackUpArea::push(Extended Xlow1, Extended Xhigh1, Extended YLow1, Extended YHigh1,
                       int GWidth1, int GHeight1, Extended numX1, Extended NumY1, bool ASquareQ1) {
    if (BackupPt > 0) {
        const TViewEntry& last = Blist[BackupPt - 1];
        if (last.Xlow == Xlow1 && last.Xhigh == Xhigh1 && last.YLow == YLow1 &&
            last.YHigh == YHigh1 && last.GWidth == GWidth1 && last.GHeight == GHeight1)
            return;
    }
    if (BackupPt == Capacity) {
        std::rotate(Blist.begin(), Blist.begin() + 1, Blist.end());
        BackupPt = Capacity - 1;
    }
    Blist[BackupPt] = {Xlow1, Xhigh1, YLow1, YHigh1, GWidth1, GHeight1, numX1, NumY1, ASquareQ1};
    ++BackupPt;
    lastpt = BackupPt;
}

void TBackUpArea::Pop(Extended& Xlow1, Extended& Xhigh1, Extended& YLow1, Extended& YHigh1,
                      int& GWidth1, int& GHeight1, Extended& numX1, Extended& NumY1,
                      bool& ASquareQ1) {
    if (BackupPt <= 0) return;
    --BackupPt;
    Unpack(Blist[BackupPt], Xlow1, Xhigh1, YLow1, YHigh1, GWidth1, GHeight1, numX1, NumY1,
           ASquareQ1);
}

void TBackUpArea::GetNextData(Extended& Xlow1, Extended& Xhigh1, Extended& YLow1, Extended& YHigh1,
                              int& GWidth1, int& GHeight1, Extended& numX1, Extended& NumY1,
                              bool& ASquareQ1) {
    if (BackupPt >= lastpt - 1) return;
    ++BackupPt;
    Unpack(Blist[BackupPt], Xlow1, Xhigh1, YLow1, YHigh1, GWidth1, GHeight1, numX1, NumY1,
           ASquareQ1);
}

bool TBackUpArea::CanGoFward() const {
    return lastpt > BackupPt + 1;
}

bool TBackUpArea::empty() const {
    return BackupPt == 0;
}

bool NothingToUndo() {
    // Empty stores say nothing about unsaved edits (the stores are cleared after loading).
    return !ProjectModified;
}
