// The polynomial fast path of the relation scan: a condition that is a polynomial of degree at
// most 10 in x and in y is sampled once at 11 x 11 nodes equally spaced in pixels, and every
// pixel value of the scan is then interpolated from those samples. The same samples decide
// whether the condition is a conic (degree at most 2, no x^2 y or x y^2 terms).
#pragma once

#include "core/formula_records.h"
#include "core/numeric.h"
#include "render/relation_rows.h"

#include <array>
#include <vector>

class ScaleT;

class CfnPolyTable {
public:
    static constexpr int Nodes = 11;

    // The node positions and the Lagrange basis tables of the current view in screen pixels.
    // False when an axis has fewer than ten pixel steps, where the nodes would coincide.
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

    // The interpolated value at column c and row r (-1..VHigh + 1 of their axes).
    Extended PolyValue(int c, int r) const;
    // Row r of the scan from the tables: every value defined, no breaks.
    void Row(int r, CfnRow& Out) const;

private:
    int columns = 0; // x.VHigh + 3 entries per basis row: columns -1..x.VHigh + 1
    std::array<Extended, Nodes> NX{}, NY{};
    std::array<std::vector<Extended>, Nodes> LX, LY;
    std::array<std::array<Extended, Nodes>, Nodes> G{}; // G[k][l] at (NX[k], NY[l])
    Extended nodeScale = 0;

    Extended PolyRowValue(int k, int r) const;
    bool PolyRowCoeffs(ScaleT& Scale, const TTarvikfunction& Cond, int c, int r) const;
};
