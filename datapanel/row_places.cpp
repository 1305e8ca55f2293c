/*
 * Computes row placement without widgets. RowPlaces turns a list's slots into places on screen.
 * PntRowPlaces splits point slots between the points and curves panels and numbers the rows in
 * each. UsrRowCaption builds a user function's label from the tokens in its compiled text.
 */
#include "datapanel/row_places.h"

#include "core/letter_tables.h"
#include "engine/token_codes.h"

#include <algorithm>
#include <initializer_list>

TRowPlaces RowPlaces(const std::vector<TRowSlot>& rows) {
    TRowPlaces p;
    p.sorder.reserve(rows.size());
    // First pass: each row starts at its stored order, slots in use are counted, and the first
    // free slot is noted, 1-based.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        p.sorder.push_back(rows[i].order);
        if (rows[i].inUse)
            ++p.used;
        else if (p.firstFree == 0)
            p.firstFree = static_cast<int>(i) + 1;
    }
    p.shown = p.used;
    // Each hidden or unused slot that holds a place moves every row with a later order up by one.
    // E.g. orders 1, 2, 3 with the second row hidden give sorder 1, 2, 2, and shown drops from 3
    // to 2.
    for (const TRowSlot& gap : rows) {
        if ((gap.visible && gap.inUse) || gap.order <= 0) continue;
        if (gap.inUse) --p.shown;
        for (std::size_t j = 0; j < rows.size(); ++j)
            if (rows[j].order > gap.order) --p.sorder[j];
    }
    return p;
}

namespace {

// The last slot holds the origin, which is left out of the used count below.
constexpr int OriginSlot = MaxPoints;

bool IsPlainOrigin(const TPointFunction& p) {
    return p.kind == pkPoint && p.LabelPos == 0 && p.PColorNo == 0xFFFFFF;
}

TPntPanel PanelOf(int n, const TPointFunction& p, bool visible) {
    if (p.kind == pkEmpty || !visible || (n == OriginSlot && IsPlainOrigin(p)))
        return TPntPanel::None;
    if (p.kind == pkPolarCurve || p.kind == pkParametricCurve || p.kind == pkPointSequence)
        return TPntPanel::Curves;
    return TPntPanel::Points;
}

} // namespace

TPntRowPlaces PntRowPlaces(const BoundedArray<TPointFunction, 1, MaxPoints>& points,
                           const TRowListState<MaxPoints>& rows) {
    TPntRowPlaces r;
    r.panel.resize(MaxPoints);
    r.place.assign(MaxPoints, 0);
    std::vector<int> byOrder;
    for (int n = 1; n <= MaxPoints; ++n) {
        r.panel[static_cast<std::size_t>(n - 1)] = PanelOf(n, points[n], rows.DataVisible[n]);
        byOrder.push_back(n);
        if (n < OriginSlot && points[n].kind != pkEmpty) ++r.used;
    }
    // stable_sort keeps the lower slot first among equal orders, so ties are numbered by slot.
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [&](int a, int b) { return rows.order[a] < rows.order[b]; });
    for (int n : byOrder) {
        const auto i = static_cast<std::size_t>(n - 1);
        if (r.panel[i] == TPntPanel::Points) r.place[i] = ++r.points;
        if (r.panel[i] == TPntPanel::Curves) r.place[i] = ++r.curves;
    }
    // Adding stays possible while fewer than OriginSlot - 1 slots below the origin are in use.
    r.canAdd = r.used < OriginSlot - 1;
    return r;
}

QString UsrRowCaption(int n, const std::u16string& execType) {
    const auto has = [&](std::initializer_list<char16_t> tokens) {
        for (char16_t t : tokens)
            if (execType.find(t) != std::u16string::npos) return true;
        return false;
    };
    const char* args = "(x)=";
    // Checks from the most arguments down: w or Y gives four, z three, and y, X, r or Theta two;
    // anything else gives one.
    if (has({tk::w, tk::Y}))
        args = "(x,y,z,w)=";
    else if (has({tk::z}))
        args = "(x,y,z)=";
    else if (has({tk::y, tk::X, tk::r, tk::Theta}))
        args = "(x,y)=";
    return QStringLiteral(" ") + UserFunctionNames[n] + QLatin1String(args);
}
