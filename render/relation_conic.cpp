#include "render/relation_conic.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/number_utils.h"
#include "core/tvalue_arith.h"
#include "engine/token_codes.h"
#include "render/draw_cancel.h"
#include "render/polyline_buffer.h"
#include "render/relation_polynomial.h"
#include "render/relation_rows.h"
#include "coords/scale.h"
#include "coords/view_coord.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr Extended Tolerance = 1E-11L;
// DiscRaw of a column whose discriminant is undefined.
constexpr Extended NoDiscriminant = 2147483646;

bool Real(const TValue& v) {
    return v.effective && v.dimension == 1;
}

// Round with halves to even, for finite x only.
bool RoundedColumn(Extended x, long long& c) {
    if (!std::isfinite(x) || std::fabs(x) > 1E9L) return false;
    c = std::llrint(x);
    return true;
}

void StartPolyline(const CfnDrawTarget& T) {
    PolyLineBuffer.Init(&T.GCanvas, &T.Acanvas, T.Recorded, T.AimageOnly, TVPolyLine::Stroke,
                        TVPolyLine::CloseNone, 0, 0);
}

// A polyline of pieces: a point joins the open piece or starts a new one.
class Pieces {
public:
    explicit Pieces(const CfnDrawTarget& T) { StartPolyline(T); }
    ~Pieces() { End(); }
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    void Add(int x, int y) {
        if (open)
            PolyLineBuffer.Lineto(x, y);
        else
            PolyLineBuffer.Moveto(x, y);
        open = true;
    }
    void LineIfOpen(int x, int y) {
        if (open) PolyLineBuffer.Lineto(x, y);
    }
    void End() {
        PolyLineBuffer.SendData();
        open = false;
    }

private:
    bool open = false;
};

// The vertical line through the fractional column xc over the whole view.
void CfnDrawPath(const CfnDrawTarget& T, Extended xc) {
    long long c = 0;
    if (!RoundedColumn(xc, c) || c < 0 || c > T.Scale.x.VHigh) return;
    const int x = ScaleByResolution(xc);
    Pieces p(T);
    p.Add(x, 0);
    p.Add(x, ScaleByResolution(T.Scale.y.VHigh + 1));
}

// The output row the curve runs off to at a pole next to column c: the side to which L bends
// (its second difference) before the pole, taken after the pole when the pole is too close to
// the left edge; 0 when that is unknown.
int CfnClampStep(const TAValue& L, int c, int VHigh) {
    const int k = c > 10 ? c - 1 : c + 4;
    if (k > VHigh + 1) return 0;
    const TValue& a = L.D[k - 2];
    const TValue& b = L.D[k - 1];
    const TValue& e = L.D[k];
    if (!Real(a) || !Real(b) || !Real(e)) return 0;
    const Extended d = a.value - 2 * b.value + e.value;
    int s = -ViewCoordLimit() * FloatSign(d);
    if (k > c) s = -s;
    return s;
}

// The samples of the three coefficient columns of A y^2 - 2 H y + C.
struct ConicColumns {
    TAValue A, H, C;
};

class ConicDrawing {
public:
    ConicDrawing(const CfnDrawTarget& T, const ConicColumns& K, Extended Tol, Extended YMag)
        : T(T), K(K), tol(Tol), ymag(YMag), high(T.Scale.x.VHigh) {}

    void Draw() {
        if (!Real(K.A.D[0])) return;
        if (std::fabs(K.A.D[0].value) * ymag * ymag > tol)
            CfnTraceSegments();
        else if (HNearZero(0) && HNearZero(high))
            DrawVerticalRoots();
        else
            DrawLinearInY();
    }

private:
    const CfnDrawTarget& T;
    const ConicColumns& K;
    Extended tol;
    Extended ymag; // the largest |y| of the view: H y and A y^2 are compared with tol there
    int high;

    static TAValue& Work(int i) {
        static TAValue arrays[3];
        return arrays[i];
    }

    bool HNearZero(int c) const {
        const TValue& h = K.H.D[c];
        return Real(h) && std::fabs(h.value) * ymag <= tol;
    }

