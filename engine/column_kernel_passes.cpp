#include "engine/column_kernel_passes.h"

#include "core/value_modes.h"
#include "engine/column_continuity.h"
#include "engine/column_kernels.h"
#include "engine/column_ops.h"
#include "engine/token_codes.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace column_kernels;

// A defined real that is 0 or between 2^-900 and 2^901 in size (well inside the range), told from
// its bytes: loading each 80-bit value onto the floating-point stack would cost more than the
// rest of the test.
bool IsPlainRealInRange(const TValue& v) {
    if (v.dimension != 1 || !v.effective) return false;
    std::uint64_t mantissa;
    std::uint16_t signExponent;
    std::memcpy(&mantissa, &v.value, sizeof mantissa);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&v.value) + 8,
                sizeof signExponent);
    const int exponent = signExponent & 0x7FFF;
    constexpr int bias = 16383;
    return (exponent >= bias - 900 && exponent <= bias + 900) || (exponent == 0 && mantissa == 0);
}

// A division pass that marks the divisor's sign changes as it goes, each column's operands read
// before its result is written (R may be A or B); a constant dividend is read from its copy.
template <typename Proc>
[[gnu::flatten]] void ApplyDivisionColumns(const ColumnSpan& cols, Proc proc, const TAValue& A,
                                           const TAValue& B, TAValue& R) {
    // A constant divisor never changes sign.
    if (B.constance) {
        ApplyBinaryColumns(cols, proc, A, B, R);
        return;
    }
    const TValue a0 = A.D[cols.lo];
    const ColumnReader a(cols, A);
    const ColumnReader b(cols, B);
    TValue* r = ColumnWriter(cols, R);
    DivisorSignWatch watch;
    const int n = cols.hi - cols.lo;
    for (int i = 0; i <= n; ++i) {
        watch.Step(cols.lo + i, A.constance ? a0 : a[i], b[i]);
        proc(A.constance ? a0 : a[i], b[i], r[i]);
    }
    R.constance = false;
}

// An exponent that is the real 2 in every column while ComplexMode is off: its pass squares
// without reading the exponent per column, an 80-bit load and a comparison each.
bool SquaresEveryColumn(const ColumnSpan& cols, const TAValue& B) {
    const TValue& e = B.D[cols.lo];
    return B.constance && !ComplexMode && e.dimension == 1 && e.effective && e.value == 2;
}

// t(A, B) for K the kernel of t, with a constant A read as a double where it can be.
template <typename K>
void ThenColumns(const ColumnSpan& cols, const TAValue& A, const TAValue& B, TAValue& R,
                 bool Cleaned) {
    const TValue& a = A.D[cols.lo];
    double held;
    if (A.constance && K::Left(a) && ExactDouble(a.value, held))
        ApplyUnaryColumns(cols, ConstantLeft<K>{Cleaned, held, a}, B, R);
    else
        ApplyBinaryColumns(cols, Then<K>{Cleaned}, A, B, R);
}

// u(P, t(A, B)) for T the kernel of t and U that of u, with a constant P read as a double where
// it can be.
template <typename T, typename U>
void FusedColumns(const ColumnSpan& cols, const TAValue& P, const TAValue& A, const TAValue& B,
                  TAValue& R, bool Cleaned) {
    const TValue& p = P.D[cols.lo];
    double held;
    if (P.constance && U::Left(p) && ExactDouble(p.value, held))
        ApplyBinaryColumns(cols, AfterConstant<T, U>{Cleaned, held, p}, A, B, R);
    else
        ApplyTernaryColumns(cols, Fused<T, U>{Cleaned}, P, A, B, R);
}

template <typename T>
void FusedWith(char16_t u, const ColumnSpan& cols, const TAValue& P, const TAValue& A,
               const TAValue& B, TAValue& R, bool Cleaned) {
    switch (u) {
    case tk::Plus: FusedColumns<T, Add>(cols, P, A, B, R, Cleaned); return;
    case tk::Minus: FusedColumns<T, Sub>(cols, P, A, B, R, Cleaned); return;
    default: FusedColumns<T, Mul>(cols, P, A, B, R, Cleaned); return;
    }
}

