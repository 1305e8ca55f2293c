/*
 * Rewrites a formula's token string in place so that every grouping the notation leaves implicit
 * is spelled out with bracket tokens. BuildDisplayForm runs a fixed chain of passes over one
 * shared string, and each pass addresses tokens by 1-based position through StrAt and StrLen. A
 * pass that inserts tokens either walks backwards, inserts only after the current position, or
 * skips over what it inserted, so positions still to be visited stay valid. Passes lean on earlier
 * ones: the blank appended first means "no operand", the caret pass's exponent groups are what the
 * trig-power pass looks for, and juxtaposition marks live only until RemoveMarks.
 */
#include "engine/display_form.h"

#include "engine/bracket_scan.h"
#include "engine/constant_slots.h"
#include "engine/token_edit.h"
#include "engine/token_table.h"

#include <vector>

namespace {

bool IsPrefixOrBinder(char16_t c) {
    return PrefixFunctionTokens[c] || BinderTokens[c];
}
bool IsPlainUserFunction(char16_t c) {
    return UserFunctionTokens[c] && !IntegralFunctionTokens[c];
}
// Functions drawn without brackets around a single argument (sin x, ln x, -x, not x).
bool IsBareFunction(char16_t c) {
    switch (c) {
    case tk::sin:
    case tk::cos:
    case tk::tan:
    case tk::sinh:
    case tk::cosh:
    case tk::tanh:
    case tk::log:
    case tk::ln:
    case tk::UMinus:
    case tk::arcsin:
    case tk::arccos:
    case tk::arctan:
    case tk::Not: return true;
    default: return false;
    }
}
// Functions that always take a bracketed argument list.
bool TakesBracketList(char16_t c) {
    return PlainFunctionTokens[c] || TwoArgFunctionTokens[c] || MultiArgFunctionTokens[c] ||
           BinderTokens[c] || UserFunctionTokens[c] || c == tk::stepsize;
}

// The atoms of an operand run (rule R).
bool IsRunAtom(char16_t c, bool MarkIsAtom) {
    return VariableTokens[c] || PointTokens[c] || ConstSlotTokens[c] || YFunctionTokens[c] ||
           PrefixFunctionTokens[c] || PostfixOpTokens[c] || c == tk::Caret || c == tk::LParen ||
           BinderTokens[c] || PrimeTokens[c] || (MarkIsAtom && c == tk::JuxtapositionMark);
}

struct RunRules {
    // Whether a JuxtapositionMark continues the run; false makes a function's operand stop before
    // a function written straight after it.
    bool markIsAtom = false;
    bool primes = true;            // primes are atoms
    bool blankAfterPrefix = false; // a blank after a prefix function belongs to the run
    bool groupOnlyAtStart = false; // a "(" after the first token ends the run
};

// The last position of the run of atoms that starts at From; From - 1 when it is empty, and a
// position past the end (MatchingCloseBracket's) when a group in it stays open to the end.
int RunEnd(const std::u16string& T, int From, const RunRules& R) {
    int end = From - 1;
    int k = From;
    while (k <= StrLen(T)) {
        char16_t c = StrAt(T, k);
        if (!R.primes && PrimeTokens[c]) break;
        if (!IsRunAtom(c, R.markIsAtom)) break;
        // A bracket group counts as one atom: k jumps to its closing bracket, so x(a+b) runs over
        // the whole group even though + is no atom.
        if (c == tk::LParen) {
            if (R.groupOnlyAtStart && k > From) break;
            // A group still open runs to the end of the text, which closes nothing.
            int m = MatchingCloseBracket(T, k);
            if (Unclosed(m, T)) return m;
            k = m;
        } else if (R.blankAfterPrefix && PrefixFunctionTokens[c] && StrAt(T, k + 1) == tk::Blank) {
            ++k;
        }
        end = k;
        ++k;
    }
    return end;
}

// Rule R: brackets the operand of every operator of Ops.
template <typename InOps> void GroupOperands(std::u16string& T, InOps inOps, bool MarkIsAtom) {
    // Stops before the last position, which after RemoveOperatorBlanks holds the appended blank.
    for (int i = 1; i < StrLen(T); ++i) {
        char16_t t = StrAt(T, i);
        if (!inOps(t)) continue;
        char16_t next = StrAt(T, i + 1);
        // An operator followed straight by another operator has no operand to group and is left as
        // typed.
        if (PostfixOpTokens[next] || BinaryOpTokens[next]) continue;
        int o = i;
        if (UserFunctionTokens[t] && PrimeTokens[next]) ++o;
        int end;
        // A function that takes a bracket list uses that list as its operand, however many
        // arguments it holds.
        if (TakesBracketList(t) && StrAt(T, o + 1) == tk::LParen) {
            end = MatchingCloseBracket(T, o + 1);
        } else {
            RunRules rules;
            rules.markIsAtom = MarkIsAtom;
            // The exponent of sin^2(x) is the 2 alone; the group after it is the argument.
            rules.groupOnlyAtStart = t == tk::Caret && TrigFunctionTokens[StrAt(T, i - 1)];
            // The run is the operand: x^yz gives x^(yz), because the run takes both variables and
            // stops at the first non-atom such as + or a blank.
            end = RunEnd(T, o + 1, rules);
        }
        if (end < o + 1) continue;
        bool oneGroup = StrAt(T, o + 1) == tk::LParen && MatchingCloseBracket(T, o + 1) == end;
        // An operand that is already one bracket group is left alone, except after a bare function
        // or a slash. There, sin(x) becomes sin((x)) and 1/(x+1) becomes 1/((x+1)), so the pair
        // that MarkGroup deletes or MarkDenominator turns into markup in the drawing text is the
        // added one, and the typed pair is still drawn.
        if (!IsBareFunction(t) && oneGroup && t != tk::Slash) continue;
        // The closing bracket goes in first, so inserting the opening one before it leaves end
        // valid; an operand whose group never closes gets no closing bracket and stays open like
        // the typed text.
        if (end <= StrLen(T)) InsertToken(T, end + 1, tk::RParen);
        InsertToken(T, o + 1, tk::LParen);
    }
}

void RemoveOperatorBlanks(std::u16string& T) {
    // Walks backwards so each deletion shifts only positions already visited. Blanks next to
    // postfix operators, slash and caret, or after a prefix function, go because a blank ends a
    // run in RunEnd.
    for (int i = StrLen(T) - 1; i >= 2; --i) {
        if (StrAt(T, i) != tk::Blank) continue;
        char16_t next = StrAt(T, i + 1), prev = StrAt(T, i - 1);
        if (PostfixOpTokens[next] || next == tk::Slash || next == tk::Caret ||
            PrefixFunctionTokens[prev] || prev == tk::Slash || prev == tk::Caret)
            StrDelete(T, i, 1);
    }
    // WrapFunctionApplications treats a function followed only by this appended blank as having no
    // operand.
    T.push_back(tk::Blank);
}

void InsertPairConstructors(std::u16string& T) {
    // Starts four before the end since a pair needs at least "(", a, comma, b and ")"; walking
    // backwards means an inserted CPS only shifts positions already passed.
    for (int i = StrLen(T) - 4; i >= 1; --i) {
        // A bracket of exactly two arguments that is not the list of a function, binder or primed
        // function is a pair: (a,b) becomes CPS(a,b), which the routine tables map to PairRoutine.
        if (StrAt(T, i) != tk::LParen || CountArguments(T, i, false) != 2) continue;
        char16_t prev = StrAt(T, i - 1);
        if (i == 1 || !(PrefixFunctionTokens[prev] || BinderTokens[prev] || PrimeTokens[prev]))
            InsertToken(T, i, tk::CPS);
    }
}

void InsertVectorFunctions(std::u16string& T) {
    for (int i = StrLen(T) - 1; i >= 1; --i) {
        char16_t p = StrAt(T, i), q = StrAt(T, i + 1);
        // Two adjacent point letters form a vector: PQ becomes VEC(P,Q) and [PQ] becomes
        // NORM(P,Q), so this must run before BracketsToAbs. Scanning backwards pairs the last two
        // first: PQR gives P VEC(Q,R), after which P and VEC are not two points.
        if (!PointTokens[p] || !PointTokens[q]) continue;
        if (i > 1 && i < StrLen(T) - 1 && StrAt(T, i - 1) == tk::LBracket &&
            StrAt(T, i + 2) == tk::RBracket) {
            ReplaceTokens(T, i - 1, 4, Toks({tk::NORM, tk::LParen, p, tk::Comma, q, tk::RParen}));
        } else {
            ReplaceTokens(T, i, 2, Toks({tk::VEC, tk::LParen, p, tk::Comma, q, tk::RParen}));
        }
    }
}

void NormalizeLog(std::u16string& T) {
    for (int i = 1; i <= StrLen(T); ++i) {
        char16_t c = StrAt(T, i);
        // log without a bracket becomes the one-argument log, and log with a bracket of two
        // arguments becomes LogBase; a bracket of any other count keeps the token it had.
        if (c != tk::log && c != tk::LogBase) continue;
        if (StrAt(T, i + 1) != tk::LParen)
            SetToken(T, i, tk::log);
        else if (CountArguments(T, i + 1, false) == 2)
            SetToken(T, i, tk::LogBase);
    }
}

void MarkJuxtaposedFunctions(std::u16string& T) {
    for (int i = StrLen(T); i >= 2; --i) {
        char16_t c = StrAt(T, i), prev = StrAt(T, i - 1);
        // Marks a function written straight after an operand, as cos in sinxcosy; no mark follows
        // a prefix function, slash, caret or blank. In the prefix pass the mark stops sin's
        // operand at x, giving sin(x) and cos(y); in the slash and radical pass it is an atom, so
        // 1/ysinx keeps ysinx as the denominator.
        if (!IsPrefixOrBinder(c)) continue;
        if (PrefixFunctionTokens[prev] || prev == tk::Slash || prev == tk::Caret ||
            prev == tk::Blank)
            continue;
        InsertToken(T, i, tk::JuxtapositionMark);
    }
}

void GroupTrigPowerArgument(std::u16string& T) {
    for (int i = 1; i < StrLen(T) - 1; ++i) {
        // After the caret pass, sin^2 x reads sin^(2) x; this brackets the run after the exponent
        // group, giving sin^(2)(x). The blank after the exponent is deleted first because a blank
        // would end the run at once, and primes are kept out of the run.
        if (!TrigFunctionTokens[StrAt(T, i)] || StrAt(T, i + 1) != tk::Caret) continue;
        int m = MatchingCloseBracket(T, i + 2);
        if (StrAt(T, i + 2) != tk::LParen || Unclosed(m, T)) continue;
        int c = m + 1;
        // Only the trailing blank follows the exponent, so there is no argument to bracket.
        if (c >= StrLen(T)) continue;
        if (StrAt(T, c) == tk::Blank) StrDelete(T, c, 1);
        RunRules rules;
        rules.primes = false;
        rules.blankAfterPrefix = true;
        int end = RunEnd(T, c, rules);
        if (end < c) continue;
        if (end <= StrLen(T)) InsertToken(T, end + 1, tk::RParen);
        InsertToken(T, c, tk::LParen);
    }
}

void RemoveMarks(std::u16string& T, char16_t mark) {
    std::erase(T, mark);
}

void WrapFunctionApplications(std::u16string& T) {
    // Brackets each whole application with its function token, so sin(x) becomes (sin(x));
    // MarkGroup later turns this outer pair into GroupStart and an end mark.
    for (int i = 1; i <= StrLen(T); ++i) {
        char16_t t = StrAt(T, i);
        if (!IsPrefixOrBinder(t)) continue;
        int j = i + 1;
        if (TrigFunctionTokens[t] && StrAt(T, i + 1) == tk::Caret) {
            j = MatchingCloseBracket(T, i + 2) + 1;
            if (j < StrLen(T) && StrAt(T, j) == tk::Blank) ++j;
        } else if (IsPlainUserFunction(t) && PrimeTokens[StrAt(T, i + 1)]) {
            j = i + 2;
        }
        // A function without an operand stays bare, so the end check sees it.
        if (j > StrLen(T) || (j == StrLen(T) && StrAt(T, j) == tk::Blank)) continue;
        // An operand that is a bracket group ends at its closing bracket; any other operand is
        // taken as the single token at j.
        if (StrAt(T, j) == tk::LParen) j = MatchingCloseBracket(T, j);
        if (j <= StrLen(T)) InsertToken(T, j + 1, tk::RParen);
        InsertToken(T, i, tk::LParen);
        // Steps past the inserted bracket so the same function is not visited again.
        ++i;
    }
}

void RewriteCase(std::u16string& T) {
    // Walks backwards so a case nested in another case's arguments is rewritten before the outer
    // one is split.
    for (int i = StrLen(T); i >= 1; --i) {
        if (StrAt(T, i) != tk::Case || StrAt(T, i + 1) != tk::LParen) continue;
        int close = MatchingCloseBracket(T, i + 1);
        if (Unclosed(close, T)) continue;
        std::vector<std::u16string> args;
        int count = 0;
        SplitArguments(T, i + 1, args, count, 21);
        // At most 22 arguments are used, alternating condition and value, with an odd last one as
        // fallback. With n = 5 and args a, 1, b, 2, 3 the result is caseno((execno(a,b)),1,2,3);
        // with an even n the fallback is FalseValue.
        int n = std::min(count + 1, 22);
        int pairs = n / 2;
        std::u16string conditions, values;
        for (int k = 0; k < pairs; ++k) {
            if (k > 0) conditions.push_back(tk::Comma);
            conditions += args[static_cast<std::size_t>(2 * k)];
            values.push_back(tk::Comma);
            values += args[static_cast<std::size_t>(2 * k + 1)];
        }
        std::u16string fallback =
            n % 2 == 1 ? args[static_cast<std::size_t>(n - 1)] : Toks({tk::FalseValue});
        std::u16string out = Toks({tk::caseno, tk::LParen, tk::LParen, tk::execno, tk::LParen});
        out += conditions;
        out += Toks({tk::RParen, tk::RParen});
        out += values;
        out.push_back(tk::Comma);
        out += fallback;
        out.push_back(tk::RParen);
        ReplaceTokens(T, i, close - i + 1, out);
    }
}

void GroupPostfixBase(std::u16string& T) {
    for (int i = 2; i < StrLen(T); ++i) {
        char16_t t = StrAt(T, i);
        if (!(PostfixOpTokens[t] || t == tk::Caret) || IsPrefixOrBinder(StrAt(T, i - 1))) continue;
        // .x, .y or .r after two point letters brackets both letters together as the base.
        if (i > 2 && (t == tk::DotX || t == tk::DotY || t == tk::DotR) &&
            PointTokens[StrAt(T, i - 1)] && PointTokens[StrAt(T, i - 2)]) {
            InsertToken(T, i, tk::RParen);
            InsertToken(T, i - 2, tk::LParen);
            i += 2;
            continue;
        }
        int b = i - 1;
        while (b >= 1 && (PostfixOpTokens[StrAt(T, b)] || StrAt(T, b) == tk::Caret)) --b;
        int start = StrAt(T, b) == tk::RParen ? MatchingOpenBracket(T, b) : b;
        InsertToken(T, i, tk::RParen);
        if (start > 0) InsertToken(T, start, tk::LParen);
        i += 2;
    }
}

bool InNumeratorRun(char16_t c) {
    return VariableTokens[c] || PointTokens[c] || ConstSlotTokens[c] || YFunctionTokens[c] ||
           PostfixOpTokens[c] || PrefixFunctionTokens[c] || c == tk::Caret || c == tk::Slash ||
           BinderTokens[c];
}

void GroupNumerators(std::u16string& T) {
    for (int i = 2; i <= StrLen(T); ++i) {
        if (StrAt(T, i) != tk::Slash) continue;
        // Walks left over whole bracket groups and run tokens, slashes included. a/b/c, by now
        // a/(b)/(c), becomes (a)/(b)/(c) at the first slash and ((a)/(b))/(c) at the second.
        int k = i - 1;
        while (k >= 1) {
            char16_t c = StrAt(T, k);
            if (c == tk::RParen) {
                int m = MatchingOpenBracket(T, k);
                if (m == 0) break;
                k = m - 1;
            } else if (InNumeratorRun(c)) {
                --k;
            } else {
                break;
            }
        }
        int start = k + 1;
        // No numerator when the token before the slash is neither a run token nor a closed group,
        // as after a binary operator.
        if (start > i - 1) continue;
        InsertToken(T, i, tk::RParen);
        InsertToken(T, start, tk::LParen);
        i += 2;
    }
}

void StripBlanks(std::u16string& T) {
    // Deletes every blank before the last position except one standing between two point letters.
    for (int i = StrLen(T) - 1; i >= 1; --i)
        if (StrAt(T, i) == tk::Blank &&
            !(PointTokens[StrAt(T, i - 1)] && PointTokens[StrAt(T, i + 1)]))
            StrDelete(T, i, 1);
}

} // namespace

