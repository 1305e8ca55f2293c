/*
 * Rewrites a formula's lexed token string, step by step, toward a bracketed form in which each
 * function stands after its operand group, which is the form the postfix conversion takes.
 * Positions are 1-based. Most passes walk from the end, so a token inserted or removed at a
 * position leaves the positions still to be visited unchanged. Numbers are written as slot codes,
 * and the fixed slots -1 to 22 hold those integers, so SlotCode(0) is the number 0. The later
 * passes look for a function right behind its group, and only MoveFunctionsBehind puts it there.
 */
#include "engine/compile_passes.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "engine/bracket_scan.h"
#include "engine/formula_limits.h"
#include "engine/lexer.h"
#include "engine/token_edit.h"
#include "engine/token_table.h"

#include <vector>

namespace {

// A comparison is a logic or relation token that is not and/or.
bool IsRelation(char16_t c) {
    return LogicRelationTokens[c] && !AndOrTokens[c];
}

// The ")" of the group that ends right before a function moved behind it.
int GroupStartBefore(const std::u16string& T, int FunctionPos) {
    // Returns 0 when the token before FunctionPos is not ')'.
    return StrAt(T, FunctionPos - 1) == tk::RParen ? MatchingOpenBracket(T, FunctionPos - 1) : 0;
}

} // namespace

// j ends on the last blank after '=', or on '=' itself, so erasing j tokens removes the whole
// prefix. For y, Blank, =, Blank, x it is 4, leaving x. TextType loses the same prefix only when
// it starts with that prefix's text.
void DropLeadingYEquals(TTarvikfunction& F) {
    std::u16string& D = F.DispType;
    // A string of at most two tokens is kept, even a bare "y=".
    if (StrLen(D) <= 2) return;
    int i = 1;
    while (StrAt(D, i) == tk::Blank) ++i;
    if (StrAt(D, i) != tk::y) return;
    int j = i + 1;
    while (StrAt(D, j) == tk::Blank) ++j;
    if (StrAt(D, j) != tk::Eq) return;
    while (StrAt(D, j + 1) == tk::Blank) ++j;
    const std::u16string dropped = TokensToText(D.substr(0, static_cast<std::size_t>(j)));
    if (F.TextType.startsWith(QString::fromStdU16String(dropped)))
        F.TextType.remove(0, static_cast<qsizetype>(dropped.size()));
    D.erase(0, static_cast<std::size_t>(j));
}

bool ExpandIntersection(TTarvikfunction& F) {
    std::u16string T = F.DispType;
    bool changed = false;
    // Right to left, so an intrF nested in another's arguments is expanded first and is then
    // copied along with the outer A0.
    for (int i = StrLen(T); i >= 1; --i) {
        if (StrAt(T, i) != tk::intrF || StrAt(T, i + 1) != tk::LParen) continue;
        int close = MatchingCloseBracket(T, i + 1);
        if (Unclosed(close, T)) continue;
        std::vector<std::u16string> a;
        int count = 0;
        SplitArguments(T, i + 1, a, count, 2);
        // With no third argument, the fixed slot 1, which holds 1, takes its place.
        if (count < 2) a[2] = Toks({tk::SlotCode(1)});
        std::u16string out = Toks({tk::LParen, tk::solv, tk::LParen});
        out += a[0];
        out.push_back(tk::Eq);
        out += a[1];
        out.push_back(tk::Comma);
        out += a[2];
        out += Toks({tk::RParen, tk::Comma});
        out += a[0];
        out.push_back(tk::RParen);
        ReplaceTokens(T, i, close - i + 1, out);
        // Only the copy T has grown, so F is still unchanged here.
        if (StrLen(T) > MaxFormulaLength) return false;
        changed = true;
    }
    if (!changed) return true;
    F.DispType = T;
    F.TextType = QString::fromStdU16String(TokensToText(T));
    return true;
}

