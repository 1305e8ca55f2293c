/*
 * Turns a function's text into display tokens and a compiled string, and edits such texts in
 * place: renaming a name, rewriting older spellings, converting between a point function's
 * combined text and its component texts, and rewriting E exponents. CompileFormulaText is the
 * common end: it normalizes TextType, fills DispType and then compiles. ConvertLegacyFormula
 * rewrites the text first, and RenameInFunction lexes and recompiles on its own.
 */
#include "engine/compile_entry.h"

#include "core/start_globals.h"
#include "engine/compiler.h"
#include "engine/formula_limits.h"
#include "engine/lexer.h"
#include "engine/token_table.h"

namespace {

// The position of the ")" that closes the "(" at Open, counting characters; -1 when none.
qsizetype ClosingParen(const QString& S, qsizetype Open) {
    // Depth counts from Open, so in "(a(b))c" the inner pair is skipped and 5 is returned; an
    // unbalanced text gives -1.
    int depth = 0;
    for (qsizetype i = Open; i < S.size(); ++i) {
        if (S[i] == u'(') ++depth;
        if (S[i] == u')' && --depth == 0) return i;
    }
    return -1;
}

// E of "(E).x" when S has that form, with its "(" closed just before the suffix.
bool InnerOfComponent(const QString& S, const QString& Suffix, QString& E) {
    if (!S.startsWith(u'(') || !S.endsWith(Suffix) || S.size() < Suffix.size() + 1) return false;
    qsizetype close = ClosingParen(S, 0);
    // The first "(" must close right before the suffix: "(a).x" gives "a", while "(a)+(b).x" fails
    // because its first bracket closes at 2.
    if (close != S.size() - Suffix.size() - 1) return false;
    E = S.mid(1, close - 1);
    return true;
}

} // namespace

bool CompileFormulaText(TTarvikfunction& F, int Kind) {
    QString s = F.TextType.trimmed();
    // Such a text is kept whole behind the error code and refused, and ExecType is emptied.
    if (s.size() > MaxFormulaLength) {
        // Too long to be lexed: kept as it is, whole after the error code as the lexer keeps it,
        // and refused. Made with one copy, for such a text may be megabytes long.
        F.TextType = s;
        F.DispType.clear();
        F.DispType.reserve(static_cast<std::size_t>(s.size()) + 1);
        F.DispType.push_back(tk::ErrorCode);
        F.DispType.append(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
        F.ExecType.clear();
        return false;
    }
    for (qsizetype i = 0; i + 4 <= s.size(); ++i) {
        if (s.mid(i, 4) == QStringLiteral("sqrt")) s[i] = u'S';
        if (s.mid(i, 4) == QStringLiteral("cbrt")) s[i] = u'C';
    }
    std::u16string text = s.toStdU16String(), tokens;
    NormalizeFormulaText(text, tokens);
    F.TextType = QString::fromStdU16String(text);
    F.DispType = tokens;
    // A Kind below -3 gets its text normalized and tokens stored but is never compiled, and false
    // is returned.
    if (Kind < -3) return false;
    return CompileFunction(F, Kind, false, -1);
}

bool RenameInFunction(TTarvikfunction& F, int Kind, const QString& OldName, const QString& NewName,
                      const TTokenSet& RenameSet) {
    if (F.TextType.isEmpty()) return false;
    std::u16string text = F.TextType.toStdU16String(), cleaned, tokens;
    int caret = 0;
    LexFormula(text, cleaned, caret, OldName.toStdU16String(), NewName.toStdU16String(), RenameSet,
               tokens);
    const QString renamed = QString::fromStdU16String(text);
    // An unchanged text returns false and leaves DispType as it was; a changed one returns true
    // whatever the compile gives.
    if (renamed == F.TextType) return false;
    F.TextType = renamed;
    F.DispType = tokens;
    if (Kind >= -3) CompileFunction(F, Kind, true, -1);
    return true;
}

void TokensToText(TTarvikfunction& F) {
    F.TextType = QString::fromStdU16String(TokensToText(F.DispType));
}

void ConvertLegacyFormula(TTarvikfunction& F, int Kind, const QString& VersionTag) {
    QString& s = F.TextType;
    // The tags are compared as strings. Before the first tag, a Q not followed by x, y or r
    // becomes @, including a Q at the end ("Qz" gives "@z").
    if (VersionTag < QStringLiteral("Tarvik/win 1.7")) {
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] != u'Q') continue;
            QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
            if (next != u'x' && next != u'y' && next != u'r') s[i] = u'@';
        }
    }
    if (VersionTag < QStringLiteral("Tarvik/win 2.4")) {
        QString out;
        const qsizetype n = s.size();
        qsizetype i = 0;
        while (i < n) {
            // "pas" becomes "path", and "Min" or "Max" lose only their capital, the rest being
            // copied on later steps.
            if (i + 3 <= n && s.mid(i, 3) == QStringLiteral("pas")) {
                out += QStringLiteral("path");
                i += 3;
            } else if (i + 3 <= n && s[i] == u'M' &&
                       (s.mid(i + 1, 2) == QStringLiteral("in") ||
                        s.mid(i + 1, 2) == QStringLiteral("ax"))) {
                out += u'm';
                ++i;
            } else {
                out += s[i++];
            }
        }
        s = out;
    }
    CompileFormulaText(F, Kind);
}

