// Cutting the note text into sticker blocks (MemoStr).
#pragma once

#include <QString>
#include <QStringList>

// Rebuilds MemoStr from the note lines: lines beginning with "#" (script) are left out, "//"
// lines count as empty, and two or more empty lines in a row separate stickers. At most ten
// blocks are formed; each block's first line becomes its identity (table), the identities of
// the previous parse move to btable, and the names its value markers show go to memofunction.
void ParseMemo(const QStringList& Lines);

// Whether a line holds nothing but blanks and control characters.
bool IsBlankLine(const QString& S);
