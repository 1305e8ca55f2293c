/*
 * Decides whether a relation condition behaves as a polynomial of degree at most 10 in x and in y.
 * It samples the condition on an 11 x 11 grid of nodes a tenth of the view apart, then checks the
 * Lagrange interpolation of those samples against the exact condition at 30 fixed pseudo-random
 * pixels. Fit runs the steps in order, and each step reads what the earlier one stored: node
 * positions and denominators, then the samples G and nodeScale. Sampling writes the y parameter,
 * which keeps the last y evaluated. IsConicGrid reuses the same samples.
 */
#include "render/relation_polynomial.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "engine/evaluator.h"
#include "render/draw_cancel.h"
#include "render/relation_rows.h"
#include "coords/scale.h"

#include <cmath>
#include <random>

namespace {

// Relative tolerance: it is multiplied by nodeScale, or by the exact value when that is larger.
constexpr Extended Tolerance = 1E-11L;
constexpr int Checks = 30;

using NodeArray = std::array<Extended, CfnPolyTable::Nodes>;

// Each D[k] is zero when two nodes coincide; CfnColumnSetup refuses steps under one pixel.
// Example: nodes 0, 1, 2 give D[0] = (0-1)(0-2) = 2.
NodeArray Denominators(const NodeArray& N) {
    NodeArray D;
    for (std::size_t k = 0; k < N.size(); ++k) {
        D[k] = 1;
        for (std::size_t j = 0; j < N.size(); ++j)
            if (j != k) D[k] *= N[k] - N[j];
    }
    return D;
}

// The Lagrange basis polynomials of the nodes N at w.
NodeArray Basis(const NodeArray& N, const NodeArray& D, Extended w) {
    NodeArray L;
    for (std::size_t k = 0; k < N.size(); ++k) {
        Extended b = 1;
        for (std::size_t j = 0; j < N.size(); ++j)
            if (j != k) b *= w - N[j];
        // L[k] is 1 at N[k] and 0 at every other node, so the sum of samples times L reproduces
        // the samples exactly.
        L[k] = b / D[k];
    }
    return L;
}

TValue ConditionAt(const TTarvikfunction& Cond, Extended x) {
    TValue r;
    StopsDrawing(EvaluateAtX(Cond, RealValue(x), false, 0, r));
    return r;
}

bool IsReal(const TValue& v) {
    return v.effective && v.dimension == 1;
}

} // namespace

bool CfnPolyTable::CfnColumnSetup(const ScaleT& Scale) {
    // A view 1005 pixels wide gives a step of 100 and nodes at pixels 0, 100, ..., 1000.
    const int stepX = Scale.x.VHigh / 10;
    const int stepY = Scale.y.VHigh / 10;
    if (stepX < 1 || stepY < 1) return false;
    for (int k = 0; k < Nodes; ++k) {
        NX[static_cast<std::size_t>(k)] = Scale.x.VtoW(stepX * k);
        NY[static_cast<std::size_t>(k)] = Scale.y.VtoW(stepY * k);
    }
    DX = Denominators(NX);
    DY = Denominators(NY);
    return true;
}

bool CfnPolyTable::CfnIsPolynomialX(const TTarvikfunction& Cond) {
    // Reset so that the maximum is taken over this condition's samples only.
    nodeScale = 0;
    for (int l = 0; l < Nodes; ++l) {
        // The y of each node row is set before its eleven x samples are evaluated.
        Parameters[ParamY].value = NY[static_cast<std::size_t>(l)];
        for (int k = 0; k < Nodes; ++k) {
            const TValue v = ConditionAt(Cond, NX[static_cast<std::size_t>(k)]);
            if (!IsReal(v)) return false;
            G[static_cast<std::size_t>(k)][static_cast<std::size_t>(l)] = v.value;
            nodeScale = std::max(nodeScale, std::fabs(v.value));
        }
    }
    return true;
}

