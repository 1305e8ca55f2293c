// The typesetter's drawing text: the display form with its brackets turned into layout
// markup (groups, fractions, exponents, radicals, vectors, absolute-value bars).
#include "core/start_globals.h"
#include "engine/bracket_scan.h"
#include "engine/constant_slots.h"
#include "engine/display_form.h"
#include "engine/formula_limits.h"
#include "engine/lexer.h"
#include "engine/token_edit.h"
#include "engine/token_table.h"

namespace {

bool TakesBracketList(char16_t c) {
    return PlainFunctionTokens[c] || TwoArgFunctionTokens[c] || MultiArgFunctionTokens[c] ||
           BinderTokens[c] || UserFunctionTokens[c] || c == tk::stepsize;
}

// Turns the brackets the grouping passes added into markup. For a function or binder, (sin(x))
// becomes GroupStart sin x M, and the operand brackets are kept only for functions that take a
// bracket list. For other operators, x^(2) becomes x^2 M.
void MarkGroup(std::u16string& T, int i, char16_t M) {
    char16_t t = StrAt(T, i);
    int j = i + 1;
    if (TrigFunctionTokens[t] && StrAt(T, i + 1) == tk::Caret) {
        if (StrAt(T, j + 1) == tk::LParen) {
            j = MatchingCloseBracket(T, j + 1) + 1;
            if (StrAt(T, j) == tk::Blank) ++j;
        }
        if (j > StrLen(T)) return;
    }
    if (PrefixFunctionTokens[t] || BinderTokens[t]) {
        // The grouping passes bracketed the application and a bare function's operand; in a
        // formula still being typed ("sin(x") neither of their brackets closes, and neither is
        // drawn: only the brackets the user typed show.
        if (StrAt(T, i - 1) == tk::LParen) {
            int close = MatchingCloseBracket(T, i - 1);
            if (!Unclosed(close, T)) SetToken(T, close, M);
            SetToken(T, i - 1, tk::GroupStart);
        }
        if (StrAt(T, j) == tk::LParen && !TakesBracketList(t)) {
            int close = MatchingCloseBracket(T, j);
            if (!Unclosed(close, T)) StrDelete(T, close, 1);
            StrDelete(T, j, 1);
        }
    } else if (StrAt(T, j) == tk::LParen) {
        int close = MatchingCloseBracket(T, j);
        if (!Unclosed(close, T)) {
            SetToken(T, close, M);
            StrDelete(T, j, 1);
        }
    }
}

void MarkDenominator(std::u16string& T, int i) {
    // The bracket after the slash becomes DenominatorStart and its match DenominatorEnd in place.
    // Nothing is inserted or deleted, so the caller's i stays valid.
    if (StrAt(T, i + 1) != tk::LParen || i > StrLen(T) - 2) return;
    int close = MatchingCloseBracket(T, i + 1);
    if (Unclosed(close, T)) return;
    SetToken(T, close, tk::DenominatorEnd);
    SetToken(T, i + 1, tk::DenominatorStart);
}

void MarkNumerator(std::u16string& T, int i) {
    // Needs a closed group right before the slash, as GroupNumerators leaves; its brackets become
    // NumeratorStart and NumeratorEnd in place.
    if (i < 3 || StrAt(T, i - 1) != tk::RParen) return;
    int open = MatchingOpenBracket(T, i - 1);
    if (open == 0) return;
    SetToken(T, open, tk::NumeratorStart);
    SetToken(T, i - 1, tk::NumeratorEnd);
}

void MarkGroups(std::u16string& T) {
    for (int i = 1; i < StrLen(T); ++i) {
        char16_t t = StrAt(T, i);
        if (t == tk::Sqrt || t == tk::Cbrt || t == tk::conj)
            MarkGroup(T, i, tk::RadicalEnd);
        else if (t == tk::Caret)
            MarkGroup(T, i, tk::ExponentEnd);
        else if (t == tk::Slash) {
            // Denominator before numerator; both only replace tokens, so i still points at the
            // slash.
            MarkDenominator(T, i);
            MarkNumerator(T, i);
        } else if (PrefixFunctionTokens[t] || BinderTokens[t])
            MarkGroup(T, i, tk::GroupEnd);
    }
    // The loop stops before the last position, so a slash there is handled here, where only a
    // numerator can precede it.
    if (StrAt(T, StrLen(T)) == tk::Slash) MarkNumerator(T, StrLen(T));
}

void MarkPostfixGroups(std::u16string& T) {
    for (int i = 2; i <= StrLen(T); ++i) {
        char16_t t = StrAt(T, i);
        if (!(PostfixOpTokens[t] || t == tk::Caret)) continue;
        // (x)! becomes GroupStart x ! GroupEnd: the base's closing bracket is deleted and, for a
        // postfix operator, GroupEnd follows the operator. A caret's base gets only the start
        // mark.
        if (StrAt(T, i - 1) == tk::RParen) {
            int open = MatchingOpenBracket(T, i - 1);
            StrDelete(T, i - 1, 1);
            --i;
            if (t != tk::Caret) InsertToken(T, i + 1, tk::GroupEnd);
            if (open > 0) SetToken(T, open, tk::GroupStart);
        } else if (t == tk::Caret && TrigFunctionTokens[StrAt(T, i - 1)]) {
            InsertToken(T, i - 1, tk::GroupStart);
            ++i;
        }
    }
}

void MarkVectors(std::u16string& T) {
    // VEC(P,Q) is drawn as the two letters between vector marks, and NORM(P,Q) as the two letters
    // in a plain group.
    for (int i = 1; i < StrLen(T) - 3; ++i) {
        char16_t f = StrAt(T, i);
        if ((f != tk::VEC && f != tk::NORM) || StrAt(T, i + 1) != tk::LParen ||
            StrAt(T, i + 3) != tk::Comma || StrAt(T, i + 5) != tk::RParen)
            continue;
        char16_t p = StrAt(T, i + 2), q = StrAt(T, i + 4);
        if (f == tk::VEC)
            ReplaceTokens(T, i, 6, Toks({tk::VectorStart, p, q, tk::VectorEnd}));
        else
            ReplaceTokens(T, i, 6, Toks({tk::GroupStart, p, q, tk::GroupEnd}));
    }
}

void MarkAbsBars(std::u16string& T) {
    // GroupStart abs(x) becomes GroupStart [x]: the abs token and its brackets become bar tokens.
    for (int i = 1; i < StrLen(T) - 1; ++i) {
        if (StrAt(T, i) != tk::GroupStart || StrAt(T, i + 1) != tk::abs ||
            StrAt(T, i + 2) != tk::LParen)
            continue;
        int close = MatchingCloseBracket(T, i + 2);
        if (Unclosed(close, T)) continue;
        SetToken(T, close, tk::RBracket);
        StrDelete(T, i + 2, 1);
        SetToken(T, i + 1, tk::LBracket);
    }
}

} // namespace

