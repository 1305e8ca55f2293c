/*
 * Prepares function arguments for the value library: real-only checks that first fold nearly real
 * complex values to reals, a kind check against a formula-ordered list, and flattening of pairs
 * into reals or of reals into points. Argument lists arrive in reverse order of the formula, and
 * flattening keeps that order, so ArgsToPoints pairs each real with the one before it.
 */
#include "core/tvalue_arith.h"

bool NotRealArg(TValue& a) {
    // In ComplexMode a value such as 2 + 1E-18 i becomes the real 2 here, so it passes as a real
    // argument; a is changed for the caller too.
    ReduceNearReal(a);
    return a.dimension != 1 || !a.effective;
}

bool NotRealArgs(TValue& a, TValue& b) {
    ReduceNearReal(a);
    ReduceNearReal(b);
    return a.dimension != 1 || b.dimension != 1 || !a.effective || !b.effective;
}

bool ArgKindsMatch(std::span<const TValue> args, std::span<const int> kinds) {
    if (args.size() != kinds.size()) return false;
    const std::size_t n = args.size();
    for (std::size_t i = 0; i < n; ++i)
        if (args[n - 1 - i].dimension != kinds[i]) return false;
    return true;
}

bool ArgsToReals(std::span<const TValue> args, TarrayValue& reals) {
    reals.clear();
    for (const TValue& a : args) {
        bool ok;
        if (a.dimension == 2) {
            // Reversed order: y comes before x.
            if (a.effective)
                ok = reals.push_back(RealValue(a.Ivalue)) && reals.push_back(RealValue(a.value));
            else
                ok = reals.push_back(EmptyValue(1)) && reals.push_back(EmptyValue(1));
        } else {
            ok = reals.push_back(a);
        }
        if (!ok) {
            // On overflow the partial list is discarded, so a failed call always leaves an empty
            // list.
            reals.clear();
            return false;
        }
    }
    return true;
}

bool ArgsToPoints(std::span<const TValue> args, TarrayValue& pts) {
    pts.clear();
    TarrayValue reals;
    // An odd count of reals cannot form points; such a call also leaves pts empty.
    if (!ArgsToReals(args, reals) || reals.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < reals.size() / 2; ++i) {
        TValue p;
        // In the reversed list y precedes x: the formula arguments 1, 2 arrive as reals [2, 1] and
        // give PairValue(1, 2), the point (1, 2).
        PairValue(reals[2 * i + 1], reals[2 * i], p);
        pts.push_back(p);
    }
    return true;
}
