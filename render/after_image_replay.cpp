#include "render/after_image_replay.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/start_globals.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "platform/canvas.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/connected_figures.h"
#include "render/draw_cancel.h"
#include "render/propagation.h"
#include "render/redraw.h"
#include "render/redraw_drawers.h"
#include "render/relation_drawing.h"
#include "render/segment_list.h"

#include <QString>

#include <array>
#include <utility>

namespace {

constexpr std::int32_t NotShown = 0xFFFFFF;

// The values of the parameters 1..14 at [i].
using ParameterValues = std::array<Extended, 15>;

ParameterValues ValuesOf(const TParameter& p) {
    ParameterValues v{};
    for (int i = 1; i <= 14; ++i) v[i] = p[i].value;
    return v;
}

// The tables the replay changes. The copies are megabytes of samples; they are kept in one store
// that lives for the run, so a replay copies into memory it already owns instead of allocating
// and freeing it each time (fresh pages cost more than the copy). The replay never nests.
struct SavedTables {
    BoundedArray<TyfxValue, 1, 20> yfxValue;
    TPntValue pntvalue;
    TAPntValue pntAValue;
    BoundedArray<Tlocus, 1, 22> locusValue;
    TTokenSet changedNames, lastChangedNames;
    BoundedArray<bool, 1, MaxCfn> cfnRedraw;
    BoundedArray<TEquationFunction, 1, MaxYfx> yfx;
    BoundedArray<TEquationFunction, 1, MaxCfn> cfn;
    BoundedArray<TPointFunction, 1, MaxPoints> pnt;
    TParameter parameters;
    TYfxAImgList aImgYfx;
    TCfnAImgList aImgCfn;
    TPntAimgList aImgPnt, aImgPntD;
    TSegAimgList aImgSeg, aImgSegD, aImgSegL;
};

SavedTables& SavedTablesStore() {
    static SavedTables* store = new SavedTables; // lives until the process ends
    return *store;
}

// Everything the replay changes, taken on entry and put back when the replay ends in any way.
class ReplayState {
public:
    explicit ReplayState(ScaleT& S)
        : scale(S), t(SavedTablesStore()), canAImg(CanAImg), caption(GraphAreaForm().GetCaption()) {
        t.yfxValue = S.YfxValue;
        t.pntvalue = S.Pntvalue;
        t.pntAValue = S.pntAValue;
        t.locusValue = S.LocusValue;
        t.changedNames = ChangedNames;
        t.lastChangedNames = LastChangedNames;
        t.cfnRedraw = CfnRedraw;
        t.yfx = YfxFunctions;
        t.cfn = CfnFunctions;
        t.pnt = PntFunctions;
        t.parameters = Parameters;
        t.aImgYfx = AImgYfxColors;
        t.aImgCfn = AImgCfnColors;
        t.aImgPnt = AImgPntColors;
        t.aImgPntD = AImgPntDColors;
        t.aImgSeg = AImgSegColors;
        t.aImgSegD = AImgSegDColors;
        t.aImgSegL = AImgSegLColors;
        BPntDrawing = true;
        CanAImg = true;
    }
    ~ReplayState() {
        scale.YfxValue = t.yfxValue;
        scale.Pntvalue = t.pntvalue;
        scale.pntAValue = t.pntAValue;
        scale.LocusValue = t.locusValue;
        ChangedNames = t.changedNames;
        LastChangedNames = t.lastChangedNames;
        CfnRedraw = t.cfnRedraw;
        YfxFunctions = t.yfx;
        CfnFunctions = t.cfn;
        PntFunctions = t.pnt;
        Parameters = t.parameters;
        AImgYfxColors = t.aImgYfx;
        AImgCfnColors = t.aImgCfn;
        AImgPntColors = t.aImgPnt;
        AImgPntDColors = t.aImgPntD;
        AImgSegColors = t.aImgSeg;
        AImgSegDColors = t.aImgSegD;
        AImgSegLColors = t.aImgSegL;
        CanAImg = canAImg;
        GraphAreaForm().SetCaption(caption);
        BPntDrawing = false;
    }
    ReplayState(const ReplayState&) = delete;
    ReplayState& operator=(const ReplayState&) = delete;

