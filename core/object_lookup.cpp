/*
 * Resolves names and letters to slot indices by linear scans of the letter tables and the point,
 * relation and user-function tables. It also counts entries of vertex lists.
 */
#include "core/object_lookup.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"

QChar PointLetter(int i) {
    if (i >= 1 && i <= MaxPoints) return PointLetters[i];
    if (i == XAxisVertex) return u'x';
    if (i == YAxisVertex) return u'y';
    return u' ';
}

int DefinedPointIndex(const QString& Name) {
    if (Name.isEmpty()) return 0;
    const QChar c = Name.at(0).toUpper();
    int found = 0;
    for (int i = 1; i <= MaxPoints; ++i)
        if (PointLetters[i] == c && PntFunctions[i].kind != pkEmpty) found = i;
    // X and Y are tested after the loop, so they override any point slot with the same letter.
    if (c == u'X') found = XAxisVertex;
    if (c == u'Y') found = YAxisVertex;
    return found;
}

int PointIndexOfLetter(const QString& S) {
    if (S.size() != 1) return -1;
    // Unlike DefinedPointIndex, this compares case-sensitively and scans the table's whole range,
    // so it can return indices beyond MaxPoints.
    for (int i = PointLetters.Low(); i <= PointLetters.High(); ++i)
        if (PointLetters[i] == S.at(0)) return i;
    return -1;
}

int ParamIndexOfLetter(const QString& S) {
    if (S.size() != 1) return -1;
    for (int i = 0; i <= ParamLetters.High(); ++i)
        if (ParamLetters[i] == S.at(0)) return i;
    return -1;
}

int CfnIndexOfLocusChar(const QString& S) {
    const int p = PointIndexOfLetter(S);
    // The slot check only filters; the match compares S's raw character with each relation's
    // LocusPointchar, and the last match wins.
    if (p < 1 || p > MaxPoints) return -1;
    int found = -1;
    for (int i = 1; i <= MaxCfn; ++i)
        if (CfnFunctions[i].LocusPointchar == S.at(0)) found = i;
    return found;
}

int UserFunctionIndex(const QString& Name) {
    for (int i = 1; i <= MaxUserFunctions; ++i)
        if (UserFunctionNames[i] == Name) return i;
    return 0;
}

int CountVertexOf(std::uint8_t P, const Tvertex& V) {
    // An entry of 0 marks no vertex, so it is never counted.
    if (P == 0) return 0;
    int n = 0;
    for (int i = 1; i <= 22; ++i)
        if (V[i] == P) ++n;
    return n;
}

int VertexCount(const Tvertex& V) {
    int n = 0;
    for (int i = 1; i <= 22; ++i)
        if (V[i] != 0) ++n;
    return n;
}