// V(U(P, T(A, B)), C) for a varying P and constant A, B and C whose T(A, B) is a plain real well
// inside the range, as the terms of a relation's condition x^2 + y^2 - 4 along a row have them:
// T's result is found once instead of per column. Otherwise the plain quaternary pass.
template <typename T, typename U, typename V>
[[gnu::flatten]] void ChainedColumns(const ColumnSpan& cols, const TAValue& P, const TAValue& A,
                                     const TAValue& B, const TAValue& C, TAValue& R,
                                     bool Cleaned) {
    const Chained<T, U, V> proc{Cleaned};
    // Copies whose address the loop keeps to itself, so that nothing it stores can change them.
    const TValue a = A.D[cols.lo], b = B.D[cols.lo], c = C.D[cols.lo];
    Extended v;
    const TValue* from;
    if (P.constance || !A.constance || !B.constance || !C.constance || !T::Real(a, b, v, from) ||
        !WellInRange(v)) {
        ApplyQuaternaryColumns(cols, proc, P, A, B, C, R);
        return;
    }
    static_cast<void>(P.D[cols.hi]);
    const TValue* p = &P.D[cols.lo];
    TValue* r = ColumnWriter(cols, R);
    const int n = cols.hi - cols.lo;
    for (int i = 0; i <= n; ++i) proc.WithHeld(p[i], a, b, v, from, c, r[i]);
    R.constance = false;
}

template <typename T, typename U>
void ChainedWith(char16_t v, const ColumnSpan& cols, const TAValue& P, const TAValue& A,
                 const TAValue& B, const TAValue& C, TAValue& R, bool Cleaned) {
    switch (v) {
    case tk::Plus: ChainedColumns<T, U, Add>(cols, P, A, B, C, R, Cleaned); return;
    case tk::Minus: ChainedColumns<T, U, Sub>(cols, P, A, B, C, R, Cleaned); return;
    case tk::Dot: ChainedColumns<T, U, Mul>(cols, P, A, B, C, R, Cleaned); return;
    default: ChainedColumns<T, U, Div>(cols, P, A, B, C, R, Cleaned); return;
    }
}

template <typename T>
void ChainedAfter(char16_t u, char16_t v, const ColumnSpan& cols, const TAValue& P,
                  const TAValue& A, const TAValue& B, const TAValue& C, TAValue& R, bool Cleaned) {
    switch (u) {
    case tk::Plus: ChainedWith<T, Add>(v, cols, P, A, B, C, R, Cleaned); return;
    case tk::Minus: ChainedWith<T, Sub>(v, cols, P, A, B, C, R, Cleaned); return;
    default: ChainedWith<T, Mul>(v, cols, P, A, B, C, R, Cleaned); return;
    }
}

template <typename F, typename T>
void JoinedWith(OneArgRoutine routine, char16_t u, const ColumnSpan& cols, const TAValue& Q,
                const TAValue& A, const TAValue& B, TAValue& R, bool Cleaned) {
    switch (u) {
    case tk::Plus:
        ApplyTernaryColumns(cols, AfterOne<F, T, Add>{routine, Cleaned}, Q, A, B, R);
        return;
    case tk::Minus:
        ApplyTernaryColumns(cols, AfterOne<F, T, Sub>{routine, Cleaned}, Q, A, B, R);
        return;
    default: ApplyTernaryColumns(cols, AfterOne<F, T, Mul>{routine, Cleaned}, Q, A, B, R); return;
    }
}

template <typename F>
void JoinedAfter(OneArgRoutine routine, char16_t t, char16_t u, const ColumnSpan& cols,
                 const TAValue& Q, const TAValue& A, const TAValue& B, TAValue& R, bool Cleaned) {
    if (t == tk::Dot)
        JoinedWith<F, Mul>(routine, u, cols, Q, A, B, R, Cleaned);
    else
        JoinedWith<F, Square>(routine, u, cols, Q, A, B, R, Cleaned);
}

// Apply.template operator()<U>() for U the kernel of u, one of + - ·.
template <typename Fn>
void WithOperation(char16_t u, Fn&& Apply) {
    switch (u) {
    case tk::Plus: Apply.template operator()<Add>(); return;
    case tk::Minus: Apply.template operator()<Sub>(); return;
    default: Apply.template operator()<Mul>(); return;
    }
}