    const QString& Caption() const { return caption; }

private:
    ScaleT& scale;
    SavedTables& t;
    bool canAImg;
    QString caption;
};

void Mark(char16_t code) {
    IncludeToken(ChangedNames, code);
}

// The snapshot's colours become the objects' colours, so that the drawers draw each object as
// the snapshot recorded it.
void TakeColours(const TBpntLists& l) {
    for (int i = 1; i <= MaxYfx; ++i) YfxFunctions[i].Colorno = l.ylist[i];
    for (int i = 1; i <= MaxCfn; ++i) CfnFunctions[i].Colorno = l.Clist[i];
    for (int i = 1; i <= MaxPoints; ++i) {
        TPointFunction& f = PntFunctions[i];
        f.RcolorNo = l.Plist[i];
        f.DcolorNo = l.PDlist[i];
        f.PColorNo = NotShown;
        if (f.kind == pkPointSequence) std::swap(f.PColorNo, f.DcolorNo);
    }
}

bool PointMoved(const TPointValue& a, const TPointValue& b) {
    const bool present = a.kind != pkEmpty;
    if (present != (b.kind != pkEmpty)) return true;
    return present && (a.pxv != b.pxv || a.Pyv != b.Pyv || a.Prv != b.Prv);
}

// The after-image flags follow the snapshot's colours; an object is marked for recomputation on
// the first snapshot and whenever its colours or inputs differ from the previous one.
void MarkChanges(bool first, const TBpntLists& l, const TBpntLists& prev, const TPntValue& pts,
                 const TPntValue& prevPts, const ParameterValues& prevPrm) {
    ClearChangedSets();
    for (int i = 1; i <= MaxYfx; ++i) {
        YfxFunctions[i].AImage = l.ylist[i] != NotShown;
        if (first || l.ylist[i] != prev.ylist[i]) Mark(static_cast<char16_t>(tk::y1 + i - 1));
    }
    for (int i = 1; i <= MaxCfn; ++i) {
        CfnFunctions[i].AImage = l.Clist[i] != NotShown;
        if (first || l.Clist[i] != prev.Clist[i]) Mark(static_cast<char16_t>(tk::C1 + i - 1));
    }
    for (int i = 1; i <= MaxPoints; ++i) {
        TPointFunction& f = PntFunctions[i];
        if (f.kind < pkPolarCurve || f.kind > pkPointSequence) continue;
        f.RAImage = l.Plist[i] != NotShown;
        f.PAImage = f.kind == pkPointSequence && l.PDlist[i] != NotShown;
        if (first || l.Plist[i] != prev.Plist[i] || l.PDlist[i] != prev.PDlist[i])
            Mark(PointTokenCodes[i]);
    }
    for (int i = 1; i <= 14; ++i)
        if (Parameters[i].value != prevPrm[i]) Mark(ParamTokenCodes[i]);
    for (int i = 1; i <= MaxPoints; ++i) {
        const TPointFunction& f = PntFunctions[i];
        if ((f.canDrag || f.candragR) && PointMoved(pts[i], prevPts[i])) Mark(PointTokenCodes[i]);
    }
    PropagateChanges();
}

bool AnyShown(const TYfxAImgList& l) {
    for (const std::int32_t c : l)
        if (c != NotShown) return true;
    return false;
}

// Whether the explicit functions must be sampled again for the snapshot: one with a formula is
// marked changed, or one that is drawn (a formula, visible) shows in it. Otherwise sampling
// would only refine the unchanged samples again and reset those of the functions without a
// formula, which nothing draws: the lists may hold the colour of a function whose formula was
// deleted after it had left after-images, and then every snapshot would pay for it.
bool YfxSamplesWanted(const TYfxAImgList& l) {
    for (int i = 1; i <= MaxYfx; ++i) {
        const TEquationFunction& f = YfxFunctions[i];
        if (f.equation.ExecType.empty()) continue;
        if ((l[i] != NotShown && f.visible) ||
            InTokenSet(ChangedNames, static_cast<char16_t>(tk::y1 + i - 1)))
            return true;
    }
    return false;
}

// The snapshot's figures, from its points in its colours, drawn from a copy of the figure
// table. A figure that recorded only its label is drawn nearly white, so that its label shows.
void DrawFigures(ScaleT& S, TCanvas& AC, const TPntValue& pts, const TBpntLists& l) {
    if (SegmentItems.lastno == 0) return;
    TSegmentData items = SegmentItems;
    for (int i = 1; i <= items.lastno; ++i) {
        Tsegment& s = items.Data[i];
        s.LabelAimage = l.SLIstL[i] != NotShown;
        s.AImage = l.Slist[i] != NotShown || s.LabelAimage;
        s.Colorno = l.Slist[i] != NotShown ? l.Slist[i] : 0xFDFDFD;
        s.DcolorNo = l.SlistD[i];
    }
    TSegments figures(items);
    figures.SetPvalue(pts);
    SegmentsBShowAll(S, figures, AC);
}

// The relations straight onto the after-image canvas. Their cache layers and region images
// keep describing the current picture: the regions of past states go to a scratch image.
void DrawRelations(ScaleT& S, TCanvas& AC, bool printoutQ) {
    static Tcfnimage scratch;
    TNullCanvas GC;
    for (int i = 1; i <= MaxCfn; ++i) {
        if (!CfnVisible(i)) continue;
        if (!printoutQ && !CfnRedraw[i] && !InTokenSet(ChangedNames, char16_t(tk::C1 + i - 1)))
            continue;
        RedrawDrawers.DrawCfnGraphsubPlus(S, GC, AC, scratch, CfnFunctions[i], false, false,
                                          printoutQ);
    }
}

} // namespace

