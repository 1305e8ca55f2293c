// The after-image history: a ring of snapshots of what left traces, one per value change, from
// which the after-image layer is rebuilt at any scale, the traces of one object are deleted, a
// point of a trace is picked, and the after-image file is written.
#pragma once

#include "core/document_tables.h"
#include "core/numeric.h"
#include "core/parameter_records.h"
#include "core/point_records.h"

#include <array>
#include <memory>
#include <vector>

class ScaleT;

// The capacities the history accepts. A ring of one record could never hold a snapshot, and a
// very large one would take memory for nothing; a capacity read from a file, the settings or a
// dialog is clamped into this range.
constexpr int MinAimgCapacity = 2;
constexpr int MaxAimgCapacity = 100000;
int ClampAimgCapacity(int n);

// The colours in which each object was recorded in one snapshot; $FFFFFF = not shown.
struct TBpntLists {
    TSegAimgList Slist, SlistD, SLIstL; // connected figures: line, fill, label
    TYfxAImgList ylist;                 // explicit functions
    TCfnAImgList Clist;                 // relations
    TPntAimgList Plist, PDlist;         // point functions: curve and second colour
};

// Every entry $FFFFFF.
const TBpntLists& EmptyBpntLists();

class TBpnt {
public:
    TBpnt();

    // Empties the ring; its capacity becomes MaxAimgN0 (clamped) and stays so until the next
    // Init. Record 1 is an empty record.
    void Init();
    bool empty() const { return FirstPoint == LastPoint; }
    bool Indata() const { return !empty(); }
    // Records FirstPoint..LastPoint inclusive.
    int Count() const;
    int Capacity() const { return capacity; }

    // Starts a read pass at the oldest record.
    void SetfirstItem();
    // pointer + 1, wrapping to 1 after the capacity.
    void Incpt(int& pointer) const;
    // The record at NowPoint, then NowPoint advances; EndOfData tells that it was the newest.
    // Point slots without a snapshot get kind 0; only the values of prm are set.
    void readItem(TPntValue& Item, TBpntLists& Lists, TParameter& prm);
    // The newest record.
    void ReadLastItem(TPntValue& Item, TBpntLists& Lists, TParameter& prm) const;

    // Records one snapshot (nothing while a replay runs). Only points that leave a trace are
    // kept; once nothing shows, one more record marks the step to nothing.
    void AddItem(const TPntValue& Pnt, const TBpntLists& Lists, const TParameter& prm);
    // Records the current picture with the objects' own colours, every point as a trace.
    void AddItemAi(TPntValue Pnt);
    // The snapshot of a redraw: the after-image colour lists, or none when the view or the
    // attributes changed (the drawn lists do not describe the snapshot then).
    void SetpntValue(const TPntValue& Pntvalue, const TParameter& param);
    // Overwrites the stored points of the newest record; slots without a snapshot stay empty.
    void LastSetBPvalue(const TPntValue& Pnt);
    void deleteLastItem();

    // The point of a trace within the snap distance of pixel (sx, sy), oldest record first
    // (the last matching slot of that record); rx, ry its world position. 0 when none.
    int ExistOnNo(ScaleT& S, int sx, int sy, Extended& rx, Extended& ry) const;

    // Editing the history; each marks the after-image layer changed only when a record
    // changed.
    void DeletePnt(int Pntno);
    void DeleteFnc(char16_t Fchar);
    void Deleteyfx(int yfxNo);
    void Deletecfn(int cfnNo);
    void deleteSeg(int SegNo);
    // Figure SegNo was deleted and the later ones moved down.
    void ClearSeg(int SegNo);
    bool findCfnAimg(int cfnNo) const;

    int FirstPoint = 1; // oldest record
    int LastPoint = 1;  // newest record
    int NowPoint = 1;   // read cursor
    bool EndOfData = false;
    bool LastEffective = false; // the last recorded snapshot showed something

private:
    struct Record {
        std::array<std::unique_ptr<TPointValue>, MaxPoints> points; // slot i at [i - 1]
        TBpntLists lists;
        std::array<Extended, 16> prm{}; // parameter values -1..14 at [i + 1]
    };
    int capacity = 0;
    // Index 0 not used. Records are made as the ring first reaches them, so a history of
    // thousands of records costs nothing until it is filled.
    std::vector<Record> records;
    // A record not reached yet reads as an empty one.
    const Record& RecordAt(int n) const;
    Record& WritableRecord(int n);

    void Reset(int n);
    void readItemsub(int ItemNo, TPntValue& Item, TBpntLists& Lists, TParameter& prm) const;
    // Calls f on every record from FirstPoint to LastPoint and marks the after-image layer
    // changed when f reported a change in one.
    template <class F> void EachRecord(F f);
};

// The history of the one coordinate system.
extern TBpnt Bpnt;