    void DrawVerticalRoots() {
        const ColumnRoots r = ColumnQuadraticRoots(K.C, high, tol);
        if (r.Count < 1) return;
        CfnDrawPath(T, r.x1);
        CfnDrawPath(T, r.x2);
    }

    // A = 0: the line or hyperbola y = C / (2H), and the vertical line where H and C both vanish.
    void DrawLinearInY() {
        TAValue& L = Work(0);
        for (int c = -1; c <= high + 1; ++c)
            L.D[c] = DivValueByReal(DivValues(K.C.D[c], K.H.D[c]), 2);
        const ColumnRoots hb = ColumnQuadraticRoots(K.H, high, tol / ymag);
        const Extended xb = hb.Count >= 1 ? hb.x1 : -1;
        CfnDrawLines(T, L, xb);
        const ColumnRoots cr = ColumnQuadraticRoots(K.C, high, tol);
        if (cr.Count == -1 || IsNearZero((xb - cr.x1) / 100000) ||
            IsNearZero((xb - cr.x2) / 100000))
            CfnDrawPath(T, xb);
    }

    void CfnTraceSegments() {
        TAValue& Upper = Work(0);
        TAValue& Lower = Work(1);
        TAValue& Mid = Work(2);
        const auto n = static_cast<std::size_t>(high + 3);
        std::vector<Extended> Xfrac(n), Disc(n), DiscRaw(n), Vertex(n);
        std::vector<char> hasDisc(n), hasRoot(n);
        auto at = [](int c) { return static_cast<std::size_t>(c + 1); };
        Extended w;
        {
            const ScreenMagnification screen;
            w = T.Scale.y.VtoWRE(1);
        }
        int positive = 0, touching = 0;
        for (int c = -1; c <= high + 1; ++c) {
            const std::size_t i = at(c);
            Xfrac[i] = c;
            Upper.D[c] = Lower.D[c] = Mid.D[c] = EmptyValue(1);
            DiscRaw[i] = NoDiscriminant;
            const TValue &a = K.A.D[c], &h = K.H.D[c], &k = K.C.D[c];
            if (Real(a) && Real(h) && Real(k) && a.value != 0) {
                Extended D = h.value * h.value - a.value * k.value;
                if (std::isfinite(D)) {
                    DiscRaw[i] = D;
                    // Solutions less than a pixel apart, or apart by rounding only, touch.
                    const Extended noise =
                        1E-17L * std::max(h.value * h.value, std::fabs(a.value * k.value));
                    const Extended aw = a.value * w;
                    if (-(aw * aw) < D && D < noise) D = 0;
                    Disc[i] = D;
                    hasDisc[i] = 1;
                    Vertex[i] = h.value / a.value;
                    if (D >= 0) {
                        hasRoot[i] = 1;
                        const Extended S = std::sqrt(D);
                        Upper.D[c] = RealValue((h.value + S) / a.value);
                        Lower.D[c] = RealValue((h.value - S) / a.value);
                        if (D == 0) Mid.D[c] = RealValue(Vertex[i]);
                        if (c >= 0 && c <= high) ++(D > 0 ? positive : touching);
                    }
                }
            }
            // The branches meet at the turning point between c - 1 and c, where the
            // discriminant crosses 0.
            if (c >= 0 && hasDisc[i] && hasDisc[i - 1] && hasRoot[i] != hasRoot[i - 1]) {
                const Extended d0 = std::fabs(Disc[i - 1]), d1 = std::fabs(Disc[i]);
                const Extended f = d0 / (d0 + d1);
                const TValue y = RealValue((1 - f) * Vertex[i - 1] + f * Vertex[i]);
                const int j = hasRoot[i] ? c - 1 : c;
                Xfrac[at(j)] = c - 1 + f;
                Upper.D[j] = Lower.D[j] = Mid.D[j] = y;
            }
        }
        if (positive == 0 && touching >= 1 && touching <= 5) {
            int best = -1;
            for (int c = 0; c <= high; ++c)
                if (Real(Mid.D[c]) &&
                    (best < 0 || std::fabs(DiscRaw[at(c)]) < std::fabs(DiscRaw[at(best)])))
                    best = c;
            if (best >= 0) CfnDrawMarks(Xfrac[at(best)], Mid.D[best].value);
        } else {
            CfnDrawPolyline(Mid, Xfrac);
        }
        CfnDrawPolyline(Upper, Xfrac);
        CfnDrawPolyline(Lower, Xfrac);
    }