template <typename F>
void FunctionThen(OneArgRoutine routine, char16_t u, const ColumnSpan& cols, const TAValue& Q,
                  const TAValue& C, TAValue& R, bool Cleaned) {
    WithOperation(u, [&]<typename U>() {
        ApplyBinaryColumns(cols, OneThen<F, U>{routine, Cleaned}, Q, C, R);
    });
}

// proc(a, b, c, r) of a ThenOneThen kernel for b and c the same defined reals in every column,
// as a relation's condition sin(x*y) - 0.2 along a row has them: their tests and loads leave
// the loop. R may be A.
template <typename Proc>
[[gnu::flatten]] void ApplyWithRealConstants(const ColumnSpan& cols, Proc proc, const TAValue& A,
                                             const TValue& B, const TValue& C, TAValue& R) {
    static_cast<void>(A.D[cols.hi]);
    const TValue* a = &A.D[cols.lo];
    TValue* r = ColumnWriter(cols, R);
    // Copies whose address the loop keeps to itself, so that nothing it stores can change them.
    const TValue b = B, c = C;
    const Extended bv = b.value, cv = c.value;
    const int n = cols.hi - cols.lo;
    for (int i = 0; i <= n; ++i) proc.WithReals(a[i], b, bv, c, cv, r[i]);
    R.constance = false;
}

template <typename T, typename F>
void OperationFunctionThen(OneArgRoutine routine, char16_t u, const ColumnSpan& cols,
                           const TAValue& A, const TAValue& B, const TAValue& C, TAValue& R,
                           bool Cleaned) {
    WithOperation(u, [&]<typename U>() {
        const ThenOneThen<T, F, U> proc{routine, Cleaned};
        const TValue& b = B.D[cols.lo];
        const TValue& c = C.D[cols.lo];
        if (!A.constance && B.constance && C.constance && valuelib::DefinedReal(b) &&
            valuelib::DefinedReal(c))
            ApplyWithRealConstants(cols, proc, A, b, c, R);
        else
            ApplyTernaryColumns(cols, proc, A, B, C, R);
    });
}

template <typename T>
void OperationThen(char16_t f, OneArgRoutine routine, char16_t u, const ColumnSpan& cols,
                   const TAValue& A, const TAValue& B, const TAValue& C, TAValue& R,
                   bool Cleaned) {
    using namespace valuelib;
    switch (f) {
    case tk::Sqrt:
        OperationFunctionThen<T, SqrtPaths>(routine, u, cols, A, B, C, R, Cleaned);
        return;
    case tk::sin: OperationFunctionThen<T, SinPaths>(routine, u, cols, A, B, C, R, Cleaned); return;
    case tk::cos: OperationFunctionThen<T, CosPaths>(routine, u, cols, A, B, C, R, Cleaned); return;
    default: OperationFunctionThen<T, ExpPaths>(routine, u, cols, A, B, C, R, Cleaned); return;
    }
}

} // namespace

bool IsKernelToken(char16_t Token) {
    return Token == tk::Plus || Token == tk::Minus || Token == tk::Dot || Token == tk::Slash ||
           Token == tk::Caret;
}

bool TakesFusedOperand(char16_t Token) {
    return Token == tk::Plus || Token == tk::Minus || Token == tk::Dot;
}

void CleanedMinusZeroColumns(const ColumnSpan& cols, const TValue& Zero, TAValue& R) {
    TValue* r = ColumnWriter(cols, R);
    const int n = cols.hi - cols.lo;
    for (int i = 0; i <= n; ++i)
        if (!IsPlainRealInRange(r[i])) Then<Sub>{true}(r[i], Zero, r[i]);
}

void KernelColumns(char16_t t, const ColumnSpan& cols, const TAValue& A, const TAValue& B,
                   TAValue& R, bool Cleaned) {
    switch (t) {
    case tk::Plus: ThenColumns<Add>(cols, A, B, R, Cleaned); return;
    case tk::Minus: ThenColumns<Sub>(cols, A, B, R, Cleaned); return;
    case tk::Dot: ThenColumns<Mul>(cols, A, B, R, Cleaned); return;
    case tk::Slash: ApplyDivisionColumns(cols, Then<Div>{Cleaned}, A, B, R); return;
    default:
        if (SquaresEveryColumn(cols, B))
            ApplyBinaryColumns(cols, Then<Square>{Cleaned}, A, B, R);
        else
            ApplyBinaryColumns(cols, Then<Power>{Cleaned}, A, B, R);
        return;
    }
}

