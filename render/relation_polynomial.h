// The classification of a relation condition as a polynomial of degree at most 10 in x and in
// y: it is sampled at 11 x 11 nodes equally spaced in pixels, and the interpolation of those
// samples must give the condition itself elsewhere. The same samples decide whether the
// condition is a conic (degree at most 2, no x^2 y or x y^2 terms).
#pragma once

#include "core/formula_records.h"
#include "core/numeric.h"

#include <array>

class ScaleT;

class CfnPolyTable {
public:
    static constexpr int Nodes = 11;

    // The node positions of the current view in screen pixels and the denominators of their
    // Lagrange basis. False when an axis has fewer than ten pixel steps, where the nodes would
    // coincide.
    bool CfnColumnSetup(const ScaleT& Scale);
    // Samples Cond (its comparison removed) at the nodes; false when a sample is undefined or
    // not real. Sets the variable y.
    bool CfnIsPolynomialX(const TTarvikfunction& Cond);
    // Thirty checks of the interpolation against Cond itself at pixels spread pseudo-randomly
    // over the view, each within 1E-11 of the larger of the exact value and NodeScale.
    bool CfnPolySetup(ScaleT& Scale, const TTarvikfunction& Cond);
    // All three above, with the pixel mapping of the screen.
    bool Fit(ScaleT& Scale, const TTarvikfunction& Cond);

    // The sampled condition has degree at most 2 in x and in y and no x^2 y or x y^2 terms:
    // third differences along both axes and the mixed differences vanish within the tolerance.
    bool IsConicGrid() const;

    // The largest magnitude among the node samples: the scale of the condition's values, which
    // every tolerance of the fast paths is relative to.
    Extended NodeScale() const { return nodeScale; }
    // True when |v| is within 1E-11 of NodeScale.
    bool NearZero(Extended v) const;

    // The interpolated value at the world point (x, y).
    Extended PolyValue(Extended x, Extended y) const;

private:
    std::array<Extended, Nodes> NX{}, NY{};
    std::array<Extended, Nodes> DX{}, DY{}; // product over j != k of (N[k] - N[j])
    std::array<std::array<Extended, Nodes>, Nodes> G{}; // G[k][l] at (NX[k], NY[l])
    Extended nodeScale = 0;

    bool PolyRowCoeffs(ScaleT& Scale, const TTarvikfunction& Cond, int c, int r) const;
};