// Runs of blanks shrink to one, and a blank before + or - is removed. A sign that opens an operand
// gets tk::SZERO before it, except a minus before a number token: "(-x" and "(+2" change, while
// "(-2" is left for MarkUnaryMinus.
void NormalizeBlanksAndSigns(std::u16string& T) {
    for (int i = StrLen(T); i >= 2; --i)
        if (StrAt(T, i) == tk::Blank && StrAt(T, i - 1) == tk::Blank) StrDelete(T, i, 1);
    for (int i = StrLen(T) - 1; i >= 1; --i)
        if (StrAt(T, i) == tk::Blank &&
            (StrAt(T, i + 1) == tk::Plus || StrAt(T, i + 1) == tk::Minus))
            StrDelete(T, i, 1);
    for (int i = StrLen(T); i >= 1; --i) {
        char16_t c = StrAt(T, i);
        if (c != tk::Plus && c != tk::Minus) continue;
        char16_t prev = StrAt(T, i - 1);
        bool starts = i == 1 || prev == tk::LParen || prev == tk::Comma || prev == tk::LBracket ||
                      LogicRelationTokens[prev];
        if (!starts) continue;
        if (c == tk::Minus && NumberTokens[StrAt(T, i + 1)]) continue;
        InsertToken(T, i, tk::SZERO);
    }
}

// A minus becomes tk::UMinus when it comes first, or when it follows '(', ',' or a logic or
// relation token and is not followed by ')', a postfix operator or a binary operator. SetToken
// keeps the length, so a forward loop is fine here.
void MarkUnaryMinus(std::u16string& T) {
    for (int i = 1; i <= StrLen(T); ++i) {
        if (StrAt(T, i) != tk::Minus) continue;
        char16_t prev = StrAt(T, i - 1), next = StrAt(T, i + 1);
        if (i == 1) {
            SetToken(T, i, tk::UMinus);
        } else if ((prev == tk::LParen || prev == tk::Comma || LogicRelationTokens[prev]) &&
                   !(next == tk::RParen || PostfixOpTokens[next] || BinaryOpTokens[next])) {
            SetToken(T, i, tk::UMinus);
        }
    }
}

// The point's token becomes X, then the pairs X.x, X.y, Y.x and Y.y become x, y, z and w. The
// second sweep runs backward because each pair shrinks to one token.
void SubstituteLocusPoint(std::u16string& T, int ExtraToken) {
    if (!PointTokenCodes.InRange(ExtraToken)) return;
    const char16_t p = PointTokenCodes[ExtraToken];
    if (p != 0)
        for (char16_t& c : T)
            if (c == p) c = tk::X;
    for (int i = StrLen(T) - 1; i >= 1; --i) {
        char16_t c = StrAt(T, i), n = StrAt(T, i + 1);
        char16_t v = 0;
        if (c == tk::X && n == tk::DotX) v = tk::x;
        if (c == tk::X && n == tk::DotY) v = tk::y;
        if (c == tk::Y && n == tk::DotX) v = tk::z;
        if (c == tk::Y && n == tk::DotY) v = tk::w;
        if (v != 0) ReplaceTokens(T, i, 2, Toks({v}));
    }
}

void RewritePointVariables(std::u16string& T, int Kind) {
    if (!PointTokenCodes.InRange(Kind) || PointTokenCodes[Kind] == 0) return;
    const char16_t p = PointTokenCodes[Kind];
    // Whether the x at I is bound by the last cof, solv, intrF or Intgr before it.
    auto boundX = [&](int I) {
        // Only the nearest binder to the left counts: x is bound when that binder's bracket group
        // closes after x.
        for (int b = I - 1; b >= 1; --b) {
            char16_t c = StrAt(T, b);
            if (c == tk::cof || c == tk::solv || c == tk::intrF || c == tk::Intgr)
                return StrAt(T, b + 1) == tk::LParen && MatchingCloseBracket(T, b + 1) > I;
        }
        return false;
    };
    for (int i = StrLen(T); i >= 1; --i) {
        char16_t c = StrAt(T, i);
        if (c == tk::r)
            ReplaceTokens(T, i, 1, Toks({p, tk::DotR}));
        else if (c == tk::x && !boundX(i))
            ReplaceTokens(T, i, 1, Toks({p, tk::DotX}));
        else if (c == tk::y)
            ReplaceTokens(T, i, 1, Toks({p, tk::DotY}));
        else if (c == tk::X)
            SetToken(T, i, p);
    }
}

