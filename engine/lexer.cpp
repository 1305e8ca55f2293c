/*
 * Turns typed formula text into a string of token codes in stages: blank, alias and spelling
 * edits, then point components and primes, then greedy matching against the token table from left
 * to right. Every edit goes through AdjustCaret, so the caller's cursor keeps its place in the
 * changed text. A token string holds one char16_t code per token, and tk::ErrorCode marks where
 * lexing stopped, followed by the untokenised rest. TokensToText and DetokenizeFormula go the
 * other way, from codes back to names or to a readable trace form.
 */
#include "engine/lexer.h"

#include "core/dialog_services.h"
#include "engine/formula_limits.h"
#include "engine/string_pos.h"
#include "engine/token_table.h"

#include <QString>

#include <utility>

namespace {

// Aliases and spelling corrections, applied in this order.
const std::pair<const char16_t*, const char16_t*> Aliases[] = {
    {u"  ", u" "},
    {u"Vcos", u"Ptan"},
    {u"gcm", u"gcd"},
    {u"Igr", u"Intgr"},
    {u"pressed", u"Pressed"},
    {u"PRESSED", u"Pressed"},
    {u"\uFF97", u"\u00D7"},
    {u"\uFF77", u"\u00B7"},
    {u"*", u"\u00B7"},
    {u"&", u"\u00D7"},
    {u"degree", u"\u00B0"},
    {u"\uFF70", u"\u00B0"},
    {u"step(", u"stepsize("},
    {u"Step(", u"stepsize("},
    {u"Stepsize(", u"stepsize("},
    {u"\u30FB", u"\u00B7"},
    {u"Asin", u"arcsin"},
    {u"Acos", u"arccos"},
    {u"Atan", u"arctan"},
    {u"sol(", u"solv("},
};

// The caret counts the characters before the cursor; only edits before it move it.
void AdjustCaret(int& Caret, int Index, int OldLen, int NewLen) {
    // Index is 1-based, so before counts the characters ahead of the edit. An edit wholly before
    // the caret shifts it by the change in length. A caret inside the replaced text moves to the
    // end of the new text. Example: with Caret 3, Index 3, OldLen 2 and NewLen 1, 2 + 2 > 3 and 2
    // < 3, so Caret becomes 2 + 1 = 3.
    int before = Index - 1;
    if (before + OldLen <= Caret)
        Caret += NewLen - OldLen;
    else if (before < Caret)
        Caret = before + NewLen;
}

void ReplaceAll(std::u16string& T, const std::u16string& From, const std::u16string& To,
                int& Caret) {
    int p;
    // The search restarts from the beginning after each replacement, so a run of blanks collapses
    // to one: three blanks become two, then one.
    while ((p = StrPos(From, T)) > 0) {
        StrDelete(T, p, StrLen(From));
        StrInsert(To, T, p);
        AdjustCaret(Caret, p, StrLen(From), StrLen(To));
    }
}

bool IsUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// "Px" means the x of point P, except inside names that hold an upper-case letter before x,
// y or r.
void InsertPointComponents(std::u16string& T, int& Caret) {
    // Scanning backwards means a dot inserted at p shifts only positions already visited, never
    // those still to come.
    for (int p = StrLen(T); p >= 2; --p) {
        char16_t c = StrAt(T, p);
        if ((c != u'x' && c != u'y' && c != u'r') || !IsUpper(StrAt(T, p - 1))) continue;
        std::u16string end3 = StrCopy(T, p - 2, 3);
        // The names nPr and nCr keep their r as written.
        if (p >= 3 && (end3 == u"nPr" || end3 == u"nCr")) continue;
        std::u16string from4 = StrCopy(T, p - 1, 4);
        if (from4 == u"Crad" || from4 == u"Irad" || from4 == u"Qrtl") continue;
        std::u16string from3 = StrCopy(T, p - 1, 3);
        if (from3 == u"Pro" || from3 == u"Pre" || from3 == u"Tru") continue;
        // The dot goes before the component letter, so "Px" becomes "P.x".
        StrInsert(u".", T, p);
        AdjustCaret(Caret, p, 0, 1);
    }
}

bool IsUserFunctionName(const std::u16string& s) {
    static const char16_t* const names[] = {u"f", u"g", u"h", u"f1", u"f2", u"f3", u"f4", u"f5"};
    for (const char16_t* n : names)
        if (s == n) return true;
    return false;
}

// A prime belongs only to a user function name (f' and f1''); others are dropped.
void KeepUserFunctionPrimes(std::u16string& T, int& Caret) {
    int p;
    // Three or more primes in a row are cut to two, removing one prime per pass.
    while ((p = StrPos(u"'''", T)) > 0) {
        StrDelete(T, p, 1);
        AdjustCaret(Caret, p, 1, 0);
    }
    for (p = StrLen(T); p >= 2; --p) {
        // The second of two primes is skipped here and left to the test at the first prime, which
        // looks at the name before it.
        if (StrAt(T, p) != u'\'' || StrAt(T, p - 1) == u'\'') continue;
        if (IsUserFunctionName(StrCopy(T, p - 1, 1))) continue;
        // The two-character names f1 to f5 are checked after the one-letter ones; p > 2 keeps the
        // two-character copy inside the text.
        if (p > 2 && IsUserFunctionName(StrCopy(T, p - 2, 2))) continue;
        StrDelete(T, p, 1);
        AdjustCaret(Caret, p, 1, 0);
    }
    // A prime at the very start follows no name, and the backward loop stops before position 1, so
    // such primes are removed here.
    while (StrAt(T, 1) == u'\'') {
        StrDelete(T, 1, 1);
        AdjustCaret(Caret, 1, 1, 0);
    }
}

// Whether the candidate code is passed over at this place of the text.
bool PassOver(char16_t code, const std::u16string& T, std::size_t at) {
    // next reads k characters past the candidate's start and gives 0 beyond the end, which is
    // neither a digit nor '('.
    auto next = [&](std::size_t k) { return at + k < T.size() ? T[at + k] : u'\0'; };
    switch (code) {
    // The character two past the start decides: a digit there rules tk::y1 out.
    case tk::y1: return IsDigit(next(2));
    case tk::y1 + 1: return next(2) == u'0';
    case tk::F:
    case tk::G:
    case tk::H:
    // These codes count only when an opening parenthesis directly follows their first character.
    case tk::P2: return next(1) != u'(';
    default: return false;
    }
}

} // namespace

