#include "render/locus_sampling.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/object_lookup.h"
#include "core/value_modes.h"
#include "engine/column_continuity.h"
#include "engine/column_evaluator.h"
#include "engine/dependency_queries.h"
#include "engine/evaluator.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/loci.h"

#include <algorithm>
#include <cmath>

namespace {

// Parameter values per call of the column evaluator.
constexpr int ChunkColumns = 2502;

// The values the curve parameter takes: low, low + step, ... while below high, then high itself,
// so that the upper bound always ends the curve. Stepping also ends once adding the step no
// longer moves the value (a huge bound with a small step).
class ParameterSweep {
public:
    ParameterSweep(Extended low, Extended high, Extended step)
        : t_(low), high_(high), step_(step), stepping_(low < high) {}

    bool Next(Extended& v) {
        if (stepping_) {
            v = t_;
            const Extended next = t_ + step_;
            stepping_ = next > t_ && next < high_;
            t_ = next;
            return true;
        }
        if (highGiven_) return false;
        highGiven_ = true;
        v = high_;
        return true;
    }

private:
    Extended t_, high_, step_;
    bool stepping_;
    bool highGiven_ = false;
};

TValue EvaluatedReal(const TTarvikfunction& F) {
    TValue r;
    StopsDrawing(EvaluateAtX(F, EmptyValue(1), false, 0, r));
    return r;
}

// A polar curve whose radius may not be negative is undefined where its radius is.
bool RadiusTested(const TPointFunction& P) {
    return P.kind == pkPolarCurve && circleMode == 2;
}

// The sample's position: a point, or in ComplexMode any number as a complex number.
bool PositionOf(const TValue& v, Extended& x, Extended& y) {
    x = v.value;
    y = v.dimension == 2 ? v.Ivalue : 0;
    return v.effective && (v.dimension == 2 || ComplexMode) && std::isfinite(x) && std::isfinite(y);
}

// A tested radius allows the curve's point only where it is defined and not negative.
bool RadiusAllows(const TValue& r) {
    return r.effective && r.value >= 0;
}

bool Full(const Tlocus& L) {
    return L.lastPointNo >= MaxLocusPoints;
}

// Room for the samples 1..k: the arrays grow in steps of 500 entries.
void MakeRoom(Tlocus& L, int k) {
    while (L.Pdata.High() < k) {
        L.Pdata.resize(L.Pdata.size() + 500);
        L.continue_.resize(L.continue_.size() + 500);
    }
}

void SampleLocusColumns(ScaleT& S, const TPointFunction& P, Tlocus& L, ParameterSweep& sweep) {
    static TAValue T, R, Rr;
    const int lo = std::max(S.x.VLow, FirstSampleColumn);
    const int room = std::min(ChunkColumns, LastSampleColumn - lo + 1);
    const bool radius = RadiusTested(P);
    while (!Full(L)) {
        const int wanted = std::min(room, MaxLocusPoints - L.lastPointNo);
        int n = 0;
        Extended t;
        while (n < wanted && sweep.Next(t)) T.D[lo + n++] = RealValue(t);
        if (n == 0) return;
        const int last = lo + n - 1;
        T.constance = false;
        ClearColumnContinuity();
        EvaluateColumnsAtX(P.pV, T, S.x, L.prmid, T, false, 1, 0, R, last);
        if (radius) EvaluateColumnsAtX(P.Pr, T, S.x, L.prmid, T, false, 1, 0, Rr, last);
        // The chunk fits: wanted never passes the locus's capacity.
        MakeRoom(L, L.lastPointNo + n);
        for (int c = lo; c <= last; ++c) {
            const int k = ++L.lastPointNo;
            TLocusPoint& s = L.Pdata[k];
            s.effective = PositionOf(R.D[c], s.pxv, s.Pyv) && (!radius || RadiusAllows(Rr.D[c]));
            s.Pvalue = T.D[c].value;
            L.continue_[k] = ColumnContinue[c];
        }
    }
}

void SampleLocusPointwise(const TPointFunction& P, Tlocus& L, ParameterSweep& sweep) {
    const TParameter saved = Parameters;
    Extended t;
    while (!Full(L) && sweep.Next(t)) {
        Parameters[L.prmid].value = t;
        TValue v;
        // Stopped: the sample is undefined, and so is every one after it, at once.
        StopsDrawing(EvaluateAtX(P.pV, EmptyValue(2), false, 0, v));
        Extended x, y;
        const bool defined =
            PositionOf(v, x, y) && (!RadiusTested(P) || RadiusAllows(EvaluatedReal(P.Pr)));
        AppendLocusPoint(L, x, y, defined, 0, t);
    }
    Parameters = saved;
}

// The sample arrays keep their size, so that re-sampling a curve allocates nothing; only
// entries 1..lastPointNo count.
void ClearLocus(Tlocus& L) {
    L.lastPointNo = 0;
}

bool UsesToken(char16_t Token, const TPointFunction& P) {
    // The combined formula too: a curve may be defined by it alone.
    return PointFunctionUsesToken(Token, P) || FunctionUsesToken(Token, P.pV);
}

} // namespace

void AppendLocusPoint(Tlocus& L, Extended x, Extended y, bool Effective, std::int32_t Flags,
                      Extended t) {
    if (Full(L)) return;
    const int k = ++L.lastPointNo;
    MakeRoom(L, k);
    L.Pdata[k] = TLocusPoint{x, y, t, Effective};
    L.continue_[k] = Flags;
}

bool NeedsPointwiseSampling(const TPointFunction& P) {
    for (char16_t token : {tk::path, tk::Intgr, tk::solv, tk::Sum, tk::Product})
        if (UsesToken(token, P)) return true;
    return false;
}

void SampleLocus(ScaleT& S, int i, bool Pointwise) {
    const TPointFunction& P = PntFunctions[i];
    Tlocus& L = S.LocusValue[i];
    ClearLocus(L);
    const TValue low = EvaluatedReal(P.prmLowStr);
    const TValue high = EvaluatedReal(P.PrmHighStr);
    S.Pntvalue[i].prmLow = low;
    S.Pntvalue[i].prmHigh = high;
    L.prmid = ParamIndexOfLetter(QString(P.prmChar));
    // Both samplers vary a parameter a..k; x and y are not curve parameters.
    if (L.prmid < 1 || L.prmid > 14) return;
    if (!(low.effective && high.effective && low.value < high.value && P.prmD > 0)) return;
    ParameterSweep sweep(low.value, high.value, P.prmD);
    if (Pointwise)
        SampleLocusPointwise(P, L, sweep);
    else
        SampleLocusColumns(S, P, L, sweep);
}

void getLocusValue(ScaleT& S, bool rewriteonly, bool) {
    for (int i = 1; i <= MaxPoints; ++i) {
        const TPointFunction& P = PntFunctions[i];
        const bool resample =
            InTokenSet(ChangedNames, PointTokenCodes[i]) ||
            (rewriteonly && (UsesToken(tk::area, P) || UsesToken(tk::areasize, P)));
        if (!resample) continue;
        if (P.kind >= pkPolarCurve && P.kind <= pkPointSequence)
            SampleLocus(S, i, NeedsPointwiseSampling(P));
        else
            S.LocusValue[i] = Tlocus{};
    }
}