void RewritePointPairs(std::u16string& T) {
    // The steps i += 4 and i += 7, together with the loop's own step, move past the 5 and 8
    // inserted tokens. The pairs are rewritten first, so PQ.x becomes (Q - P).x, which the second
    // sweep does not match.
    for (int i = 1; i < StrLen(T); ++i) {
        char16_t p = StrAt(T, i), q = StrAt(T, i + 1);
        if (!PointTokens[p] || !PointTokens[q]) continue;
        ReplaceTokens(T, i, 2, Toks({tk::LParen, q, tk::Minus, p, tk::RParen}));
        i += 4;
    }
    for (int i = 1; i < StrLen(T); ++i) {
        char16_t p = StrAt(T, i), part = StrAt(T, i + 1);
        int m = part == tk::DotX ? 1 : part == tk::DotY ? 2 : part == tk::DotR ? 3 : 0;
        if (!UserPointTokens[p] || m == 0) continue;
        ReplaceTokens(
            T, i, 2,
            Toks({tk::LParen, tk::P2, tk::LParen, tk::SlotCode(TokenIndexFromFirstPoint(p)),
                  tk::Comma, tk::SlotCode(m), tk::RParen, tk::RParen}));
        i += 7;
    }
}

bool HorizontalVariableIsX() {
    // A missing MainScale counts as x.
    return MainScale == nullptr || MainScale->x.variableLetter == QChar(u'x');
}

// Slot 0 holds 0, so the value is that of x while θ stays in the string.
void ShiftThetaToHorizontal(std::u16string& T) {
    for (int i = StrLen(T); i >= 1; --i)
        if (StrAt(T, i) == tk::Theta)
            ReplaceTokens(T, i, 1,
                          Toks({tk::LParen, tk::x, tk::Plus, tk::Theta, tk::Dot, tk::SlotCode(0),
                                tk::RParen}));
}

void ReplaceNormByLen(std::u16string& T) {
    for (char16_t& c : T)
        if (c == tk::NORM) c = tk::len;
}

// And, plus the tokens between two top-level relations, is inserted just before the second
// relation. For a<x<b, p is 2 and q is 2, giving a < x And x < b. p then moves to 5, so the next
// step reaches the second < and can chain a further one.
void ExpandChainedRelations(std::u16string& T) {
    for (int p = 1; p <= StrLen(T); ++p) {
        if (!IsRelation(StrAt(T, p))) continue;
        std::u16string rest = StrCopy(T, p + 1, StrLen(T));
        int q = FindTopLevelRelation(rest);
        if (q == 0) continue;
        std::u16string between = StrCopy(rest, 1, q - 1);
        std::u16string inserted = Toks({tk::And}) + between;
        StrInsert(inserted, T, p + q);
        p += q + StrLen(inserted) - 1;
    }
}

void ReversedPower(std::u16string& T) {
    for (int i = StrLen(T) - 2; i >= 1; --i) {
        if (!TrigFunctionTokens[StrAt(T, i)] || StrAt(T, i + 1) != tk::Caret ||
            StrAt(T, i + 2) != tk::LParen)
            continue;
        int eEnd = MatchingCloseBracket(T, i + 2);
        if (Unclosed(eEnd, T) || StrAt(T, eEnd + 1) != tk::LParen) continue;
        int aEnd = MatchingCloseBracket(T, eEnd + 1);
        if (Unclosed(aEnd, T)) continue;
        // The copies take positions i+2..eEnd for (E) and eEnd+1..aEnd for (A). Groups that are
        // unclosed are left as typed.
        std::u16string out = StrCopy(T, i + 2, eEnd - i - 1);
        out += Toks({tk::Percent, tk::LParen, StrAt(T, i)});
        out += StrCopy(T, eEnd + 1, aEnd - eEnd);
        out.push_back(tk::RParen);
        ReplaceTokens(T, i, aEnd - i + 1, out);
    }
}