void BracketsToAbs(std::u16string& T) {
    for (int i = StrLen(T); i >= 1; --i) {
        if (StrAt(T, i) == tk::LBracket)
            ReplaceTokens(T, i, 1, Toks({tk::abs, tk::LParen}));
        else if (StrAt(T, i) == tk::RBracket)
            SetToken(T, i, tk::RParen);
    }
}

void BracketMultiArguments(std::u16string& T) {
    // Walks backwards so a call nested in another call's arguments is bracketed before the outer
    // call's bounds are read.
    for (int i = StrLen(T); i >= 1; --i) {
        if (!MultiArgFunctionTokens[StrAt(T, i)] || StrAt(T, i + 1) != tk::LParen) continue;
        int open = i + 1;
        int close = MatchingCloseBracket(T, open);
        if (Unclosed(close, T)) continue;
        // bounds holds the opening bracket, each top-level comma and the closing bracket, and
        // segments are wrapped last to first so inserts never move a bound still to be used. For
        // max(a,b), bounds 2, 4, 6 give max((a),(b)).
        std::vector<int> bounds{open};
        for (int c = NextTopLevelComma(T, open); c != 0; c = NextTopLevelComma(T, c))
            bounds.push_back(c);
        bounds.push_back(close);
        for (std::size_t k = bounds.size() - 1; k >= 1; --k) {
            InsertToken(T, bounds[k], tk::RParen);
            InsertToken(T, bounds[k - 1] + 1, tk::LParen);
        }
    }
}

