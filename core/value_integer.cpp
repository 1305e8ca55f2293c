/*
 * Computes the integer functions of the formula language on real TValue operands. Operands pass
 * the kind and range checks of IntegerArgs or ChooseArgs and are rounded to 64-bit integers. The
 * arithmetic runs in integers or Extended, and each result goes back as a real. Every routine
 * first sets r to an undefined number, so a rejected operand leaves it that way. Factorials come
 * from a table filled on first use.
 */
#include "core/value_common.h"
#include "core/value_functions.h"
#include "core/value_random.h"
#include "core/x87_math.h"

#include <array>
#include <cstdint>

using namespace valuelib;

namespace {

// Both operands defined reals of magnitude below 2147483647, rounded to integers.
bool IntegerArgs(TValue a, TValue b, std::int64_t& A, std::int64_t& B) {
    if (NotRealArgs(a, b)) return false;
    if (!(std::fabs(a.value) < IntLimit) || !(std::fabs(b.value) < IntLimit)) return false;
    A = IntegralToInt64(RoundX87(a.value));
    B = IntegralToInt64(RoundX87(b.value));
    return true;
}

// Operands of nCr and nPr: defined reals up to 2147483647, rounded, 0 <= K <= N.
bool ChooseArgs(TValue n, TValue k, std::int64_t& N, std::int64_t& K) {
    if (NotRealArgs(n, k)) return false;
    if (!(n.value <= IntLimit) || !(k.value <= IntLimit)) return false;
    if (!(n.value > -IntLimit) || !(k.value > -IntLimit)) return false;
    N = IntegralToInt64(RoundX87(n.value));
    K = IntegralToInt64(RoundX87(k.value));
    // K outside 0..N, as in nCr(3, 5) or a negative K, gives an undefined result.
    return K >= 0 && K <= N;
}

// n! for every n whose product stays below the value range, built by the same sequence of
// multiplications as the loop 1*2*...*n.
constexpr int FactorialTableSize = 949;

const std::array<Extended, FactorialTableSize>& FactorialTable() {
    // This is a function-local static, so the table is filled once, on the first factorial asked
    // for; entry i holds i!.
    static const auto table = [] {
        std::array<Extended, FactorialTableSize> t{};
        Extended p = 1;
        t[0] = 1;
        for (int i = 1; i < FactorialTableSize; ++i) t[i] = p = p * i;
        return t;
    }();
    return table;
}

} // namespace

Extended FloorEps(Extended x) {
    // The 1E-9 allowance lets a value a hair below an integer count as that integer, so
    // 2.9999999999 gives 3. Truncation moves negatives towards zero, so a negative non-integer
    // steps down one: -0.5 becomes -0.499999999, truncates to 0 and gives -1.
    const Extended y = x + 1E-9L;
    const Extended i = TruncX87(y);
    return (y >= 0 || y == i) ? i : i - 1;
}

Extended RoundHalfAway(Extended x) {
    return x >= 0 ? Int(x + 0.5L) : Int(x - 0.5L);
}

std::int32_t GcdInt(std::int32_t a, std::int32_t b) {
    // Magnitudes are taken in 64 bits, where the negation of INT32_MIN fits. b must not be zero,
    // since x % y divides by it; the callers exclude zero. For 12 and 18 the pair goes to 18, 12,
    // then to 12, 6, and 12 % 6 = 0 gives 6.
    std::int64_t x = a < 0 ? -std::int64_t(a) : a;
    std::int64_t y = b < 0 ? -std::int64_t(b) : b;
    while (x % y != 0) {
        const std::int64_t t = x % y;
        x = y;
        y = t;
    }
    return static_cast<std::int32_t>(y);
}

void ValueInt(TValue a, TValue& r) {
    r = EmptyValue(1);
    if (RealArg(a)) SetReal(r, FloorEps(a.value));
}

void ValueFrc(TValue a, TValue& r) {
    r = EmptyValue(1);
    if (!RealArg(a)) return;
    TValue i;
    ValueInt(a, i);
    // The fractional part is a minus its floor, so frc(-0.25) is -0.25 - (-1) = 0.75.
    ValueSub(a, i, r);
}

void ValueRound(TValue a, TValue& r) {
    r = EmptyValue(1);
    if (RealArg(a)) SetReal(r, RoundHalfAway(a.value));
}