void LexFormula(std::u16string& Src, std::u16string& Cleaned, int& Caret,
                const std::u16string& OldName, const std::u16string& NewName,
                const TTokenSet& RenameSet, std::u16string& Tokens) {
    // A text longer than any formula is not lexed (the aliases below search it again from the
    // start after each replacement): it stays whole after the error code, and the compiler
    // refuses it as too long.
    if (StrLen(Src) > MaxFormulaLength) {
        Cleaned = Src;
        Tokens.assign(1, tk::ErrorCode);
        Tokens += Src;
        return;
    }
    // Stays -1 when no code of RenameSet is named NewName, and then nothing is renamed.
    int NewCode = -1;
    // The set is asked first: it is empty unless a name is being renamed.
    for (int c = 1; c <= KeywordCount; ++c)
        if (RenameSet[c] && TokenName(c) == NewName) {
            NewCode = c;
            break;
        }

    // Characters outside the Basic Multilingual Plane cannot be tokens; lone halves neither.
    std::u16string T;
    T.reserve(Src.size());
    for (char16_t c : Src)
        if (c < 0xD800 || c > 0xDFFF) T.push_back(c);

    // Leading blanks are removed one at a time, and each removal moves the caret back by one.
    while (StrAt(T, 1) == u' ') {
        StrDelete(T, 1, 1);
        AdjustCaret(Caret, 1, 1, 0);
    }
    // The aliases run in table order before the point and prime passes, so those passes see the
    // corrected names.
    for (const auto& [from, to] : Aliases) ReplaceAll(T, from, to, Caret);
    InsertPointComponents(T, Caret);
    KeepUserFunctionPrimes(T, Caret);
    Cleaned = T;

    std::u16string Text;
    Tokens.clear();
    std::size_t at = 0;
    while (at < T.size()) {
        int found = 0;
        // The first code in TokensStartingWith's order whose name matches here wins; no longer
        // match is looked for among the remaining codes.
        for (char16_t code : TokensStartingWith(T[at])) {
            const std::u16string& name = TokenName(code);
            if (T.compare(at, name.size(), name) != 0 || PassOver(code, T, at)) continue;
            found = code;
            break;
        }
        if (found == 0) {
            // The error code and the rest of T end the token string, and the raw rest also stays
            // in the rebuilt text.
            Tokens.push_back(tk::ErrorCode);
            Tokens.append(T, at);
            Text.append(T, at);
            break;
        }
        std::size_t length = TokenName(found).size();
        // Only a token whose code is in RenameSet and whose name equals OldName takes NewCode, and
        // its text becomes NewName.
        if (NewCode != -1 && RenameSet[found] && TokenName(found) == OldName) {
            Text += NewName;
            Tokens.push_back(static_cast<char16_t>(NewCode));
        } else {
            Text += TokenName(found);
            Tokens.push_back(static_cast<char16_t>(found));
        }
        at += length;
    }
    // Src takes the concatenated matched names, which differ from Cleaned only where a token was
    // renamed.
    Src = Text;
}

void NormalizeFormulaText(std::u16string& Text, std::u16string& Tokens) {
    std::u16string cleaned;
    int caret = 0;
    // An empty token set yields no NewCode, so "nothing" is never applied; the cleaned text and
    // the caret are thrown away.
    LexFormula(Text, cleaned, caret, u"nothing", u"nothing", TTokenSet{}, Tokens);
}

std::u16string TokensToText(const std::u16string& Tokens) {
    std::u16string text;
    for (std::size_t n = 0; n < Tokens.size(); ++n) {
        if (Tokens[n] == tk::ErrorCode) {
            // After the error code the remaining characters are raw text, not codes.
            text.append(Tokens, n + 1);
            break;
        }
        text += TokenName(Tokens[n]);
    }
    return text;
}

void DetokenizeFormula(const std::u16string& Tokens, std::u16string& Text) {
    Text.clear();
    for (char16_t c : Tokens) {
        switch (c) {
        case tk::JuxtapositionMark: Text += u"|"; break;
        case tk::GroupEnd: Text += u"}"; break;
        case tk::GroupStart: Text += u"{"; break;
        case tk::NumeratorStart: Text += u"{~"; break;
        case tk::NumeratorEnd: Text += u"~}"; break;
        case tk::DenominatorStart: Text += u"{_"; break;
        case tk::DenominatorEnd: Text += u"_}"; break;
        default:
            // Constant slots are written as their slot number, or as "#" above 22, rather than by
            // name.
            if (ConstSlotTokens[c]) {
                int s = tk::SlotOfCode(c);
                Text += s <= 22 ? QString::number(s).toStdU16String() : u"#";
            } else {
                Text += TokenName(c);
            }
        }
    }
}

void TraceCompilePass(int Pass, const std::u16string& Tokens) {
    std::u16string text;
    DetokenizeFormula(Tokens, text);
    Dialogs().AppendCalcTrace(QString::number(Pass) + QStringLiteral(":") +
                              QString::fromStdU16String(text));
}