    void CfnDrawPolyline(const TAValue& V, const std::vector<Extended>& Xfrac) {
        Pieces p(T);
        for (int c = 0; c <= high; ++c) {
            if (!Real(V.D[c])) {
                p.End();
                continue;
            }
            p.Add(ScaleByResolution(Xfrac[static_cast<std::size_t>(c + 1)]),
                  T.Scale.y.WtoV(V.D[c].value));
        }
    }

    // An isolated point: a dot as wide as the curve's pen, on the canvases the pens draw on.
    void CfnDrawMarks(Extended xf, Extended y) {
        const int M = ScaleByResolution(1);
        const int r = (3 * (M + T.GCanvas.Pen.Width)) / 4;
        const int px = ScaleByResolution(xf);
        const int py = T.Scale.y.WtoV(y);
        auto dot = [&](TCanvas& canvas) {
            if (canvas.Pen.Color == clWhite) return;
            const int width = canvas.Pen.Width;
            canvas.Pen.Width = 0;
            canvas.Ellipse(px - r, py - r, px + r + 1, py + r + 1);
            canvas.Pen.Width = width;
        };
        if (!T.AimageOnly) dot(T.GCanvas);
        if (T.Recorded) dot(T.Acanvas);
    }
};

// The marks of an inequality, from the sign of the condition at every pixel of the view as the
// coefficient columns give it; a column whose coefficients are undefined is left unmarked.
void MarkConicRegion(ScaleT& Scale, const ConicColumns& K, char16_t Rel, TPlotPixels& Marks,
                     std::uint16_t PlotBit) {
    const bool positive = Rel == tk::Gt || Rel == tk::Ge || Rel == tk::Ne;
    const bool negative = Rel == tk::Lt || Rel == tk::Le || Rel == tk::Ne;
    if (!positive && !negative) return;
    const ScreenMagnification screen;
    // The signs are taken in double precision, which decides every pixel but those within
    // rounding of the curve, where the general scan's interpolated values are no better.
    const int columns = Marks.Columns();
    std::vector<double> a(static_cast<std::size_t>(columns)), h2(a.size()), k(a.size());
    std::vector<std::uint16_t> defined(a.size()); // 0xFFFF or 0
    auto fits = [](const TValue& v) { return Real(v) && std::fabs(v.value) < 1E300L; };
    for (int c = 0; c < columns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (!fits(K.A.D[c]) || !fits(K.H.D[c]) || !fits(K.C.D[c])) continue;
        defined[i] = 0xFFFF;
        a[i] = static_cast<double>(K.A.D[c].value);
        h2[i] = static_cast<double>(2 * K.H.D[c].value);
        k[i] = static_cast<double>(K.C.D[c].value);
    }
    // Two plain loops per row, which the compiler turns into vector instructions.
    std::vector<double> v(a.size());
    const std::size_t n = a.size();
    const std::uint16_t above = positive ? PlotBit : 0, below = negative ? PlotBit : 0;
    for (int r = 0; r < Marks.Rows(); ++r) {
        const double y = static_cast<double>(Scale.y.VtoW(r));
        for (std::size_t i = 0; i < n; ++i) v[i] = (a[i] * y - h2[i]) * y + k[i];
        std::uint16_t* const row = Marks.Row(r);
        for (std::size_t i = 0; i < n; ++i)
            row[i] |= static_cast<std::uint16_t>(
                ((v[i] > 0 ? above : 0) | (v[i] < 0 ? below : 0)) & defined[i]);
    }
}

} // namespace