void RewritePolarVariables(std::u16string& T, int Kind) {
    // θ is rewritten only for relations and user functions in ThetaMode 1. r is rewritten always,
    // but in point definitions RewritePointVariables has already made it p.r.
    const bool theta = (Kind == 0 || Kind == -3) && ThetaMode == 1;
    for (int i = StrLen(T); i >= 1; --i) {
        char16_t c = StrAt(T, i);
        if (c == tk::r || (theta && c == tk::Theta))
            ReplaceTokens(T, i, 1,
                          Toks({tk::LParen, c == tk::r ? tk::len : tk::arg, tk::LParen, tk::x,
                                tk::Comma, tk::y, tk::RParen, tk::RParen}));
    }
}

void RewriteRelation(std::u16string& T) {
    // rel ends on the last top-level comparison, since chains were joined by And before this pass.
    // Trailing blanks stay outside the new brackets. With slots 0 and 1 holding 0 and 1, x<2
    // becomes (x-(2)<0)-1.
    int rel = 0, depth = 0;
    for (int i = 1; i <= StrLen(T); ++i) {
        char16_t c = StrAt(T, i);
        depth += BracketDelta(c);
        if (depth == 0 && IsRelation(c)) rel = i;
    }
    if (rel == 0) return;
    int end = StrLen(T);
    while (end > rel && StrAt(T, end) == tk::Blank) --end;
    std::u16string out = Toks({tk::LParen});
    out += StrCopy(T, 1, rel - 1);
    out += Toks({tk::Minus, tk::LParen});
    out += StrCopy(T, rel + 1, end - rel);
    out +=
        Toks({tk::RParen, StrAt(T, rel), tk::SlotCode(0), tk::RParen, tk::Minus, tk::SlotCode(1)});
    out += StrCopy(T, end + 1, StrLen(T));
    T = out;
}

void BracketPostfixOperands(std::u16string& T) {
    for (int p = 1; p <= StrLen(T); ++p) {
        if (!PostfixOpTokens[StrAt(T, p)]) continue;
        int start = 1;
        if (StrAt(T, p - 1) == tk::RParen) start = std::max(MatchingOpenBracket(T, p - 1), 1);
        // The ')' is inserted first, at p + 1, which cannot move start. The '(' then shifts the
        // operator one place on, and p += 2 lands on the new ')'.
        InsertToken(T, p + 1, tk::RParen);
        InsertToken(T, start, tk::LParen);
        p += 2;
    }
}

void InsertImplicitMultiplication(std::u16string& T) {
    for (int i = StrLen(T) - 1; i >= 1; --i) {
        char16_t a = StrAt(T, i), b = StrAt(T, i + 1);
        // A constant slot followed by x, or a ')' followed by '(', gets tk::Dot inserted between
        // them.
        bool left = a == tk::RParen || VariableTokens[a] || YFunctionTokens[a] ||
                    ConstSlotTokens[a] || PostfixOpTokens[a];
        bool right = b == tk::LParen || VariableTokens[b] || PointTokens[b] || YFunctionTokens[b] ||
                     PrefixFunctionTokens[b];
        if (left && right) InsertToken(T, i + 1, tk::Dot);
    }
}

