/*
 * Builds the constant letter, name and step tables at static initialisation. Each literal is
 * copied into a bounded array indexed from the table's low bound.
 */
#include "core/letter_tables.h"

namespace {

template <int Lo, int Hi> BoundedArray<QChar, Lo, Hi> LettersOf(const char16_t* s) {
    BoundedArray<QChar, Lo, Hi> r;
    // Character i - Lo goes to slot i, so ParamLetters[-1] is 'x'. The literal needs at least Hi -
    // Lo + 1 characters.
    for (int i = Lo; i <= Hi; ++i) r[i] = QChar(s[i - Lo]);
    return r;
}

BoundedArray<QString, 1, 8> FunctionNames() {
    BoundedArray<QString, 1, 8> r;
    const char* names[] = {"f", "g", "h", "f1", "f2", "f3", "f4", "f5"};
    for (int i = 1; i <= 8; ++i) r[i] = QString::fromLatin1(names[i - 1]);
    return r;
}

BoundedArray<Extended, 1, 22> Steps() {
    // A descending 1-2-5 sequence, written as long double literals.
    const Extended steps[] = {1000,   500,    200,    100,     50,      20,     10,    5,
                              2,      1,      0.5L,   0.2L,    0.1L,    0.05L,  0.02L, 0.01L,
                              0.005L, 0.002L, 0.001L, 0.0005L, 0.0002L, 0.0001L};
    BoundedArray<Extended, 1, 22> r;
    for (int i = 1; i <= 22; ++i) r[i] = steps[i - 1];
    return r;
}

} // namespace

const BoundedArray<QChar, 1, 24> PointLetters = LettersOf<1, 24>(u"PQRSTUVABCDEFGHIJKLMNOXY");
const BoundedArray<QChar, -1, 14> ParamLetters = LettersOf<-1, 14>(u"xyabcdmnpqstuv@k");
const BoundedArray<QString, 1, 8> UserFunctionNames = FunctionNames();
const BoundedArray<Extended, 1, 22> StepValues = Steps();
