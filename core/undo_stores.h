// The two bounded history stores: whole project texts for undo and redo of edits, and view
// windows for undo and redo of zooms and pans. They keep, drop and hand back entries; when
// snapshots are taken is decided by their callers.
#pragma once

#include "core/numeric.h"
#include "core/string_data.h"

#include <array>
#include <memory>

class TBackUp {
public:
    static constexpr int Capacity = 50;

    void Clear();
    // Stores a copy of slist unless it equals the newest entry below the position; drops the
    // oldest entry when full and discards the redo entries.
    void push(const TstringData& slist);
    // Steps back and hands out a copy of that entry; nothing at the start.
    void Pop(TstringData& slist);
    // Steps forward and hands out a copy of that entry; nothing at the end.
    void GetNextData(TstringData& slist);
    bool CanGoFward() const;
    bool empty() const;

    // Entries 0..lastpt-1 are in use; slot Capacity parks the entry dropped on overflow.
    std::array<std::unique_ptr<TstringData>, Capacity + 1> Blist;
    int BackupPt = 0; // entries below it can be handed back by Pop
    int lastpt = 0;   // number of entries in use; BackupPt..lastpt-1 are redo entries
};

// One view window: the world ranges and pixel size of the graph and the axes' settings.
struct TViewEntry {
    Extended Xlow = 0, Xhigh = 0, YLow = 0, YHigh = 0;
    int GWidth = 0, GHeight = 0;
    Extended numX = 0, NumY = 0;
    bool ASquareQ = false;
};

class TBackUpArea {
public:
    static constexpr int Capacity = 200;

    void Clear();
    // Skipped when ranges and size equal the newest entry below the position (the axes'
    // settings and ASquareQ are not compared).
    void push(Extended Xlow1, Extended Xhigh1, Extended YLow1, Extended YHigh1, int GWidth1,
              int GHeight1, Extended numX1, Extended NumY1, bool ASquareQ1);
    void Pop(Extended& Xlow1, Extended& Xhigh1, Extended& YLow1, Extended& YHigh1, int& GWidth1,
             int& GHeight1, Extended& numX1, Extended& NumY1, bool& ASquareQ1);
    void GetNextData(Extended& Xlow1, Extended& Xhigh1, Extended& YLow1, Extended& YHigh1,
                     int& GWidth1, int& GHeight1, Extended& numX1, Extended& NumY1,
                     bool& ASquareQ1);
    bool CanGoFward() const;
    bool empty() const;

    std::array<TViewEntry, Capacity + 1> Blist;
    int BackupPt = 0;
    int lastpt = 0;
};

extern TBackUp BackUpData;
extern TBackUpArea BackUpAreaData;

// True when closing or replacing the project needs no confirmation: it has no unsaved edits.
bool NothingToUndo();
