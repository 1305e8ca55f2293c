// Text routines of the project reader, the script interpreter and the dialogs. Positions are
// counted from 1, and 0 means absent, as the callers expect.
#pragma once

#include "core/numeric.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

// Replaces OldStr by NewStr in S, adding the change of length to LenDelta per replacement.
// Each search starts again at the front, so "  " → " " collapses any run of blanks; when
// NewStr contains OldStr one forward pass is made instead (the repeated search would never
// end). An empty OldStr, or OldStr equal to NewStr, changes nothing.
void ReplaceAllStr(const QString& OldStr, const QString& NewStr, QString& S, int& LenDelta);

// Position of Sub in S, compared in upper case; 0 when absent (and for an empty Sub).
int PosNoCase(const QString& Sub, const QString& S);
// The part of S before the first Delim; S itself when Delim does not occur.
QString CopyBefore(const QString& Delim, const QString& S);
// The whole part of S after the first Delim; empty when Delim does not occur.
QString CopyAfter(const QString& Delim, const QString& S);
// Head := CopyBefore without surrounding blanks, Tail := CopyAfter.
void SplitPair(const QString& S, QString& Head, QString& Tail, QChar Delim);
void SplitPairList(const QString& S, QString& Head, QString& Tail); // Delim = ListSep

// S loses its leading blanks; its first word (up to the first blank) is read and S keeps what
// follows that blank. Default when the word is no number. Numbers in project text always use
// '.', whatever the locale.
std::int32_t ReadIntToken(QString& S, std::int32_t Default);
Extended ReadFloatToken(QString& S, Extended Default);

int CountChar(QChar C, const QString& S);
bool ContainsAnyChar(const QString& S, const QString& Chars);
QString RemoveSpaces(const QString& S); // U+0020 only
QString LastChar(const QString& S);     // empty for an empty S
void DeleteLastChar(QString& S);
void DeleteFirstChar(QString& S);
bool IsCommentLine(const QString& S); // begins with '#'
QString FullWidthSpaceToSpace(const QString& S);
QString CommaToListSeparator(const QString& S);
// FileName without the extension of its last path part.
QString RemoveFileExt(const QString& FileName);
bool SameStringList(const QStringList& A, const QStringList& B);

// A file size in megabytes with one decimal, rounded up, so that a size beyond a limit of whole
// megabytes never reads as the limit itself ("64.1" for 64 MB and a byte).
QString MegabytesText(std::int64_t bytes);