ColumnRoots ColumnQuadraticRoots(const TAValue& V, int VHigh, Extended Tol) {
    ColumnRoots r;
    const int m = VHigh / 2;
    if (m < 1) return r;
    const TValue &P = V.D[0], &Q = V.D[m], &R = V.D[2 * m];
    if (!Real(P) || !Real(Q) || !Real(R)) return r;
    // V(c) = a c^2 - 2 b c + P through the three samples.
    const Extended mm = Extended(m) * m;
    const Extended a = (P.value - 2 * Q.value + R.value) / (2 * mm);
    const Extended b = -((R.value - P.value) - 4 * a * mm) / (4 * m);
    const Extended span = 2 * Extended(m);
    if (std::fabs(a) * span * span <= Tol) {
        if (std::fabs(b) * 2 * span <= Tol) {
            r.Count = std::fabs(P.value) <= Tol ? -1 : 0;
        } else {
            r.Count = 1;
            r.x1 = P.value / (2 * b);
        }
        return r;
    }
    const Extended d = b * b - a * P.value;
    const Extended noise = Tolerance * std::max(b * b, std::fabs(a * P.value));
    if (d > noise) {
        r.Count = 2;
        r.x1 = b / a + std::sqrt(d) / a;
        r.x2 = b / a - std::sqrt(d) / a;
    } else if (d >= -noise) {
        r.Count = 1;
        r.x1 = b / a;
    }
    return r;
}

void CfnDrawLines(const CfnDrawTarget& T, const TAValue& L, Extended xb) {
    const int high = T.Scale.x.VHigh;
    const int M = ScaleByResolution(1);
    Pieces p(T);
    for (int c = 0; c <= high; ++c) {
        const int X = ScaleByResolution(c);
        if (IsNearZero(c - xb)) {
            // The pole falls on the column.
            const int s = CfnClampStep(L, c, high);
            if (s != 0) p.LineIfOpen(X - M, s);
            p.End();
            if (s != 0) p.Add(X + M, -s);
            continue;
        }
        if (!Real(L.D[c])) {
            p.End();
            continue;
        }
        p.Add(X, T.Scale.y.WtoV(L.D[c].value));
        if (c < xb && xb < c + 1 - 1E-11L) {
            // The pole lies before the next column: no line joins the two sides.
            const int s = CfnClampStep(L, c, high);
            if (s != 0) p.LineIfOpen(X, s);
            p.End();
            if (s != 0) p.Add(X + M, -s);
        }
    }
}

void DrawConicCfn(const CfnDrawTarget& T, const TTarvikfunction& Working, const CfnPolyTable& Poly,
                  char16_t Rel, TPlotPixels& Marks, std::uint16_t PlotBit) {
    static ConicColumns K;
    static TAValue F1, Fm;
    static CfnCompressedRow work;
    const int high = T.Scale.x.VHigh;
    Extended ymag;
    {
        const ScreenMagnification screen;
        const auto at = [&](Extended y, TAValue& R) {
            Parameters[ParamY].value = y;
            return StopsDrawing(EvalCfnAsYfx(T.Scale, Working, 1, work, R));
        };
        // The curve comes from all three passes: a stopped one leaves nothing to draw.
        if (at(0, K.C) || at(1, F1) || at(-1, Fm)) return;
        ymag = std::max(std::fabs(T.Scale.y.VtoW(0)), std::fabs(T.Scale.y.VtoW(T.Scale.y.VHigh)));
    }
    for (int c = -1; c <= high + 1; ++c) {
        K.H.D[c] = DivValueByReal(SubValues(F1.D[c], Fm.D[c]), -4);
        K.A.D[c] = SubValues(DivValueByReal(AddValues(F1.D[c], Fm.D[c]), 2), K.C.D[c]);
    }
    ConicDrawing(T, K, Tolerance * Poly.NodeScale(), std::max<Extended>(ymag, 1E-300L)).Draw();
    MarkConicRegion(T.Scale, K, Rel, Marks, PlotBit);
}
