#include "engine/compiler.h"

#include "core/message_dialog.h"
#include "engine/argument_checks.h"
#include "engine/bracket_scan.h"
#include "engine/compile_passes.h"
#include "engine/constant_slots.h"
#include "engine/display_form.h"
#include "engine/formula_limits.h"
#include "engine/lexer.h"
#include "engine/postfix.h"
#include "engine/syntax_checks.h"
#include "engine/token_table.h"

namespace {

bool Refuse(const QString& Msg, bool Show) {
    if (Show) MsgBox(Msg, TMsgDlgType::mtError, mbOK);
    return false;
}

// Tokens that the passes rewrite wherever they stand in their proper form; typed in another
// form (VEC or case without arguments, a stray prime) they have no evaluation rule.
bool HasUnevaluableToken(const std::u16string& T) {
    for (char16_t c : T)
        if (c == tk::Case || c == tk::intrF || c == tk::VEC || c == tk::NORM || c == tk::r ||
            c == tk::Asin || c == tk::Acos || c == tk::Atan || c == tk::LBracket ||
            c == tk::RBracket || PrimeTokens[c])
            return true;
    return false;
}

// The refusal of a text that the lexer stopped reading: a full-width character typed with the
// input method on is named, for it looks like the character the formula language knows.
QString UnreadTextMessage(const std::u16string& DispType) {
    const std::size_t at = DispType.find(tk::ErrorCode) + 1;
    if (at < DispType.size() && QChar(DispType[at]).decompositionTag() == QChar::Wide)
        return QStringLiteral("全角文字\"") + QChar(DispType[at]) +
               QStringLiteral("\"は読み取れません");
    return QStringLiteral("入力が完了していません");
}

} // namespace

bool CompileFunction(TTarvikfunction& F, int Kind, bool ShowErrors, int ExtraToken) {
    F.ExecType.clear();
    if (F.DispType.empty()) {
        F.Lastconst = 0;
        return true;
    }
    // A text too long to be lexed is kept whole after the error code, so its length comes first.
    if (StrLen(F.DispType) > MaxFormulaLength) return Refuse(FormulaTooLongMessage(), ShowErrors);
    if (F.DispType.find(tk::ErrorCode) != std::u16string::npos)
        return Refuse(UnreadTextMessage(F.DispType), ShowErrors);
    // The passes rescan a group for each of its tokens: deep typed nesting is refused before them.
    if (BracketDepth(F.DispType) > MaxFormulaNesting)
        return Refuse(FormulaTooDeepMessage(), ShowErrors);
    if (Kind == KindExplicit) DropLeadingYEquals(F);
    if (!ExpandIntersection(F)) return Refuse(FormulaTooLongMessage(), ShowErrors);
    std::u16string T = F.DispType;

    NormalizeBlanksAndSigns(T);
    BracketsToAbs(T);
    MarkUnaryMinus(T);
    if (ExtraToken != -1) SubstituteLocusPoint(T, ExtraToken);
    if (Kind > 0) RewritePointVariables(T, Kind);
    RewritePointPairs(T);
    if (!HorizontalVariableIsX()) ShiftThetaToHorizontal(T);

    TConstList texts;
    TConstValueList values;
    int last = 0;
    QString msg;
    if (ExtractConstants(T, texts, values, last, msg)) return Refuse(msg, ShowErrors);

    BuildDisplayForm(T, true);
    ReplaceNormByLen(T);
    ExpandChainedRelations(T);
    ReversedPower(T);
    RewritePolarVariables(T, Kind);
    // The grouping is explicit now; the postfix conversion recurses into each level of it.
    if (BracketDepth(T) > MaxFormulaNesting) return Refuse(FormulaTooDeepMessage(), ShowErrors);
    if (StrLen(T) > MaxWorkingLength) return Refuse(FormulaTooLongMessage(), ShowErrors);
    if (RunSyntaxChecks(T, texts, last, msg)) return Refuse(msg, ShowErrors);
    if (Kind == KindRelation) RewriteRelation(T);
    BracketPostfixOperands(T);
    InsertImplicitMultiplication(T);
    InsertUserFunctionMode(T);
    SwapSolvArguments(T);
    MoveFunctionsBehind(T);
    CompleteOneArgumentCalls(T);
    TraceCompilePass(10, T);
    AppendArgumentCounts(T);
    for (char16_t b : {tk::Sum, tk::Product, tk::cof, tk::Intgr, tk::solv, tk::intrF})
        if (!CheckBinderArguments(b, T, ShowErrors)) return false;
    TraceCompilePass(20, T);
    for (int level = 0; level < PrecedenceLevelCount; ++level)
        ConvertLevelToPostfix(T, PrecedenceLevel(level));
    RemoveBrackets(T);
    if (HasUnevaluableToken(T)) return Refuse(QStringLiteral("入力が完了していません"), ShowErrors);

    // Number texts may have been completed by the checks (".5" to "0.5"); values follow them.
    F.ConstList = texts;
    F.constvalueList = values;
    F.Lastconst = static_cast<std::uint8_t>(last);
    F.ExecType = T;
    // The evaluators trust the operand counts, so every compile checks them.
    if (CheckArgumentCounts(F, ShowErrors)) {
        F.ExecType.clear();
        return false;
    }
    return true;
}