void ValueRnd(TValue a, TValue& r) {
    r = EmptyValue(1);
    if (!RealArg(a) || !(a.value >= 0.5L && a.value < IntLimit)) return;
    const auto n = IntegralToInt64(RoundX87(a.value));
    if (n == 0) {
        // Round(0.5) is 0: an empty range, whose only sensible draw is 0.
        r = RealValue(0);
    } else if (n == 1) {
        // A rounded argument of 1 draws a real in [0, 1), and a draw that reaches 1 is mapped back
        // to 0 so the range stays half-open.
        r = RealValue(std::uniform_real_distribution<Extended>(0, 1)(RandomGenerator()));
        if (r.value >= 1) r.value = 0;
    } else {
        // From 2 on, the draw is an integer from 0 to n - 1, so rnd(6) gives one of 0 to 5.
        r = RealValue(static_cast<Extended>(
            std::uniform_int_distribution<std::int64_t>(0, n - 1)(RandomGenerator())));
    }
}

void ValueMod(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    std::int64_t A, B;
    if (!IntegerArgs(a, b, A, B) || B == 0) return;
    std::int64_t m = A % B;
    // The remainder takes the sign of B. For -7 mod 3, A % B is -1 and the signs differ, giving 2;
    // 7 mod -3 gives 1 - 3 = -2.
    if (m != 0 && ((m < 0) != (B < 0))) m += B;
    r = RealValue(static_cast<Extended>(m));
}

void ValueGcd(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    std::int64_t A, B;
    if (!IntegerArgs(a, b, A, B) || A == 0 || B == 0) return;
    r = RealValue(GcdInt(static_cast<std::int32_t>(A), static_cast<std::int32_t>(B)));
}

void ValueLcm(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    std::int64_t A, B;
    if (!IntegerArgs(a, b, A, B) || A == 0 || B == 0) return;
    // Dividing before multiplying keeps the product smaller. lcm(4, 6) is (4 / 2) * 6 = 12, and
    // the result carries the sign of A times B.
    const std::int64_t g = GcdInt(static_cast<std::int32_t>(A), static_cast<std::int32_t>(B));
    // Formed in 64 bits; a multiple beyond the 32-bit range is undefined.
    const std::int64_t l = (A / g) * B;
    if (l < INT32_MIN || l > INT32_MAX) return;
    r = RealValue(static_cast<Extended>(l));
}

void ValueNCr(TValue n, TValue k, TValue& r) {
    r = EmptyValue(1);
    std::int64_t N, K;
    if (!ChooseArgs(n, k, N, K)) return;
    // C(N, K) = C(N, N - K), so the loop runs at most N/2 steps. After each step s equals C(N, i):
    // for 5C2 it goes 5, then 5 * 4 / 2 = 10.
    K = std::min(K, N - K);
    Extended s = 1, m = static_cast<Extended>(N);
    for (std::int64_t i = 1; i <= K; ++i) {
        s = s * m / static_cast<Extended>(i);
        m -= 1;
        if (!(s < ValueRangeHigh)) return;
    }
    // Adding 0.1 guards against a quotient that rounding left just under the true integer.
    r = RealValue(Int(s + 0.1L));
}

void ValueNPr(TValue n, TValue k, TValue& r) {
    r = EmptyValue(1);
    std::int64_t N, K;
    if (!ChooseArgs(n, k, N, K)) return;
    Extended s = 1, m = static_cast<Extended>(N);
    for (std::int64_t i = 1; i <= K; ++i) {
        // s builds N(N - 1)...(N - K + 1); reaching ValueRangeHigh at any step makes the result
        // undefined.
        s = s * m;
        m -= 1;
        if (!(s < ValueRangeHigh)) return;
    }
    r = RealValue(Int(s + 0.1L));
}

void ValueFactorial(TValue a, TValue& r) {
    r = EmptyValue(1);
    if (!RealArg(a) || !(a.value >= 0 && a.value <= 1750)) return;
    // A non-integer argument rounds to the nearest integer, so 4.4 gives 4! = 24.
    const auto n = IntegralToInt64(RoundX87(a.value));
    // From 949 on the product is beyond the value range.
    if (n < FactorialTableSize) SetReal(r, FactorialTable()[n]);
}