void SyncPointFunctionText(TPointFunction& P, bool ToCombined) {
    if (ToCombined) {
        QString x = P.px.TextType.trimmed(), y = P.Py.TextType.trimmed();
        P.px.TextType = x;
        P.Py.TextType = y;
        QString ex, ey;
        // Reverses the split below: the texts "(E).x" and "(E).y" with the same E give E back.
        if (InnerOfComponent(x, QStringLiteral(".x"), ex) &&
            InnerOfComponent(y, QStringLiteral(".y"), ey) && ex == ey)
            P.pV.TextType = ex;
        else if (x.isEmpty() && y.isEmpty())
            P.pV.TextType.clear();
        else
            P.pV.TextType = QStringLiteral("(") + x + ListSep + y + QStringLiteral(")");
        return;
    }
    QString v = P.pV.TextType.trimmed();
    P.pV.TextType = v;
    if (v.isEmpty()) {
        P.px.TextType.clear();
        P.Py.TextType.clear();
        return;
    }
    qsizetype split = -1;
    if (v.startsWith(u'(') && v.endsWith(u')') && ClosingParen(v, 0) == v.size() - 1) {
        int depth = 0;
        // Within one outer bracket pair, the last ListSep at depth 1 splits the text, so "(a"
        // ListSep "b)" gives px "a" and Py "b"; without one, both take the whole text with .x or
        // .y.
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (v[i] == u'(') ++depth;
            if (v[i] == u')') --depth;
            if (depth == 1 && v[i] == ListSep) split = i;
        }
    }
    if (split > 0) {
        P.px.TextType = v.mid(1, split - 1);
        P.Py.TextType = v.mid(split + 1, v.size() - split - 2);
    } else {
        P.px.TextType = QStringLiteral("(") + v + QStringLiteral(").x");
        P.Py.TextType = QStringLiteral("(") + v + QStringLiteral(").y");
    }
}

bool IsConstantFunction(const TTarvikfunction& F) {
    if (F.ExecType.empty()) return false;
    // True only for a nonempty string of constant slots, blanks, unary minus, commas and brackets.
    for (char16_t c : F.ExecType)
        if (!(ConstSlotTokens[c] || c == tk::Blank || c == tk::UMinus || c == tk::Comma ||
              c == tk::LParen || c == tk::RParen))
            return false;
    return true;
}

void ExponentToPower(QString& S) {
    auto isDigit = [&](qsizetype i) { return i >= 0 && i < S.size() && S[i].isDigit(); };
    for (qsizetype i = 1; i < S.size(); ++i) {
        // An E after a digit or a decimal separator, with optional sign and at least one digit, is
        // rewritten; a leading E is never checked.
        if (S[i] != u'E' || !(isDigit(i - 1) || S[i - 1] == DecimalSep)) continue;
        qsizetype j = i + 1;
        if (j < S.size() && (S[j] == u'+' || S[j] == u'-')) ++j;
        if (!isDigit(j)) continue;
        while (isDigit(j)) ++j;
        // Close the bracket right after this exponent, then open it in place of the E.
        S.insert(j, u')');
        S.replace(i, 1, QStringLiteral("*10^("));
        // "1.5E-3" becomes "1.5*10^(-3)": E at 3, j ends at 6, and the ")" lands at j+4 = 10, so
        // scanning resumes after it.
        i = j + 4;
    }
}
