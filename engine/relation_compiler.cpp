/*
 * Compiles relations, which are conditions joined by and/or. CompileEquation first inlines
 * references to other relations with CheckReferences and rewrites a<x<b as (a<x)and(x<b). It then
 * splits the condition at top-level and/or with TakeCondition, compiling each condition and the
 * difference it compares with zero. The differences are multiplied into equationP.
 * CompileAllEquations runs CompileEquation depth-first, so relations that are referred to come
 * first, and CompileConstantList compiles plain lists of numbers.
 */
#include "engine/relation_compiler.h"

#include "core/document_tables.h"
#include "core/object_lookup.h"
#include "core/template_records.h"
#include "engine/bracket_scan.h"
#include "engine/compile_entry.h"
#include "engine/compile_passes.h"
#include "engine/compiler.h"
#include "engine/constant_slots.h"
#include "engine/formula_limits.h"
#include "engine/lexer.h"
#include "engine/postfix.h"
#include "engine/token_edit.h"
#include "engine/token_table.h"

#include <vector>

namespace {

// Inlining a relation that refers to itself, directly or through others, would never end.
constexpr int MaxReferenceSweeps = 9;

// The relation tokens other than and/or, which are the comparisons.
bool IsComparison(char16_t c) {
    return LogicRelationTokens[c] && !AndOrTokens[c];
}

// Strips repeatedly, so ((a<b)) becomes a<b.
void StripAllOuterBrackets(std::u16string& T) {
    while (StripOuterBrackets(T)) {
    }
}

void DropTrailingBlanks(std::u16string& T) {
    while (!T.empty() && T.back() == tk::Blank) T.pop_back();
}

// The position of the innermost "(" still open before P; 0 at depth 0.
int EnclosingOpen(const std::u16string& T, int P, int& Depth) {
    // A stack of open positions; a ")" with nothing open is ignored.
    std::vector<int> open;
    for (int i = 1; i < P; ++i) {
        if (StrAt(T, i) == tk::LParen) open.push_back(i);
        if (StrAt(T, i) == tk::RParen && !open.empty()) open.pop_back();
    }
    Depth = static_cast<int>(open.size());
    return open.empty() ? 0 : open.back();
}

// a<x<b becomes (a<x)and(x<b), at the top level or directly inside a group of and/or.
void ExpandChainedRelationsBracketed(std::u16string& T) {
    // After each expansion p resumes at the second comparison, so a<x<b<c is expanded link by
    // link.
    for (int p = 1; p <= StrLen(T); ++p) {
        if (!IsComparison(StrAt(T, p))) continue;
        std::u16string rest = StrCopy(T, p + 1, StrLen(T));
        // q is relative to rest, so the next comparison stands at p+q in T.
        int q = FindTopLevelRelation(rest);
        if (q == 0) continue;
        int depth = 0;
        int open = EnclosingOpen(T, p, depth);
        bool joined = depth == 0;
        // Inside one group the expansion happens only when the group starts the text or an and/or
        // stands one or two tokens before its "(".
        if (depth == 1)
            joined =
                open == 1 || AndOrTokens[StrAt(T, open - 1)] || AndOrTokens[StrAt(T, open - 2)];
        if (!joined) continue;
        std::u16string between = StrCopy(rest, 1, q - 1);
        // For a<x<b and p=2: q=2, so ")and(x" is inserted before the second "<", T becomes
        // (a<x)and(x<b) and second is 9, the position of that "<".
        std::u16string inserted = Toks({tk::RParen, tk::And, tk::LParen}) + between;
        StrInsert(inserted, T, p + q);
        int second = p + q + StrLen(inserted) + 1;
        T = Toks({tk::LParen}) + T + Toks({tk::RParen});
        const int before = StrLen(T);
        StripOuterBrackets(T);
        // When StripOuterBrackets removes a pair, the second comparison moves one place left.
        second -= (before - StrLen(T)) / 2;
        p = second - 1;
    }
}

// The next condition of Rest and whether "and" follows it.
std::u16string TakeCondition(std::u16string& Rest, bool& FollowedByAnd) {
    while (StrAt(Rest, 1) == tk::Blank) StrDelete(Rest, 1, 1);
    FollowedByAnd = false;
    std::u16string part;
    // Without a leading "(" the whole rest is one condition.
    if (StrAt(Rest, 1) != tk::LParen) {
        part = Rest;
        Rest.clear();
    } else {
        int close = MatchingCloseBracket(Rest, 1);
        if (Unclosed(close, Rest)) {
            part = Rest;
            Rest.clear();
        } else {
            // stop starts past the end, so a group with no following and/or takes the rest.
            int stop = StrLen(Rest) + 1, depth = 0;
            for (int i = close + 1; i <= StrLen(Rest); ++i) {
                char16_t c = StrAt(Rest, i);
                depth += BracketDelta(c);
                if (depth == 0 && AndOrTokens[c]) {
                    stop = i;
                    break;
                }
            }
            int stretchEnd = stop - 1;
            while (stretchEnd > close && StrAt(Rest, stretchEnd) == tk::Blank) --stretchEnd;
            // When only blanks follow the bracket group, the condition is the group's contents;
            // otherwise it is the whole stretch up to the and/or.
            part = stretchEnd == close ? StrCopy(Rest, 2, close - 2) : StrCopy(Rest, 1, stop - 1);
            // Past the end StrAt gives 0, so an "or" and the end both leave FollowedByAnd false.
            FollowedByAnd = StrAt(Rest, stop) == tk::And;
            Rest = StrCopy(Rest, stop + 1, StrLen(Rest));
        }
    }
    StripOuterBrackets(part);
    return part;
}

bool CompileRelationPart(TTarvikfunction& F, int ExtraToken) {
    return CompileFunction(F, KindRelation, false, ExtraToken);
}

// Part ends with "- 1" after RewriteRelation; the difference is L-(R) of "(L-(R) rel 0)".
bool EndsWith(const std::u16string& T, std::initializer_list<char16_t> tail) {
    if (T.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), T.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

} // namespace

bool CheckReferences(std::u16string& T, QString& Msg) {
    // Each sweep inlines the references present at its start. References brought in by inlined
    // text wait for the next sweep.
    for (int sweep = 0; sweep <= MaxReferenceSweeps; ++sweep) {
        bool changed = false;
        // Walking right to left keeps the positions still to be visited unmoved by a replacement.
        for (int i = StrLen(T); i >= 1; --i) {
            // Codes above 1000 read index 0, so the lookup stays within its table.
            int index = CurveIndexOfToken[StrAt(T, i) <= 1000 ? StrAt(T, i) : 0];
            if (index == 0) continue;
            if (sweep == MaxReferenceSweeps) break; // still references left: a cycle
            std::u16string inserted = CfnFunctions[index].equation.DispType;
            if (inserted.empty()) {
                T.clear();
                Msg = QStringLiteral("参照先の関数がありません");
                return false;
            }
            // A relation with a top-level "and" is inserted bare; any other is bracketed so it
            // stays one operand.
            if (!HasTopLevelAnd(inserted))
                inserted = Toks({tk::LParen}) + inserted + Toks({tk::RParen});
            ReplaceTokens(T, i, 1, inserted);
            // Each reference copies the whole text of its relation: a relation referring to
            // others more than once grows exponentially with the depth of the references.
            if (StrLen(T) > MaxFormulaLength) {
                T.clear();
                Msg = FormulaTooLongMessage();
                return false;
            }
            changed = true;
        }
        // Succeeds only after a sweep that changed nothing and left no curve token.
        if (!changed) {
            bool left = false;
            for (char16_t c : T) left = left || CurveTokens[c];
            if (!left) return true;
        }
    }
    T.clear();
    Msg = QStringLiteral("参照先の関数がありません");
    return false;
}

bool CompileEquation(TEquationFunction& E) {
    const int extra = PointIndexOfLetter(QString(E.LocusPointchar));
    E.equation = E.equationO;
    E.subequations.clear();
    E.equation.ExecType.clear();
    // Text holding the error token is not compiled at all.
    if (E.equationO.DispType.find(tk::ErrorCode) != std::u16string::npos) {
        E.equationO.ExecType.clear();
        E.equationP = BlankFunction;
        return false;
    }
    QString msg;
    std::u16string working = E.equation.DispType;
    if (!CheckReferences(working, msg)) {
        E.equation = BlankFunction;
        E.equationP = BlankFunction;
        return false;
    }
    E.equation.DispType = working;
    StripAllOuterBrackets(E.equation.DispType);
    ExpandChainedRelationsBracketed(E.equation.DispType);
    E.equationP = E.equation;

    std::vector<std::u16string> differences;
    std::u16string rest = E.equation.DispType;
    int k = -1;
    // At most 16 conditions are taken, k running 0..15 as the index of andflgs.
    while (!rest.empty() && k < 15) {
        ++k;
        bool followedByAnd = false;
        std::u16string part = TakeCondition(rest, followedByAnd);
        RewriteRelation(part);
        DropTrailingBlanks(part);

        TTarvikfunction sub = E.equation;
        sub.DispType = part;
        TokensToText(sub);
        StripOuterBrackets(sub.DispType);
        CompileRelationPart(sub, extra);
        DropTrailingBlanks(sub.ExecType);

        TTarvikfunction difference = E.equation;
        // Cutting the trailing minus and slot 1, then a trailing comparison with slot 0, leaves
        // only the difference.
        if (EndsWith(part, {tk::Minus, tk::SlotCode(1)})) part.resize(part.size() - 2);
        difference.DispType = part;
        TokensToText(difference);
        StripOuterBrackets(difference.DispType);
        DropTrailingBlanks(difference.DispType);
        if (difference.DispType.size() >= 2 && difference.DispType.back() == tk::SlotCode(0) &&
            IsComparison(difference.DispType[difference.DispType.size() - 2]))
            difference.DispType.resize(difference.DispType.size() - 2);
        // A condition with an empty difference ends the split and is not kept.
        if (difference.DispType.empty()) {
            --k;
            break;
        }
        CompileRelationPart(difference, extra);
        E.subequations.push_back(sub);
        differences.push_back(difference.DispType);
        E.andflgs[k] = followedByAnd;
    }

    // Each later compile runs only when the earlier ones succeeded, so ok is true only when all
    // three compiled.
    bool ok = CompileRelationPart(E.equation, extra);
    if (ok) ok = CompileRelationPart(E.equationO, extra);

    std::u16string product;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        if (i > 0) product.push_back(tk::Dot);
        product += Toks({tk::LParen}) + differences[i] + Toks({tk::RParen});
    }
    // Two conditions with differences d1 and d2 give (d1)·(d2), followed by Eq and slot 0.
    if (!product.empty()) product += Toks({tk::Eq, tk::SlotCode(0)});
    E.equationP.DispType = product;
    E.equationP.ExecType.clear();
    if (ok) ok = CompileRelationPart(E.equationP, extra);
    TokensToText(E.equationP);
    TokensToText(E.equationO);
    return ok;
}