void FusedKernelColumns(char16_t t, char16_t u, const ColumnSpan& cols, const TAValue& P,
                        const TAValue& A, const TAValue& B, TAValue& R, bool Cleaned) {
    switch (t) {
    case tk::Plus: FusedWith<Add>(u, cols, P, A, B, R, Cleaned); return;
    case tk::Minus: FusedWith<Sub>(u, cols, P, A, B, R, Cleaned); return;
    case tk::Dot: FusedWith<Mul>(u, cols, P, A, B, R, Cleaned); return;
    case tk::Slash: FusedWith<Div>(u, cols, P, A, B, R, Cleaned); return;
    default:
        if (SquaresEveryColumn(cols, B))
            FusedWith<Square>(u, cols, P, A, B, R, Cleaned);
        else
            FusedWith<Power>(u, cols, P, A, B, R, Cleaned);
        return;
    }
}

bool StartsChain(char16_t Token) {
    return Token == tk::Dot || Token == tk::Caret;
}

bool TakesChainedOperand(char16_t Token) {
    return TakesFusedOperand(Token) || Token == tk::Slash;
}

void ChainedKernelColumns(char16_t t, char16_t u, char16_t v, const ColumnSpan& cols,
                          const TAValue& P, const TAValue& A, const TAValue& B, const TAValue& C,
                          TAValue& R, bool Cleaned) {
    if (t == tk::Dot)
        ChainedAfter<Mul>(u, v, cols, P, A, B, C, R, Cleaned);
    else if (SquaresEveryColumn(cols, B))
        ChainedAfter<Square>(u, v, cols, P, A, B, C, R, Cleaned);
    else
        ChainedAfter<Power>(u, v, cols, P, A, B, C, R, Cleaned);
}

bool JoinsFusedPass(char16_t Function) {
    return Function == tk::Sqrt || Function == tk::sin || Function == tk::cos ||
           Function == tk::exp;
}

bool TakesJoinedFunction(char16_t Token) {
    return Token == tk::Dot || Token == tk::Caret;
}

void JoinedKernelColumns(char16_t f, OneArgRoutine Routine, char16_t t, char16_t u,
                         const ColumnSpan& cols, const TAValue& Q, const TAValue& A,
                         const TAValue& B, TAValue& R, bool Cleaned) {
    using namespace valuelib;
    switch (f) {
    case tk::Sqrt: JoinedAfter<SqrtPaths>(Routine, t, u, cols, Q, A, B, R, Cleaned); return;
    case tk::sin: JoinedAfter<SinPaths>(Routine, t, u, cols, Q, A, B, R, Cleaned); return;
    case tk::cos: JoinedAfter<CosPaths>(Routine, t, u, cols, Q, A, B, R, Cleaned); return;
    default: JoinedAfter<ExpPaths>(Routine, t, u, cols, Q, A, B, R, Cleaned); return;
    }
}

void FunctionThenColumns(char16_t f, OneArgRoutine Routine, char16_t u, const ColumnSpan& cols,
                         const TAValue& Q, const TAValue& C, TAValue& R, bool Cleaned) {
    using namespace valuelib;
    switch (f) {
    case tk::Sqrt: FunctionThen<SqrtPaths>(Routine, u, cols, Q, C, R, Cleaned); return;
    case tk::sin: FunctionThen<SinPaths>(Routine, u, cols, Q, C, R, Cleaned); return;
    case tk::cos: FunctionThen<CosPaths>(Routine, u, cols, Q, C, R, Cleaned); return;
    default: FunctionThen<ExpPaths>(Routine, u, cols, Q, C, R, Cleaned); return;
    }
}

void OperationFunctionThenColumns(char16_t t, char16_t f, OneArgRoutine Routine, char16_t u,
                                  const ColumnSpan& cols, const TAValue& A, const TAValue& B,
                                  const TAValue& C, TAValue& R, bool Cleaned) {
    WithOperation(
        t, [&]<typename T>() { OperationThen<T>(f, Routine, u, cols, A, B, C, R, Cleaned); });
}
