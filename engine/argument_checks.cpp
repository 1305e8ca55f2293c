/*
 * Two independent checks used by the compiler. CheckBinderArguments finds each binder token,
 * counts the arguments of the bracket group just before it, and rewrites an accepted group into
 * prefix form closed by Send. CheckArgumentCounts simulates the operand stack over postfix
 * ExecType: one entry is pushed per operand and each operator pops its arity. Known constants keep
 * their values, so a multi-argument function can read its argument count off the stack.
 */
#include "engine/argument_checks.h"

#include "core/message_dialog.h"
#include "engine/bracket_scan.h"
#include "engine/token_edit.h"
#include "engine/token_table.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Sum, Product and Intgr take the variable, both bounds and the body; intrF takes three.
int RequiredArguments(char16_t b) {
    switch (b) {
    case tk::Sum:
    case tk::Product:
    case tk::Intgr: return 4;
    case tk::intrF: return 3;
    default: return 2; // cof, solv
    }
}

// How many operands a multi-argument function takes for a given argument count n.
int MultiArgumentOperands(char16_t f, int n) {
    // Examples: len with 3 arguments pops 2; proj with 2 pops 4; bezier with 7 pops 5.
    switch (f) {
    case tk::det:
    case tk::mid: return n > 3 ? 4 : 2;
    case tk::len: return n >= 4 ? 4 : n >= 2 ? 2 : 1;
    case tk::rot: return n >= 3 ? 3 : n;
    case tk::Ptan:
    case tk::perp:
    case tk::perpL: return n >= 3 ? 3 : 2;
    case tk::intr: return 4;
    case tk::Ccentr:
    case tk::Icentr:
    case tk::Hcentr:
    case tk::Irad:
    case tk::Crad:
    case tk::rgb:
    case tk::hsl: return 3;
    case tk::solut4: return n >= 6 ? 6 : 5;
    case tk::proj:
    case tk::projz: return std::clamp(n, 4, 6);
    case tk::bezier: return std::clamp(n, 3, 5);
    default: return n;
    }
}

} // namespace

bool CheckBinderArguments(char16_t Binder, std::u16string& T, bool ShowErrors) {
    for (int i = 1; i <= StrLen(T); ++i) {
        if (StrAt(T, i) != Binder) continue;
        // A binder without its argument group has no arguments at all.
        int open = StrAt(T, i - 1) == tk::RParen ? MatchingOpenBracket(T, i - 1) : 0;
        // A missing group gives n = 0, which never equals a required count (at least 2), so it is
        // always refused.
        int n = open == 0 ? 0 : CountArguments(T, i - 1, true);
        const int required = RequiredArguments(Binder);
        if (n != required) {
            if (ShowErrors)
                MsgBox(QString::fromStdU16String(TokenName(Binder)) +
                           (n > required ? QStringLiteral("関数もしくは演算子の引数が多すぎます")
                                         : QStringLiteral("関数もしくは演算子の引数が足りません")),
                       TMsgDlgType::mtError, mbOK);
            return false;
        }
        // c1 is the separator before the last argument, the body. Without one after the group's
        // "(" nothing is rewritten.
        int c1 = PrevTopLevelComma(T, i - 2);
        if (c1 <= open) continue;
        // (args, body)B  ->  (args) B (body) Send
        int send = i;
        // With the token string (v,lo,hi,body)B: the binder becomes Send, the separator before
        // body becomes ")", and "B (" is inserted after it. Sum, Product and Intgr then move v
        // behind hi, giving (lo,hi,v) B ( body Send.
        SetToken(T, send, tk::Send);
        SetToken(T, c1, tk::RParen);
        InsertTokens(T, c1 + 1, {Binder, tk::LParen});
        send += 2;
        if (Binder == tk::Sum || Binder == tk::Product || Binder == tk::Intgr) {
            int firstComma = NextTopLevelComma(T, open);
            if (firstComma > open) {
                char16_t v = StrAt(T, open + 1);
                StrDelete(T, open + 1, firstComma - open); // the variable and its separator
                c1 -= firstComma - open;
                InsertTokens(T, c1, {tk::Comma, v});
                // Keeps send on the Send token after the deletion and the insertion shifted it.
                send += 2 - (firstComma - open);
            }
        }
        // Binders inside the group stand before this one and are rewritten already; the scan
        // goes on after the body so that they are not counted again in their new form.
        i = send;
    }
    return true;
}

bool CheckArgumentCounts(const TTarvikfunction& F, bool ShowErrors) {
    // An entry holds a value only for an effective constant. Everything else pushes an empty
    // entry.
    std::vector<std::optional<Extended>> stack;
    bool shortage = false;
    auto pop = [&]() -> std::optional<Extended> {
        if (stack.empty()) {
            shortage = true;
            return std::nullopt;
        }
        auto v = stack.back();
        stack.pop_back();
        return v;
    };
    auto popN = [&](int n) {
        for (int k = 0; k < n; ++k) pop();
    };
    for (char16_t c : F.ExecType) {
        if (ConstSlotTokens[c]) {
            int s = tk::SlotOfCode(c);
            const TValue& v = F.constvalueList[s];
            stack.push_back(v.effective ? std::optional<Extended>(v.value) : std::nullopt);
        } else if (VariableTokens[c] || PointTokens[c] || YFunctionTokens[c] || CurveTokens[c]) {
            stack.emplace_back();
        } else if (MultiArgFunctionTokens[c]) {
            // A multi-argument function finds its argument count on top of the stack. An unknown
            // or infinite count is a shortage, and one result is still pushed.
            std::optional<Extended> count = pop();
            if (!count || !std::isfinite(*count)) {
                shortage = true;
                stack.emplace_back();
                continue;
            }
            // The count is capped at 22, and a negative count is treated as 0.
            int n = static_cast<int>(std::min<Extended>(Round(*count), 22));
            popN(MultiArgumentOperands(c, std::max(n, 0)));
            stack.emplace_back();
        } else if (UserFunctionTokens[c]) {
            // Each user function pops five operands.
            popN(5);
            stack.emplace_back();
        } else if (BinaryOpTokens[c] || TwoArgFunctionTokens[c]) {
            popN(2);
            stack.emplace_back();
        } else if (PrefixFunctionTokens[c] || PostfixOpTokens[c] || c == tk::Send) {
            popN(1);
            stack.emplace_back();
        } else if (c == tk::Sum || c == tk::Product || c == tk::Intgr) {
            // Binders pop three entries and push none; cof and solv pop one and push none.
            popN(3);
        } else if (c == tk::cof || c == tk::solv) {
            popN(1);
        }
    }
    // Takes the expression's result; an empty stack here counts as a shortage, and anything still
    // left is surplus.
    pop();
    const bool leftovers = !stack.empty();
    if (ShowErrors && shortage)
        MsgBox(QStringLiteral("関数もしくは演算子の引数が足りません"), TMsgDlgType::mtError, mbOK);
    if (ShowErrors && leftovers)
        MsgBox(QStringLiteral("関数もしくは演算子の引数が多すぎます"), TMsgDlgType::mtError, mbOK);
    // True means an error: a shortage, surplus operands, or both.
    return shortage || leftovers;
}