void DrawBPnt(ScaleT& S, TCanvas& AImagecanvas, bool printoutQ) {
    if (BPntDrawing || Bpnt.empty()) return;
    const bool startingUp = StartingUp;
    StartingUp = false;
    const TRedrawDrawers& d = RedrawDrawers;
    const ReplayState saved(S);
    const QString hinted = saved.Caption() + QStringLiteral("  ") + QStringLiteral(" : ESCキーで中断");
    GraphAreaForm().SetCaption(hinted);

    TNullCanvas GC;
    TPntValue pts, prevPts;
    TBpntLists lists, prev;
    ParameterValues prevPrm = ValuesOf(Parameters);
    const int total = Bpnt.Count();
    int done = 0, shownPercent = -1;
    Bpnt.SetfirstItem();
    while (done == 0 || !Bpnt.EndOfData) {
        if (IsDrawCancelled(true)) break;
        const int percent = done * 100 / total;
        if (percent != shownPercent) {
            shownPercent = percent;
            GraphAreaForm().SetCaption(hinted + QStringLiteral("  ") + QString::number(percent) +
                                       QLatin1Char('%'));
        }
        const bool first = done == 0;
        Bpnt.readItem(pts, lists, Parameters);

        DrawFigures(S, AImagecanvas, pts, lists);
        S.Pntvalue = pts;
        d.DrawPntGraph(S, GC, AImagecanvas, S.Pntvalue, false, true);
        d.DrawLocus(S, GC, AImagecanvas, prevPts, pts, true);
        TakeColours(lists);
        if (!(first && startingUp)) {
            MarkChanges(first, lists, prev, pts, prevPts, prevPrm);
            d.getLocusValue(S, false, true);
            d.DrawLocusEquation(S, GC, AImagecanvas, false, true);
            if (AnyShown(lists.ylist)) {
                if (YfxSamplesWanted(lists.ylist)) d.GetYfxvalue(S);
                d.DrawYfxGraph(S, GC, AImagecanvas, false, true);
            }
            DrawRelations(S, AImagecanvas, printoutQ);
        }
        prevPts = pts;
        prev = lists;
        prevPrm = ValuesOf(Parameters);
        ++done;
    }
}
