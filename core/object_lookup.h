// Lookups over the slot letters, the relations' locus points and vertex lists.
#pragma once

#include "core/segment_records.h"

#include <QChar>
#include <QString>

#include <cstdint>

// PointLetters[i] for 1..22, 'x' for the x axis (250), 'y' for the y axis (251), a blank otherwise.
QChar PointLetter(int i);
// The defined point slot named by Name's upper-cased first character (the last match wins);
// 250 for X, 251 for Y; 0 when nothing matches or Name is empty.
int DefinedPointIndex(const QString& Name);
// Index 1..24 of a one-character S among PointLetters, exact case; -1 when none.
int PointIndexOfLetter(const QString& S);
// Index 0..14 of a one-character S among ParamLetters; -1 for x and every other text.
int ParamIndexOfLetter(const QString& S);
// For a point letter of slots 1..22, the relation 1..9 tied to it (the last match); -1 otherwise.
int CfnIndexOfLocusChar(const QString& S);
// 1..8 for the names of UserFunctionNames, 0 otherwise.
int UserFunctionIndex(const QString& Name);
// How many of the entries 1..22 of V equal P; 0 when P is 0.
int CountVertexOf(std::uint8_t P, const Tvertex& V);
// The number of non-zero entries among 1..22.
int VertexCount(const Tvertex& V);