// Each user function call gets a mode as its new first argument. An integral token gives 3 and is
// replaced by the token 8 codes below it; tk::Prime gives 1 and the other prime token gives 2, the
// prime being deleted; anything else gives 0. So f'(x) becomes f(1, x).
void InsertUserFunctionMode(std::u16string& T) {
    for (int i = StrLen(T); i >= 1; --i) {
        char16_t u = StrAt(T, i);
        if (!UserFunctionTokens[u]) continue;
        int mode = 0;
        if (IntegralFunctionTokens[u]) {
            SetToken(T, i, static_cast<char16_t>(u - 8));
            mode = 3;
        } else if (PrimeTokens[StrAt(T, i + 1)]) {
            mode = StrAt(T, i + 1) == tk::Prime ? 1 : 2;
            StrDelete(T, i + 1, 1);
        }
        if (StrAt(T, i + 1) == tk::LParen) InsertTokens(T, i + 2, {tk::SlotCode(mode), tk::Comma});
    }
}

// solv(A0, A1) becomes solv(A1, A0), and solv(A0) becomes solv(1, A0). ExpandIntersection's
// solv(A0 = A1, A2) therefore ends as solv(A2, A0 = A1).
void SwapSolvArguments(std::u16string& T) {
    for (int i = 1; i <= StrLen(T); ++i) {
        if (StrAt(T, i) != tk::solv || StrAt(T, i + 1) != tk::LParen) continue;
        int close = MatchingCloseBracket(T, i + 1);
        if (Unclosed(close, T)) continue;
        std::vector<std::u16string> a;
        int count = 0;
        SplitArguments(T, i + 1, a, count, 1);
        if (count >= 2) return;
        std::u16string out = Toks({tk::LParen});
        out += count == 1 ? a[1] : Toks({tk::SlotCode(1)});
        out.push_back(tk::Comma);
        out += a[0];
        out.push_back(tk::RParen);
        ReplaceTokens(T, i + 1, close - i, out);
    }
}

// After f is deleted, its ')' sits at close - 1, so inserting at close puts f just behind the
// group: sin(x) becomes (x)sin. The loop runs backward, so a function inside a group moves before
// the one outside it, whose ')' stays where it was.
void MoveFunctionsBehind(std::u16string& T) {
    for (int i = StrLen(T); i >= 1; --i) {
        char16_t f = StrAt(T, i);
        if (!PrefixFunctionTokens[f] && !BinderTokens[f]) continue;
        const int close = MatchingCloseBracket(T, i + 1);
        const bool unclosed = Unclosed(close, T);
        StrDelete(T, i, 1);
        if (unclosed)
            T.push_back(f);
        else
            InsertToken(T, close, f); // close moved left by the deletion
    }
}

// A one-argument group gets ", 0" for P2, or ", 1" for the others, inserted before its ')'. So
// (k)P2 becomes (k, 0)P2, and part 0 is the point's combined text pV in the dependency walk.
void CompleteOneArgumentCalls(std::u16string& T) {
    for (int i = StrLen(T); i >= 2; --i) {
        char16_t f = StrAt(T, i);
        if ((f != tk::P2 && f != tk::Cells && f != tk::CellsP) || StrAt(T, i - 1) != tk::RParen)
            continue;
        if (GroupStartBefore(T, i) == 0 || CountArguments(T, i - 1, true) != 1) continue;
        InsertTokens(T, i - 1, {tk::Comma, tk::SlotCode(f == tk::P2 ? 0 : 1)});
    }
}

// The argument count, capped at 22 so it stays a fixed slot, becomes the last argument: (a, b, c)
// gets 3. User function calls are padded with slot 0 to five arguments, the mode included: (1, x)
// becomes (1, x, 0, 0, 0).
void AppendArgumentCounts(std::u16string& T) {
    for (int i = StrLen(T); i >= 2; --i) {
        char16_t f = StrAt(T, i);
        if (StrAt(T, i - 1) != tk::RParen || GroupStartBefore(T, i) == 0) continue;
        if (MultiArgFunctionTokens[f]) {
            int n = std::min(CountArguments(T, i - 1, true), 22);
            InsertTokens(T, i - 1, {tk::Comma, tk::SlotCode(n)});
        } else if (UserFunctionTokens[f]) {
            for (int n = CountArguments(T, i - 1, true); n < 5; ++n)
                InsertTokens(T, i - 1, {tk::Comma, tk::SlotCode(0)});
        }
    }
}
