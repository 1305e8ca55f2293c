#include "engine/postfix.h"

#include "engine/bracket_scan.h"
#include "engine/token_edit.h"
#include "engine/token_table.h"

#include <array>

namespace {

bool IsAtom(char16_t c) {
    return VariableTokens[c] || ConstSlotTokens[c] || PointTokens[c] || YFunctionTokens[c];
}

} // namespace

void ConvertLevelToPostfix(std::u16string& T, const TTokenSet& Ops) {
    if (StrLen(T) < 3) return;
    // The brackets put around the last operation when they enclose a balanced stretch: in a
    // chain a+b+c that operation is the next one's left operand, whose "(" would otherwise be
    // searched for across the whole chain converted so far, again for every operator.
    int wrapOpen = 0, wrapClose = 0;
    for (int p = 2; p < StrLen(T); ++p) {
        char16_t op = StrAt(T, p);
        if (!Ops[op]) continue;
        int e = p + 1;
        const char16_t right = StrAt(T, p + 1);
        bool balancedRight = right != tk::LParen && right != tk::RParen;
        if (!IsAtom(right) && right == tk::LParen) {
            int close = MatchingCloseBracket(T, p + 1);
            if (!Unclosed(close, T)) {
                std::u16string inside = StrCopy(T, p + 2, close - p - 2);
                ConvertLevelToPostfix(inside, Ops);
                ReplaceTokens(T, p + 2, close - p - 2, inside);
                e = p + 2 + StrLen(inside);
                balancedRight = true;
            }
        }
        StrDelete(T, p, 1);
        InsertToken(T, e, op); // e moved left by one: the operator lands right after it
        int start;
        if (IsAtom(StrAt(T, p - 1)))
            start = p - 1;
        else if (p - 1 == wrapClose)
            start = wrapOpen;
        else
            start = MatchingOpenBracket(T, p - 1);
        InsertToken(T, e + 1, tk::RParen);
        InsertToken(T, std::max(start, 1), tk::LParen);
        const bool balancedLeft = IsAtom(StrAt(T, p)) || (start > 0 && StrAt(T, p) == tk::RParen);
        wrapOpen = balancedLeft && balancedRight ? std::max(start, 1) : 0;
        wrapClose = wrapOpen > 0 ? e + 2 : 0;
        p = e + 2;
    }
}

void RemoveBrackets(std::u16string& T) {
    std::erase_if(T,
                  [](char16_t c) { return c == tk::LParen || c == tk::RParen || c == tk::Comma; });
}

const TTokenSet& PrecedenceLevel(int Level) {
    static const std::array<TTokenSet, PrecedenceLevelCount> levels = [] {
        std::array<TTokenSet, PrecedenceLevelCount> l;
        for (char16_t c : {tk::Caret, tk::Percent}) IncludeToken(l[0], c);
        for (char16_t c : {tk::Cross, tk::Dot, tk::Slash, tk::Mod}) IncludeToken(l[1], c);
        for (char16_t c : {tk::Plus, tk::Minus}) IncludeToken(l[2], c);
        for (char16_t c : {tk::Ge, tk::Le, tk::Ne, tk::Gt, tk::Lt, tk::Eq}) IncludeToken(l[3], c);
        IncludeToken(l[4], tk::And);
        IncludeToken(l[5], tk::Or);
        return l;
    }();
    return levels[static_cast<std::size_t>(Level)];
}
