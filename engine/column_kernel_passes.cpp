#include "engine/column_kernel_passes.h"

#include "engine/column_continuity.h"
#include "engine/column_kernels.h"
#include "engine/column_ops.h"
#include "engine/token_codes.h"

namespace {

using namespace column_kernels;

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

template <typename T>
void FusedWith(char16_t u, const ColumnSpan& cols, const TAValue& P, const TAValue& A,
               const TAValue& B, TAValue& R, bool Cleaned) {
    switch (u) {
    case tk::Plus: ApplyTernaryColumns(cols, Fused<T, Add>{Cleaned}, P, A, B, R); return;
    case tk::Minus: ApplyTernaryColumns(cols, Fused<T, Sub>{Cleaned}, P, A, B, R); return;
    default: ApplyTernaryColumns(cols, Fused<T, Mul>{Cleaned}, P, A, B, R); return;
    }
}

template <typename T, typename U>
void ChainedWith(char16_t v, const ColumnSpan& cols, const TAValue& P, const TAValue& A,
                 const TAValue& B, const TAValue& C, TAValue& R, bool Cleaned) {
    switch (v) {
    case tk::Plus: ApplyQuaternaryColumns(cols, Chained<T, U, Add>{Cleaned}, P, A, B, C, R); return;
    case tk::Minus:
        ApplyQuaternaryColumns(cols, Chained<T, U, Sub>{Cleaned}, P, A, B, C, R);
        return;
    case tk::Dot: ApplyQuaternaryColumns(cols, Chained<T, U, Mul>{Cleaned}, P, A, B, C, R); return;
    default: ApplyQuaternaryColumns(cols, Chained<T, U, Div>{Cleaned}, P, A, B, C, R); return;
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

} // namespace

bool IsKernelToken(char16_t Token) {
    return Token == tk::Plus || Token == tk::Minus || Token == tk::Dot || Token == tk::Slash ||
           Token == tk::Caret;
}

bool TakesFusedOperand(char16_t Token) {
    return Token == tk::Plus || Token == tk::Minus || Token == tk::Dot;
}

void KernelColumns(char16_t t, const ColumnSpan& cols, const TAValue& A, const TAValue& B,
                   TAValue& R, bool Cleaned) {
    switch (t) {
    case tk::Plus: ApplyBinaryColumns(cols, Then<Add>{Cleaned}, A, B, R); return;
    case tk::Minus: ApplyBinaryColumns(cols, Then<Sub>{Cleaned}, A, B, R); return;
    case tk::Dot: ApplyBinaryColumns(cols, Then<Mul>{Cleaned}, A, B, R); return;
    case tk::Slash: ApplyDivisionColumns(cols, Then<Div>{Cleaned}, A, B, R); return;
    default: ApplyBinaryColumns(cols, Then<Power>{Cleaned}, A, B, R); return;
    }
}

void FusedKernelColumns(char16_t t, char16_t u, const ColumnSpan& cols, const TAValue& P,
                        const TAValue& A, const TAValue& B, TAValue& R, bool Cleaned) {
    switch (t) {
    case tk::Plus: FusedWith<Add>(u, cols, P, A, B, R, Cleaned); return;
    case tk::Minus: FusedWith<Sub>(u, cols, P, A, B, R, Cleaned); return;
    case tk::Dot: FusedWith<Mul>(u, cols, P, A, B, R, Cleaned); return;
    case tk::Slash: FusedWith<Div>(u, cols, P, A, B, R, Cleaned); return;
    default: FusedWith<Power>(u, cols, P, A, B, R, Cleaned); return;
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
    else
        ChainedAfter<Power>(u, v, cols, P, A, B, C, R, Cleaned);
}