char16_t TrailingRelationToken(const std::u16string& ExecTokens) {
    std::u16string t = ExecTokens;
    DropTrailingBlanks(t);
    // The expected tail is a comparison, slot 1 and a minus, so at least three tokens are needed.
    if (t.size() < 3 || !EndsWith(t, {tk::SlotCode(1), tk::Minus})) return 0;
    char16_t rel = t[t.size() - 3];
    return LogicRelationTokens[rel] ? rel : 0;
}

void CompileConstantList(TTarvikfunction& F, int Count) {
    F.ExecType.clear();
    std::u16string T = F.DispType;
    NormalizeBlanksAndSigns(T);
    MarkUnaryMinus(T);
    int last = 0;
    QString msg;
    ExtractConstants(T, F.ConstList, F.constvalueList, last, msg);
    // Moves each unary minus behind the token after it, giving postfix order. Walking down means a
    // moved minus is not met again.
    for (int i = StrLen(T) - 1; i >= 1; --i)
        if (StrAt(T, i) == tk::UMinus)
            std::swap(T[static_cast<std::size_t>(i - 1)], T[static_cast<std::size_t>(i)]);
    if (Count > 1) T.push_back(tk::CPS);
    RemoveBrackets(T);
    F.ExecType = T;
    F.Lastconst = static_cast<std::uint8_t>(last);
}

void CompileAllEquations() {
    constexpr int count = BoundedArray<TEquationFunction, 1, MaxCfn>::High();
    // A relation that is already in progress returns at once, so a cycle of references does not
    // recurse forever. CheckReferences then rejects it.
    std::vector<int> state(count + 1, 0); // 0 to do, 1 in progress, 2 done
    auto visit = [&](auto&& self, int i) -> void {
        if (state[static_cast<std::size_t>(i)] != 0) return;
        state[static_cast<std::size_t>(i)] = 1;
        for (char16_t c : CfnFunctions[i].equationO.DispType) {
            int j = c <= 1000 ? CurveIndexOfToken[c] : 0;
            // A relation that refers to itself is not visited again.
            if (j != 0 && j != i) self(self, j);
        }
        CompileEquation(CfnFunctions[i]);
        state[static_cast<std::size_t>(i)] = 2;
    };
    for (int i = 1; i <= count; ++i) visit(visit, i);
}
