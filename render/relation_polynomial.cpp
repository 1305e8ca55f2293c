#include "render/relation_polynomial.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "engine/evaluator.h"
#include "coords/scale.h"

#include <cmath>
#include <random>

namespace {

constexpr Extended Tolerance = 1E-11L;
constexpr int Checks = 30;

// The Lagrange basis polynomials of Nodes at the world coordinate of every pixel from -1 to
// high + 1: L[k][p + 1] = product over j != k of (w(p) - N[j]) / (N[k] - N[j]).
void BasisTable(const ScaleSubT& axis, const std::array<Extended, CfnPolyTable::Nodes>& N,
                std::array<std::vector<Extended>, CfnPolyTable::Nodes>& L) {
    const int n = axis.VHigh + 3;
    for (int k = 0; k < CfnPolyTable::Nodes; ++k) {
        std::vector<Extended>& row = L[static_cast<std::size_t>(k)];
        row.resize(static_cast<std::size_t>(n));
        for (int p = -1; p <= axis.VHigh + 1; ++p) {
            const Extended w = axis.VtoW(p);
            Extended b = 1;
            for (int j = 0; j < CfnPolyTable::Nodes; ++j)
                if (j != k) b *= (w - N[static_cast<std::size_t>(j)]) /
                                 (N[static_cast<std::size_t>(k)] - N[static_cast<std::size_t>(j)]);
            row[static_cast<std::size_t>(p + 1)] = b;
        }
    }
}

TValue ConditionAt(const TTarvikfunction& Cond, Extended x) {
    TValue r;
    EvaluateAtX(Cond, RealValue(x), false, 0, r);
    return r;
}

bool IsReal(const TValue& v) {
    return v.effective && v.dimension == 1;
}

} // namespace

bool CfnPolyTable::CfnColumnSetup(const ScaleT& Scale) {
    const int stepX = Scale.x.VHigh / 10;
    const int stepY = Scale.y.VHigh / 10;
    if (stepX < 1 || stepY < 1) return false;
    for (int k = 0; k < Nodes; ++k) {
        NX[static_cast<std::size_t>(k)] = Scale.x.VtoW(stepX * k);
        NY[static_cast<std::size_t>(k)] = Scale.y.VtoW(stepY * k);
    }
    BasisTable(Scale.x, NX, LX);
    BasisTable(Scale.y, NY, LY);
    columns = Scale.x.VHigh + 3;
    return true;
}

bool CfnPolyTable::CfnIsPolynomialX(const TTarvikfunction& Cond) {
    nodeScale = 0;
    for (int l = 0; l < Nodes; ++l) {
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

Extended CfnPolyTable::PolyRowValue(int k, int r) const {
    const auto& g = G[static_cast<std::size_t>(k)];
    Extended s = 0;
    for (int l = 0; l < Nodes; ++l)
        s += g[static_cast<std::size_t>(l)] *
             LY[static_cast<std::size_t>(l)][static_cast<std::size_t>(r + 1)];
    return s;
}

Extended CfnPolyTable::PolyValue(int c, int r) const {
    Extended s = 0;
    for (int k = 0; k < Nodes; ++k)
        s += PolyRowValue(k, r) * LX[static_cast<std::size_t>(k)][static_cast<std::size_t>(c + 1)];
    return s;
}

// An unordered comparison counts as passed.
bool CfnPolyTable::PolyRowCoeffs(ScaleT& Scale, const TTarvikfunction& Cond, int c, int r) const {
    const Extended interp = PolyValue(c, r);
    Parameters[ParamY].value = Scale.y.VtoW(r);
    const TValue exact = ConditionAt(Cond, Scale.x.VtoW(c));
    if (!IsReal(exact)) return false;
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
    return CfnColumnSetup(Scale) && CfnIsPolynomialX(Cond) && CfnPolySetup(Scale, Cond);
}

bool CfnPolyTable::NearZero(Extended v) const {
    return !(std::fabs(v) > Tolerance * nodeScale);
}

bool CfnPolyTable::IsConicGrid() const {
    auto g = [&](int k, int l) {
        return G[static_cast<std::size_t>(k)][static_cast<std::size_t>(l)];
    };
    for (int k = 0; k + 3 < Nodes; ++k)
        for (int l = 0; l < Nodes; ++l) {
            if (!NearZero(g(k, l) - 3 * g(k + 1, l) + 3 * g(k + 2, l) - g(k + 3, l))) return false;
            if (!NearZero(g(l, k) - 3 * g(l, k + 1) + 3 * g(l, k + 2) - g(l, k + 3))) return false;
        }
    // Second differences along one axis that change along the other: x^2 y and x y^2 terms.
    for (int k = 0; k + 2 < Nodes; ++k)
        for (int l = 0; l + 1 < Nodes; ++l) {
            const Extended xx0 = g(k, l) - 2 * g(k + 1, l) + g(k + 2, l);
            const Extended xx1 = g(k, l + 1) - 2 * g(k + 1, l + 1) + g(k + 2, l + 1);
            if (!NearZero(xx0 - xx1)) return false;
            const Extended yy0 = g(l, k) - 2 * g(l, k + 1) + g(l, k + 2);
            const Extended yy1 = g(l + 1, k) - 2 * g(l + 1, k + 1) + g(l + 1, k + 2);
            if (!NearZero(yy0 - yy1)) return false;
        }
    return true;
}

void CfnPolyTable::Row(int r, CfnRow& Out) const {
    std::array<Extended, Nodes> p;
    for (int k = 0; k < Nodes; ++k) p[static_cast<std::size_t>(k)] = PolyRowValue(k, r);
    const auto n = static_cast<std::size_t>(columns);
    for (std::size_t i = 0; i < n; ++i) Out.v[i] = 0;
    for (int k = 0; k < Nodes; ++k) {
        const Extended pk = p[static_cast<std::size_t>(k)];
        const Extended* lx = LX[static_cast<std::size_t>(k)].data();
        for (std::size_t i = 0; i < n; ++i) Out.v[i] += pk * lx[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        Out.s[i] = SignOf(Out.v[i]);
        Out.brk[i] = 0;
    }
}
