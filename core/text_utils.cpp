/*
 * Provides string helpers for the project reader, the script interpreter and the dialogs:
 * trimming, word-by-word token reading, case-insensitive search with 1-based positions, and small
 * conversions. The anonymous helpers IsBlank, TrimBlanks and TakeWord set the meaning of a blank
 * and of a word for SplitPair and the token readers. ListSep, a global, picks the separator for
 * SplitPairList and CommaToListSeparator.
 */
#include "core/text_utils.h"

#include "core/number_utils.h"
#include "core/start_globals.h"

namespace {
// Blanks as the text routines trim them: space and the control characters.
bool IsBlank(QChar c) {
    // Every code unit up to U+0020 counts, so tabs, line breaks and NUL are trimmed like spaces.
    return c.unicode() <= 0x20;
}

QString TrimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    // Both ends are scanned with indices and cut once; an all-blank text gives b == e and an empty
    // result.
    return s.mid(b, e - b);
}

// Cuts the first word (up to the first blank) off S after removing its leading blanks.
QString TakeWord(QString& S) {
    qsizetype b = 0;
    while (b < S.size() && IsBlank(S[b])) ++b;
    // Leading blanks of every kind are removed, but the word itself ends only at a U+0020 space,
    // so a tab inside the rest stays in the word.
    S.remove(0, b);
    const qsizetype blank = S.indexOf(u' ');
    QString word;
    if (blank < 0) {
        word = S;
        S.clear();
    } else {
        word = S.left(blank);
        // The single space after the word is consumed as well; further blanks are left for the
        // next TakeWord to skip.
        S.remove(0, blank + 1);
    }
    return word;
}
} // namespace

void ReplaceAllStr(const QString& OldStr, const QString& NewStr, QString& S, int& LenDelta) {
    if (OldStr.isEmpty() || OldStr == NewStr) return;
    const int delta = static_cast<int>(NewStr.size() - OldStr.size());
    // When NewStr contains OldStr, searching from the front would find the inserted text again
    // forever, so the search resumes past it: "a" to "ab" in "aa" gives "abab" and LenDelta +2.
    const bool forwardOnly = NewStr.contains(OldStr);
    qsizetype p = S.indexOf(OldStr);
    while (p >= 0) {
        S.replace(p, OldStr.size(), NewStr);
        LenDelta += delta;
        // In the restarting case "a   b" with "  " to " " first gives "a  b", then "a b", adding
        // -1 to LenDelta each time, -2 in all.
        p = forwardOnly ? S.indexOf(OldStr, p + NewStr.size()) : S.indexOf(OldStr);
    }
}

int PosNoCase(const QString& Sub, const QString& S) {
    if (Sub.isEmpty()) return 0;
    // Searched in S itself: upper-casing can lengthen a text ("ß" becomes "SS"), which would
    // move every position after it.
    return static_cast<int>(S.indexOf(Sub, 0, Qt::CaseInsensitive) + 1);
}

QString CopyBefore(const QString& Delim, const QString& S) {
    const int p = PosNoCase(Delim, S);
    // The 1-based position p means p - 1 characters come before Delim.
    return p == 0 ? S : S.left(p - 1);
}

QString CopyAfter(const QString& Delim, const QString& S) {
    const int p = PosNoCase(Delim, S);
    // Skips the delimiter's full length, so CopyAfter("=", "x=1=2") is "1=2"; later delimiters
    // stay in the tail.
    return p == 0 ? QString() : S.mid(p - 1 + Delim.size());
}

void SplitPair(const QString& S, QString& Head, QString& Tail, QChar Delim) {
    // Only Head is trimmed; Tail keeps its blanks.
    Head = TrimBlanks(CopyBefore(QString(Delim), S));
    Tail = CopyAfter(QString(Delim), S);
}

void SplitPairList(const QString& S, QString& Head, QString& Tail) {
    SplitPair(S, Head, Tail, ListSep);
}

std::int32_t ReadIntToken(QString& S, std::int32_t Default) {
    bool ok = false;
    // The word is consumed from S even when it is no number and Default is returned.
    const std::int32_t v = TakeWord(S).toInt(&ok);
    return ok ? v : Default;
}

Extended ReadFloatToken(QString& S, Extended Default) {
    Extended x = 0;
    int code = 1;
    ValExtended(TakeWord(S), x, code, u'.');
    // Only a code of 0 from ValExtended counts as success; any other code returns Default.
    return code == 0 ? x : Default;
}

int CountChar(QChar C, const QString& S) {
    return static_cast<int>(S.count(C));
}

bool ContainsAnyChar(const QString& S, const QString& Chars) {
    for (QChar c : Chars)
        if (S.contains(c)) return true;
    return false;
}

QString RemoveSpaces(const QString& S) {
    QString r = S;
    r.remove(u' ');
    return r;
}

QString LastChar(const QString& S) {
    return S.right(1);
}

void DeleteLastChar(QString& S) {
    S.chop(1);
}

void DeleteFirstChar(QString& S) {
    S.remove(0, 1);
}

bool IsCommentLine(const QString& S) {
    return S.startsWith(u'#');
}

QString FullWidthSpaceToSpace(const QString& S) {
    QString r = S;
    r.replace(QChar(0x3000), u' ');
    return r;
}

QString CommaToListSeparator(const QString& S) {
    if (ListSep == u',') return S;
    QString r = S;
    r.replace(u',', ListSep);
    return r;
}

QString RemoveFileExt(const QString& FileName) {
    const qsizetype dot = FileName.lastIndexOf(u'.');
    const qsizetype dir = std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
    // The dot must come after the last separator of either kind, so "dir.v2/file" stays whole
    // while "a/b.txt" becomes "a/b".
    return dot > dir ? FileName.left(dot) : FileName;
}

bool SameStringList(const QStringList& A, const QStringList& B) {
    return A == B;
}

QString MegabytesText(std::int64_t bytes) {
    // Rounds up to whole tenths of a mebibyte: 64 MiB plus one byte gives 671088650 + 1048575
    // divided by 1048576, that is 641, shown as "64.1".
    const std::int64_t tenths = (bytes * 10 + 1024 * 1024 - 1) / (1024 * 1024);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}
