/*
 * Resolves what compiled token strings refer to: user functions by token, the relation tied to a
 * point, and the constant point and part of a two-argument P. Constants are read from the
 * function's constant list by slot code, and a value counts only when it is effective and rounds
 * to a 32-bit integer.
 */
#include "engine/formula_refs.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "engine/token_codes.h"

int UserFunctionOfToken(char16_t t) {
    // The integral tokens F1..H lie 8 codes above their function tokens, so subtracting 8 maps
    // each to the function whose number it shares.
    if (t >= tk::F1 && t <= tk::H) t = static_cast<char16_t>(t - 8);
    if (t == tk::f) return 1;
    if (t == tk::g) return 2;
    if (t == tk::h) return 3;
    if (t >= tk::f1 && t <= tk::f5) return t - tk::f1 + 4;
    return 0;
}

int TiedRelation(int i) {
    if (i < 1 || i > MaxPoints) return -1;
    // Returns whatever the locus lookup returns for the point's letter, including -1.
    return CfnIndexOfLocusChar(QString(PointLetters[i]));
}

namespace {

bool IsSlot(char16_t t) {
    return t >= tk::SlotCode(tk::FirstSlot) && t <= tk::SlotCode(tk::LastSlot);
}

bool SlotInt(const TTarvikfunction& G, char16_t t, int& out) {
    const TValue& v = G.constvalueList[tk::SlotOfCode(t)];
    std::int32_t i;
    if (!v.effective || !RoundToInt32(v.value, i)) return false;
    out = i;
    return true;
}

} // namespace

TPointRefKind LiteralPointRef(const TTarvikfunction& G, std::u16string_view Exec, std::size_t k,
                              TPointRef& Ref) {
    // The point number and part are the two tokens just before k. If either is not a slot code,
    // the value is calculated at run time.
    if (k < 2 || !IsSlot(Exec[k - 1]) || !IsSlot(Exec[k - 2])) return TPointRefKind::Computed;
    int point = 0, part = 0;
    // Ref is left unchanged unless the result is Literal. For example, P(3,1) gives Point 3 and
    // Part 1, and P(0,1) gives NotAPoint.
    if (!SlotInt(G, Exec[k - 2], point) || !SlotInt(G, Exec[k - 1], part))
        return TPointRefKind::NotAPoint;
    if (point < 1 || point > MaxPoints) return TPointRefKind::NotAPoint;
    Ref.Point = point;
    Ref.Part = part;
    return TPointRefKind::Literal;
}