void DisplayTextForDrawing(std::u16string& Text) {
    // Only the part before an ErrorCode is the formula; the part after it is put back unchanged.
    std::size_t err = Text.find(tk::ErrorCode);
    std::u16string head = Text.substr(0, err);
    std::u16string tail = err == std::u16string::npos ? std::u16string() : Text.substr(err + 1);
    // A formula the compiler refuses for its length or nesting is drawn as its plain text.
    const std::u16string typed = head;
    const auto drawPlain = [&] {
        Text.assign(1, tk::ErrorCode);
        Text += TokensToText(typed);
        Text += tail;
    };
    if (StrLen(head) > MaxFormulaLength || BracketDepth(head) > MaxFormulaNesting) {
        drawPlain();
        return;
    }

    TConstList texts;
    TConstValueList values;
    int last = 0;
    QString msg;
    // ExtractConstants turns each number into a constant-slot token, so a number is one token
    // while grouping; slots up to last are expanded back below.
    ExtractConstants(head, texts, values, last, msg);
    BuildDisplayForm(head, false);
    // The grouping that the notation implies (chains of powers or fractions) is explicit now.
    if (BracketDepth(head) > MaxFormulaNesting) {
        drawPlain();
        return;
    }
    MarkGroups(head);
    MarkPostfixGroups(head);
    MarkVectors(head);
    MarkAbsBars(head);
    // Pair constructors added by the grouping are not drawn, and blanks go except in the last
    // position.
    std::erase(head, tk::CPS);
    for (int i = StrLen(head) - 1; i >= 1; --i)
        if (StrAt(head, i) == tk::Blank) StrDelete(head, i, 1);

    Text.clear();
    for (char16_t c : head) {
        // Slot tokens up to last are written back as digit, decimal-point and minus tokens; other
        // characters of the constant text are dropped, and every other token is copied.
        if (!ConstSlotTokens[c] || tk::SlotOfCode(c) > last) {
            Text.push_back(c);
            continue;
        }
        for (QChar ch : texts[tk::SlotOfCode(c)]) {
            if (ch >= u'0' && ch <= u'9')
                Text.push_back(static_cast<char16_t>(tk::Digit0 + (ch.unicode() - u'0')));
            else if (ch == DecimalSep)
                Text.push_back(tk::DecimalPoint);
            else if (ch == u'-')
                Text.push_back(tk::Minus);
        }
    }
    if (err != std::u16string::npos) {
        Text.push_back(tk::ErrorCode);
        Text += tail;
    }
}