void BuildDisplayForm(std::u16string& T, bool Compile) {
    RemoveOperatorBlanks(T);
    InsertPairConstructors(T);
    InsertVectorFunctions(T);
    BracketsToAbs(T);
    NormalizeLog(T);
    // The caret pass runs first so an exponent is one group before fractions and functions take
    // their runs: 1/x^2 becomes 1/x^(2), then 1/(x^(2)) in the slash pass.
    GroupOperands(
        T, [](char16_t c) { return c == tk::Caret; }, true);
    MarkJuxtaposedFunctions(T);
    GroupTrigPowerArgument(T);
    GroupOperands(
        T,
        [](char16_t c) {
            return c == tk::Slash || c == tk::Sqrt || c == tk::Cbrt || c == tk::conj;
        },
        true);
    GroupOperands(
        T,
        [](char16_t c) {
            return PrefixFunctionTokens[c] && c != tk::Sqrt && c != tk::Cbrt && c != tk::conj;
        },
        false);
    RemoveMarks(T, tk::JuxtapositionMark);
    WrapFunctionApplications(T);
    if (Compile) {
        BracketMultiArguments(T);
        RewriteCase(T);
    }
    // Postfix bases and numerators come last, when every operand group exists, so they can take
    // those groups whole.
    GroupPostfixBase(T);
    GroupNumerators(T);
    StripBlanks(T);
}
