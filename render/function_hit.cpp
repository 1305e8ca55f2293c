/*
 * Gathers the visible explicit functions or relations as curves OnfxNo can test, each paired with
 * the number of the object it came from, and hands the list to BandedHit. BandedHit fixes rx, ry
 * at the world point first, then widens the tolerance in doubling bands, so the first band that
 * catches any curve decides. It then maps OnfxNo's list index back to the object's number.
 */
#include "render/function_hit.h"

#include "core/document_tables.h"
#include "core/ui_scale.h"
#include "engine/token_codes.h"
#include "render/curve_hit.h"

#include <array>

namespace {

// A list of curves with the numbers of the objects they come from.
template <int N>
struct TCurveList {
    // Only the first count entries are filled; the object numbers sit at the same indices as their
    // curves.
    std::array<TEquationFunction, N> curves;
    std::array<int, N> numbers{};
    int count = 0;
};

// OnfxNo over the bands k = 2, 4, 8, ... while k <= nearL; the object's number or 0.
template <int N>
int BandedHit(ScaleT& S, const TCurveList<N>& L, Extended px, Extended py, Extended& rx,
              Extended& ry, Extended nearL) {
    rx = S.x.VtoWE(px);
    ry = S.y.VtoWE(py);
    if (nearL <= 0) nearL = PickDistance;
    const std::span<const TEquationFunction> list(L.curves.data(),
                                                  static_cast<std::size_t>(L.count));
    if (list.empty()) return 0;
    // With nearL 10, k runs 2, 4, 8, so a curve within 2 pixels wins over one that is only within
    // 8, whatever their order in the list.
    for (Extended k = 2; k <= nearL; k *= 2) {
        const int id = OnfxNo(S, list, px, py, rx, ry, k);
        // id is a 1-based index into the packed list; with only y3 and y7 visible, id 2 maps to 7.
        if (id != 0) return L.numbers[static_cast<std::size_t>(id) - 1];
    }
    return 0;
}

} // namespace

int OnYfxNo(ScaleT& S, Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL) {
    TCurveList<MaxYfx> L;
    for (int i = 1; i <= MaxYfx; ++i) {
        const TEquationFunction& f = YfxFunctions[i];
        if (!f.visible) continue;
        // Trailing blank tokens are trimmed so that a function whose code is empty or all blanks
        // is left out.
        std::u16string t = f.equation.ExecType;
        while (!t.empty() && t.back() == tk::Blank) t.pop_back();
        if (t.empty()) continue;
        TEquationFunction& E = L.curves[static_cast<std::size_t>(L.count)];
        E = f;
        // f(x) - y
        E.equation.ExecType = t + std::u16string{tk::y, tk::Minus};
        L.numbers[static_cast<std::size_t>(L.count++)] = i;
    }
    return BandedHit(S, L, px, py, rx, ry, nearL);
}

int OnCfnNo(ScaleT& S, Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL) {
    TCurveList<MaxCfn> L;
    for (int i = 1; i <= MaxCfn; ++i) {
        const TEquationFunction& c = CfnFunctions[i];
        if (!c.visible) continue;
        // A relation that CurveOfRelation cannot turn into a curve is left out, and the next one
        // reuses the slot at count.
        if (!CurveOfRelation(c, c.equationP, L.curves[static_cast<std::size_t>(L.count)]))
            continue;
        L.numbers[static_cast<std::size_t>(L.count++)] = i;
    }
    return BandedHit(S, L, px, py, rx, ry, nearL);
}
