// Reading the references of a compiled token string: user functions by token, relations tied to
// points, and the point and part of a two-argument P.
#pragma once

#include "core/formula_records.h"

#include <string_view>

// 1..8 for f, g, h, f1..f5 and their integral tokens F, G, H, F1..F5; 0 otherwise.
int UserFunctionOfToken(char16_t t);
// The relation 1..9 tied to point i (its LocusPointchar), or -1.
int TiedRelation(int i);

enum class TPointRefKind { Literal, Computed, NotAPoint };
struct TPointRef {
    int Point = 0;
    int Part = 0;
};
// For the two-argument P at position k of Exec (a token string of G): Literal when point number
// and part are constants and the number is a point 1..22; NotAPoint when the constant number is
// no point (P(0,1)); Computed when the number (or the part, which hides where the number ends)
// is calculated.
TPointRefKind LiteralPointRef(const TTarvikfunction& G, std::u16string_view Exec, std::size_t k,
                              TPointRef& Ref);