Extended CfnPolyTable::PolyValue(Extended x, Extended y) const {
    const NodeArray lx = Basis(NX, DX, x);
    const NodeArray ly = Basis(NY, DY, y);
    Extended s = 0;
    for (std::size_t k = 0; k < NX.size(); ++k) {
        Extended column = 0;
        for (std::size_t l = 0; l < NY.size(); ++l) column += G[k][l] * ly[l];
        s += column * lx[k];
    }
    return s;
}

// An unordered comparison counts as passed.
bool CfnPolyTable::PolyRowCoeffs(ScaleT& Scale, const TTarvikfunction& Cond, int c, int r) const {
    const Extended x = Scale.x.VtoW(c), y = Scale.y.VtoW(r);
    const Extended interp = PolyValue(x, y);
    Parameters[ParamY].value = y;
    const TValue exact = ConditionAt(Cond, x);
    if (!IsReal(exact)) return false;
    // Example: an exact value of 0 with nodeScale 5 allows a difference of up to 5E-11.
    const Extended limit = Tolerance * std::max(std::fabs(exact.value), nodeScale);
    return !(std::fabs(interp - exact.value) > limit);
}

// A fixed sequence, so a relation is classified the same way at every redraw, and the random
// numbers of the formula language are left alone.
bool CfnPolyTable::CfnPolySetup(ScaleT& Scale, const TTarvikfunction& Cond) {
    std::mt19937 pick(20261215u);
    for (int i = 0; i < Checks; ++i) {
        const int r = std::uniform_int_distribution<int>(0, Scale.y.VHigh - 1)(pick);
        const int c = std::uniform_int_distribution<int>(0, Scale.x.VHigh - 1)(pick);
        if (!PolyRowCoeffs(Scale, Cond, c, r)) return false;
    }
    return true;
}

bool CfnPolyTable::Fit(ScaleT& Scale, const TTarvikfunction& Cond) {
    const ScreenMagnification screen;
    // The && chain stops at the first failing step, so the samples are never read before they are
    // filled.
    return CfnColumnSetup(Scale) && CfnIsPolynomialX(Cond) && CfnPolySetup(Scale, Cond);
}

bool CfnPolyTable::NearZero(Extended v) const {
    // The negated comparison also treats a NaN as zero.
    return !(std::fabs(v) > Tolerance * nodeScale);
}

bool CfnPolyTable::IsConicGrid() const {
    auto g = [&](int k, int l) {
        return G[static_cast<std::size_t>(k)][static_cast<std::size_t>(l)];
    };
    for (int k = 0; k + 3 < Nodes; ++k)
        for (int l = 0; l < Nodes; ++l) {
            // Third differences along x, then along y (the indices swapped). Example: x^2 sampled
            // as 0, 1, 4, 9 gives 0 - 3 + 12 - 9 = 0, while x^3 sampled as 0, 1, 8, 27 gives -6.
            if (!NearZero(g(k, l) - 3 * g(k + 1, l) + 3 * g(k + 2, l) - g(k + 3, l))) return false;
            if (!NearZero(g(l, k) - 3 * g(l, k + 1) + 3 * g(l, k + 2) - g(l, k + 3))) return false;
        }
    // Second differences along one axis that change along the other: x^2 y and x y^2 terms.
    for (int k = 0; k + 2 < Nodes; ++k)
        for (int l = 0; l + 1 < Nodes; ++l) {
            // A term in x^2 y makes the second x difference change from node row l to l + 1.
            const Extended xx0 = g(k, l) - 2 * g(k + 1, l) + g(k + 2, l);
            const Extended xx1 = g(k, l + 1) - 2 * g(k + 1, l + 1) + g(k + 2, l + 1);
            if (!NearZero(xx0 - xx1)) return false;
            const Extended yy0 = g(l, k) - 2 * g(l, k + 1) + g(l, k + 2);
            const Extended yy1 = g(l + 1, k) - 2 * g(l + 1, k + 1) + g(l + 1, k + 2);
            if (!NearZero(yy0 - yy1)) return false;
        }
    return true;
}
