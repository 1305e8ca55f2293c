#include "render/after_images.h"

#include "coords/scale.h"

namespace {

// The snapshots are not stored yet, only counted, so that the redraw knows whether the
// after-image layer holds anything.
int SnapshotCount = 0;

} // namespace

void SetBpntValue(ScaleT& S) {
    S.BPntValue = S.Pntvalue;
    ++SnapshotCount;
}

void DrawBPnt(ScaleT&, TCanvas&, bool) {}

bool BpntEmpty() {
    return SnapshotCount == 0;
}

void ClearBpntvalue(ScaleT& S) {
    for (int i = 1; i <= 21; ++i) S.BPntValue[i].kind = pkEmpty;
    S.BPntValue[22].kind = pkPoint;
}

void InitBpnt() {
    SnapshotCount = 0;
}
