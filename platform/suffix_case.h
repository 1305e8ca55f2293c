// Files named by a system that does not tell letter cases apart arrive with their extension in
// any case (CIRCLE.TVK for circle.tvk): the file a name stands for is found whatever the case of
// its extension.
#pragma once

#include <QString>
#include <QStringList>

// Base + Suffix when that file exists; else the file beside it whose name is Base's file name
// followed by Suffix in other letters' cases (the first by name); else Base + Suffix.
QString ExistingSuffixCase(const QString& Base, const QString& Suffix);

// The files beside Base, a link counted as itself, named exactly Base's file name followed by
// Suffix in any letters' case (that one included), by name.
QStringList SuffixCaseNeighbours(const QString& Base, const QString& Suffix);

// Suffix with each letter in the case of the letter at its place in Model: ".tvq" like ".TVK"
// is ".TVQ", like ".Tvk" is ".Tvq".
QString SuffixInCaseOf(const QString& Suffix, const QString& Model);
