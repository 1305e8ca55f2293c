/*
 * Runs the compiler's syntax checks over a lexed token string. Each check returns true on failure
 * and writes the user's message to Msg, and RunSyntaxChecks stops at the first failure. Neighbours
 * are read through StrAt, so a position before the start or past the end reads as 0 and matches no
 * token set. CheckNumberTexts may rewrite number texts, and CheckBinderParameters rewrites S
 * itself.
 */
#include "engine/syntax_checks.h"

#include "core/start_globals.h"
#include "engine/string_pos.h"
#include "engine/token_table.h"

namespace {

// Returning true lets each check report its failure in one statement.
bool Fail(QString& Msg, const QString& text) {
    Msg = text;
    return true;
}

// Tokens that must be followed by an operand: "(", a binary operator or a prefix function.
bool OpensOperand(char16_t c) {
    return c == tk::LParen || BinaryOpTokens[c] || PrefixFunctionTokens[c];
}

} // namespace

bool CheckStart(const std::u16string& S, QString& Msg) {
    char16_t c = StrAt(S, 1);
    if (BinaryOpTokens[c] || PostfixOpTokens[c])
        return Fail(Msg, QStringLiteral("式の最初が適切ではありません"));
    return false;
}

bool CheckEnd(const std::u16string& S, QString& Msg) {
    int i = StrLen(S);
    while (i >= 1 && StrAt(S, i) == tk::Blank) --i;
    char16_t c = StrAt(S, i);
    if (BinaryOpTokens[c] || PrefixFunctionTokens[c])
        return Fail(Msg, QStringLiteral("式の最後が適切ではありません"));
    return false;
}

bool CheckBrackets(const std::u16string& S, QString& Msg) {
    int total = 0;
    bool below = false;
    for (char16_t c : S) {
        if (c == tk::LParen) ++total;
        if (c == tk::RParen) --total;
        // below records any dip below zero, so ")(" totals 0 but still fails the order test.
        if (total < 0) below = true;
    }
    if (total > 0) return Fail(Msg, QStringLiteral("\")\"が足りません"));
    if (total < 0) return Fail(Msg, QStringLiteral("\")\"が多すぎます"));
    if (below) return Fail(Msg, QStringLiteral("\"(\"と\")\"が対応していません"));
    return false;
}

bool CheckBinaryOperators(const std::u16string& S, QString& Msg) {
    for (int i = 2; i <= StrLen(S); ++i) {
        char16_t prev = StrAt(S, i - 1), c = StrAt(S, i);
        // "(+", "++" and "+)" fail here, as does a postfix operator right after a binary one.
        if ((BinaryOpTokens[c] && OpensOperand(prev)) ||
            ((c == tk::RParen || PostfixOpTokens[c]) && BinaryOpTokens[prev]))
            return Fail(Msg, QStringLiteral("二項演算子が不正な位置にあります"));
    }
    return false;
}

bool CheckPostfixPosition(const std::u16string& S, QString& Msg) {
    for (int i = 2; i <= StrLen(S); ++i)
        if (PostfixOpTokens[StrAt(S, i)] && OpensOperand(StrAt(S, i - 1)))
            return Fail(Msg, QStringLiteral("右関数が不正な位置にあります"));
    return false;
}

bool CheckNumberPosition(const std::u16string& S, QString& Msg) {
    for (int i = 2; i <= StrLen(S); ++i) {
        char16_t prev = StrAt(S, i - 1);
        // A number may not directly follow an operand, so "(a)3" or "x 2" fails.
        if (ConstSlotTokens[StrAt(S, i)] &&
            (prev == tk::RParen || VariableTokens[prev] || PointTokens[prev] ||
             YFunctionTokens[prev] || PostfixOpTokens[prev] || ConstSlotTokens[prev]))
            return Fail(Msg, QStringLiteral("数値が不正な位置にあります"));
    }
    return false;
}

bool CheckNumberTexts(TConstList& Texts, int Last, QString& Msg) {
    bool failed = false;
    for (int s = 1; s <= std::min(Last, TConstList::High()); ++s) {
        QString& text = Texts[s];
        // A text of 21 characters or more fails, but the loop goes on, so Msg holds the last
        // failing slot's message.
        if (text.size() >= 21) {
            failed = Fail(Msg, QStringLiteral("数値が長すぎます．(20字以内に)"));
            continue;
        }
        qsizetype count = text.count(DecimalSep);
        if (count == 1) {
            qsizetype p = text.indexOf(DecimalSep);
            // ".5" becomes "0.5" and "-.5" becomes "-0.5".
            if (p == 0 || text[p - 1] == u'-') text.insert(p, u'0');
        } else if (count > 1) {
            failed = Fail(Msg, QStringLiteral("小数点が不正な位置にあります"));
        }
    }
    return failed;
}

bool CheckBinderParameters(std::u16string& S, QString& Msg) {
    // Fewer than four tokens cannot hold a binder with its bracket and variable.
    if (StrLen(S) < 4) return false;
    auto binderMessage = [&](char16_t binder) {
        return Fail(Msg, QStringLiteral("\"") + QString::fromStdU16String(TokenName(binder)) +
                             QStringLiteral("\"のパラメータが正しくありません"));
    };
    // Only x, y and the parameters have a Parameters entry the evaluator can write.
    auto bindable = [](char16_t c) { return c == tk::x || c == tk::y || ParamTokens[c]; };
    auto slotOf = [](char16_t c) { return ConstSlotCodes[TokenIndexFromFirstParam(c)]; };
    for (int i = 1; i <= StrLen(S) - 3; ++i) {
        if (StrAt(S, i) != tk::stepsize) continue;
        if (StrAt(S, i + 1) != tk::LParen || !bindable(StrAt(S, i + 2)) ||
            StrAt(S, i + 3) != tk::RParen)
            return binderMessage(tk::stepsize);
        // S[i+1] is the 1-based position i+2, the variable itself, which is replaced by its slot
        // code.
        S[static_cast<std::size_t>(i + 1)] = slotOf(StrAt(S, i + 2));
    }
    for (int i = 1; i <= StrLen(S) - 3; ++i) {
        char16_t b = StrAt(S, i);
        if (b != tk::Sum && b != tk::Product && b != tk::Intgr) continue;
        // The bound variable of Sum, Product and Intgr must be followed by a separator, as in
        // Sum(v, ...).
        if (StrAt(S, i + 1) != tk::LParen || !bindable(StrAt(S, i + 2)) ||
            StrAt(S, i + 3) != tk::Comma)
            return binderMessage(b);
        S[static_cast<std::size_t>(i + 1)] = slotOf(StrAt(S, i + 2));
    }
    return false;
}

bool RunSyntaxChecks(std::u16string& S, TConstList& Texts, int Last, QString& Msg) {
    // The order matters: the first failure sets Msg and the later checks, including the rewrites
    // of S, do not run.
    return CheckStart(S, Msg) || CheckEnd(S, Msg) || CheckBrackets(S, Msg) ||
           CheckBinaryOperators(S, Msg) || CheckPostfixPosition(S, Msg) ||
           CheckNumberPosition(S, Msg) || CheckNumberTexts(Texts, Last, Msg) ||
           CheckBinderParameters(S, Msg);
}
