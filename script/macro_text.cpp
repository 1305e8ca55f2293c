/*
 * Text helpers for translating scripts. Two scan parentheses: one finds the first unmatched ")"
 * and one splits at the first top-level ListSep. A wrapper compiles an argument text as an
 * expression with code -2 and leaves an empty record when compiling fails.
 */
#include "script/macro_text.h"

#include "core/start_globals.h"
#include "engine/compile_entry.h"

QString StripScriptMark(const QString& line) {
    return line.startsWith(u'#') ? line.mid(1) : line;
}

qsizetype UnmatchedParen(const QString& s) {
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'(') {
            ++depth;
        } else if (s[i] == u')') {
            // A ")" at depth 0 closes nothing opened in s, so "(a))" gives 3.
            if (depth == 0) return i;
            --depth;
        }
    }
    return -1;
}

bool SplitAtListSep(const QString& s, QString& Head, QString& Tail) {
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // Surplus ")" are ignored rather than driving depth negative, so a separator after one
            // still counts as top-level.
            if (depth > 0) --depth;
        } else if (c == ListSep && depth == 0) {
            Head = s.left(i);
            Tail = s.mid(i + 1);
            return true;
        }
    }
    Head = s;
    Tail.clear();
    return false;
}

void CompileMacroFormula(const QString& text, TTarvikfunction& F, QString& err) {
    F = TTarvikfunction{};
    qsizetype b = 0;
    while (b < text.size() && text[b].unicode() <= u' ') ++b;
    if (b == text.size()) return;
    F.TextType = text.mid(b);
    if (!CompileFormulaText(F, -2)) {
        // A failed compile leaves no partial record behind.
        F = TTarvikfunction{};
        if (err.isEmpty()) err = QStringLiteral("無効な式です");
    }
}
