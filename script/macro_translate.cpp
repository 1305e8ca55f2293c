/*
 * Translates a sub's source lines into program lines in two passes. TRewriter keeps only the lines
 * that begin with "#" and cuts "//" comments. It expands a one-line If into If, Else and Endif
 * lines, For into an initialising assignment plus a While, and Next into Inc, Wend and Dec, then
 * turns underscore calls into Call lines. TLineCompiler compiles each rewritten line into
 * formulas, a parameter and a message text, stores them with sub.Setline, and finds the jump
 * targets of While, Wend, If and Else by scanning the rewritten lines. A rewrite error stops
 * before any compiling; a compile error ends compilation at that line and leaves sub.compiled
 * false.
 */
#include "script/macro_translate.h"

#include "core/macro_store.h"
#include "core/message_dialog.h"
#include "core/start_globals.h"
#include "core/text_utils.h"
#include "engine/formula_limits.h"
#include "engine/token_table.h"
#include "script/macro_line_kind.h"
#include "script/macro_targets.h"
#include "script/macro_text.h"

#include <vector>

namespace {

const QString MsgWrongPlace = QStringLiteral("不正な位置にあります");
const QString MsgWrongCommand = QStringLiteral("無効な命令です");
const QString MsgWrongParameter = QStringLiteral("無効なパラメータです");
const QString MsgTooManyArgs = QStringLiteral("引数が多すぎます");
const QString MsgWrongFigure = QStringLiteral("無効な図形名です");
const QString MsgWrongSubName = QStringLiteral("無効なスクリプト名です");
const QString MsgForNext = QStringLiteral("For と Next が対応していない");
const QString MsgSyntax = QStringLiteral("文法エラー：");
const QString MsgTooLong = QStringLiteral("スクリプトが長すぎます");
const QString MsgForTooDeep = QStringLiteral("For の入れ子が深すぎます");
// A missing closing parenthesis: "")"がない".
const QString MsgParen = QStringLiteral("\")\"がない");
const QString PauseQuestion = QStringLiteral("    続けますか");

// A line of the rewritten sub: its text without "#", its kind and the source line it came from.
struct TProgramText {
    QString text;
    int kind = mk::Nothing;
    // Index into the sub's source list, used to quote the line in error messages and stored with
    // each program line.
    int source = 0;
};

// Pass 1: the sub's source lines with one-line Ifs, For and Next rewritten into plain lines.
class TRewriter {
public:
    // The rewritten lines in order; several can share one source line.
    std::vector<TProgramText> L;
    // The first rewrite error; empty while there is none.
    QString err;

    void Rewrite(const QStringList& source) {
        // i stays the source index, so lines without "#" are skipped but still counted.
        for (int i = 0; i < source.size(); ++i) {
            const QString& line = source[i];
            if (!line.startsWith(u'#')) continue;
            // The kind is found from the whole line with its "#", before the comment is cut.
            const int kind = MacroLineKind(line);
            QString s = line.mid(1).trimmed();
            // Everything from the first "//" on is dropped, and the rest is trimmed again.
            s = CopyBeforePlain(QStringLiteral("//"), s).trimmed();
            if (kind == mk::If) RewriteIf(s, i);
            else if (kind == mk::For) RewriteFor(s, i);
            else if (kind == mk::Next) RewriteNext(i);
            else Add(s, kind, i);
        }
        // Underscore calls are rewritten after all lines are in, so the then- and else-parts of
        // one-line Ifs are covered too.
        for (TProgramText& p : L) RewriteUnderscoreCall(p.text);
        // A For still open at the end counts as a For/Next mismatch.
        if (forDepth != 0) Fail(MsgForNext);
    }

private:
    int forDepth = 0;
    // Indexed by depth from 1; slot 0 stays unused.
    QString loopVar[MacroMaxForDepth + 1];
    QString loopStep[MacroMaxForDepth + 1];

    static QString CopyBeforePlain(const QString& delim, const QString& s) {
        const qsizetype p = s.indexOf(delim);
        return p < 0 ? s : s.left(p);
    }

    void Fail(const QString& message) {
        if (err.isEmpty()) err = message;
    }

    void Add(const QString& text, int kind, int source) {
        // Lines beyond MacroMaxLines are dropped, and only the first overflow is reported.
        if (static_cast<int>(L.size()) >= MacroMaxLines) {
            Fail(MsgTooLong);
            return;
        }
        L.push_back({text, kind, source});
    }

    // A loop cannot open or close inside a one-line If: For and Next there are a syntax error.
    static int OneLinePartKind(const QString& part) {
        const int kind = MacroLineKind(part);
        return kind == mk::For || kind == mk::Next ? mk::SyntaxError : kind;
    }

    void RewriteIf(const QString& s, int source) {
        // The condition keeps its leading "If", which CompileLine cuts off with mid(2).
        const QString cond = CopyBefore(QStringLiteral("Then"), s).trimmed();
        const QString rest = CopyAfter(QStringLiteral("Then"), s).trimmed();
        Add(cond, mk::If, source);
        // Nothing after Then makes a block If: only its condition line is added, and later lines
        // supply Else and Endif.
        if (rest.isEmpty()) return;
        // "Else " with its space splits the two parts, so "If a>1 Then b:=1 Else b:=2" gives If,
        // b:=1, Else, b:=2 and Endif.
        const QString thenPart = CopyBefore(QStringLiteral("Else "), rest).trimmed();
        const QString elsePart = CopyAfter(QStringLiteral("Else "), rest).trimmed();
        Add(thenPart, OneLinePartKind(thenPart), source);
        if (!elsePart.isEmpty()) {
            Add(QStringLiteral("Else "), mk::Else, source);
            Add(elsePart, OneLinePartKind(elsePart), source);
        }
        // Each one-line If with a then-part ends with its own Endif.
        Add(QStringLiteral("Endif "), mk::Endif, source);
    }

    void RewriteFor(const QString& s, int source) {
        // The cap keeps loopVar and loopStep, sized MacroMaxForDepth + 1, in range.
        if (forDepth == MacroMaxForDepth) {
            Fail(MsgForTooDeep);
            return;
        }
        ++forDepth;
        // For "For i := 1 to 10 Step 2", t is "i := 1 to 10 Step 2", giving the variable i, the
        // limit "10 ", the step 2 and the init "i := 1".
        const QString t = s.mid(4).trimmed();
        loopVar[forDepth] = CopyBefore(QStringLiteral(":="), t).trimmed();
        const QString u = CopyAfter(QStringLiteral(" to "), t);
        QString step = CopyAfter(QStringLiteral("Step "), u).trimmed();
        if (step.isEmpty()) step = QStringLiteral("1");
        loopStep[forDepth] = step;
        const QString limit = CopyBefore(QStringLiteral("Step "), u);
        const QString init = CopyBefore(QStringLiteral(" to "), t);
        // The init text is classified again, like any other line.
        Add(init, MacroLineKind(init), source);
        // The loop runs while (var - limit) * sign(step) <= 10^-17, so counting up stops past the
        // limit and counting down stops below it; i from 1 to 10 step 2 runs 1, 3, 5, 7, 9. The
        // slack keeps a limit reached only up to rounding error.
        Add(QStringLiteral("while (") + loopVar[forDepth] + QStringLiteral(" - (") + limit +
                QStringLiteral(" )) * (sign(") + step + QStringLiteral(")) <= 10^(-17)"),
            mk::While, source);
    }

    void RewriteNext(int source) {
        if (forDepth == 0) {
            Fail(MsgForNext);
            return;
        }
        // Next takes the innermost For's variable and step and closes that depth.
        const QString args = loopVar[forDepth] + ListSep + loopStep[forDepth] + u')';
        // Inc before the Wend advances the variable on each pass; the Dec after the Wend takes one
        // step back once the loop has ended.
        Add(QStringLiteral("Inc(") + args, mk::Inc, source);
        Add(QStringLiteral("Wend "), mk::Wend, source);
        Add(QStringLiteral("Dec(") + args, mk::Dec, source);
        --forDepth;
    }

    // "_name(a, b)" calls the sub name with a and b; "_name" calls it without arguments.
    static void RewriteUnderscoreCall(QString& text) {
        if (!text.startsWith(u'_')) return;
        const qsizetype open = text.indexOf(u'(');
        // "_name(a, b)" becomes "Call(name, a, b)" because the "(" turns into the separator;
        // without a "(" a ")" is appended, so "_name" becomes "Call(name)".
        if (open >= 0) text[open] = ListSep;
        else text += u')';
        text.replace(0, 1, QStringLiteral("Call("));
    }
};

// Pass 2: compiles each rewritten line into a program line of the sub.
class TLineCompiler {
public:
    // Only references are held, so sub and L must outlive the compiler.
    TLineCompiler(TMacroCommandsub& sub, const std::vector<TProgramText>& L) : sub(sub), L(L) {}

    void CompileAll() {
        // The loop stops after the first line that sets err, and that line is still stored.
        for (int i = 0; i < static_cast<int>(L.size()) && err.isEmpty(); ++i) {
            msg.clear();
            parameter = 0;
            // Each line starts with one empty formula, which the check below turns into an empty
            // list when nothing replaces it.
            formulas.assign(1, TTarvikfunction{});
            CompileLine(i);
            if (!err.isEmpty()) {
                const int src = L[i].source;
                const QString quoted =
                    src < sub.TextType.size() ? StripScriptMark(sub.TextType[src]) : QString();
                // A line longer than any formula (from a damaged file) is quoted in part, so
                // that the message can be laid out at all.
                MsgBox(err + QStringLiteral(" : ") + quoted.left(MaxFormulaLength),
                       TMsgDlgType::mtWarning, mbOK);
            }
            // A single empty formula means the line has none.
            if (formulas.size() == 1 && formulas[0].TextType.isEmpty()) formulas.clear();
            sub.Setline(i, L[i].source, L[i].kind, parameter, msg.trimmed(), formulas);
        }
        // compiled is true only when no line failed.
        sub.compiled = err.isEmpty();
    }

private:
    TMacroCommandsub& sub;
    const std::vector<TProgramText>& L;
    QString err;
    QString msg;
    int parameter = 0;
    TarrayOfTTarvikfunction formulas;

    void Fail(const QString& message) {
        if (err.isEmpty()) err = message;
    }

    static QString AfterOpenParen(const QString& s) {
        const qsizetype open = s.indexOf(u'(');
        return open < 0 ? QString() : s.mid(open + 1);
    }

    static QString FromOpenParen(const QString& s) {
        const qsizetype open = s.indexOf(u'(');
        return open < 0 ? QString() : s.mid(open);
    }

    // Compiles the texts into the line's formulas, in order.
    void SetFormulas(const QStringList& texts) {
        // Every text compiles into err, which keeps the first failing argument's message.
        formulas.assign(static_cast<std::size_t>(texts.size()), TTarvikfunction{});
        for (int k = 0; k < texts.size(); ++k) CompileMacroFormula(texts[k], formulas[k], err);
    }

    // An argument list (the text after the opening parenthesis) of `count` arguments (2, 3 or
    // 4); with 4 the fourth takes the whole rest.
    void ArgumentList(const QString& after, int count) {
        QString text = after.trimmed();
        // The list must end with ")", which is dropped, so "a, b)" then splits into a and b.
        if (!text.endsWith(u')')) {
            Fail(MsgParen);
            return;
        }
        text.chop(1);
        QString a1, a2, a3, rest;
        SplitAtListSep(text, a1, rest);
        // A copy is passed so the input does not alias the Tail output that the same call writes.
        SplitAtListSep(QString(rest), a2, rest);
        SplitAtListSep(QString(rest), a3, rest);
        // Arguments beyond count set MsgTooManyArgs; with count 4 the fourth text keeps any
        // further separators.
        if (count == 2 && (!a3.trimmed().isEmpty() || !rest.trimmed().isEmpty()))
            Fail(MsgTooManyArgs);
        if (count == 3 && !rest.trimmed().isEmpty()) Fail(MsgTooManyArgs);
        // Missing arguments compile as empty formulas rather than errors.
        QStringList texts{a1, a2};
        if (count >= 3) texts << a3;
        if (count == 4) texts << rest;
        SetFormulas(texts);
    }

    // A list of figure names (the text after the opening parenthesis), kept in msg.
    void NameList(const QString& after) {
        // The names end at the first unmatched ")", and any text after it is ignored.
        const qsizetype close = UnmatchedParen(after);
        if (close < 0) {
            Fail(MsgParen);
            return;
        }
        // Spaces are removed before the names are checked and stored.
        msg = RemoveSpaces(after.left(close));
        // An empty list is accepted.
        if (msg.isEmpty()) return;
        TMacroFigure figure;
        for (const QString& name : msg.split(ListSep))
            if (!ParseObjectName(name, figure)) Fail(MsgWrongFigure);
    }

    // The line must be one of the first three of the sub.
    bool AtHead(int i) {
        // Indexes 0..2 count rewritten lines, not source lines.
        if (i <= 2) return true;
        Fail(MsgWrongPlace);
        return false;
    }

    void CompileLine(int i) {
        const QString& s = L[i].text;
        switch (L[i].kind) {
        case mk::HideScript:
            // HideScript is accepted only on the first rewritten line.
            if (i == 0) sub.visible = false;
            else Fail(MsgWrongPlace);
            break;
        case mk::OnChange:
            if (AtHead(i)) OnChange(s);
            break;
        case mk::OnMouseup:
            if (AtHead(i)) sub.OnmouseupExec = true;
            break;
        case mk::Assign: Assignment(s); break;
        case mk::Inc:
        case mk::Dec:
        case mk::SetStepSize: Stepping(s, L[i].kind == mk::SetStepSize); break;
        case mk::Draw:
        case mk::Calc: DrawWord(s, 4); break;
        case mk::OverDraw: DrawWord(s, 8); break;
        case mk::WaitFor:
        case mk::SetTime:
        case mk::SetSampleRate:
        case mk::ClrColumn:
        case mk::TrimColumn:
        case mk::SortColumn:
        case mk::SortDesColumn:
            // msg keeps the text from the "(" on, parentheses included, and that whole text is the
            // single formula.
            msg = FromOpenParen(s);
            SetFormulas({msg});
            break;
        case mk::ClrAImg:
        case mk::ClrAImgData:
        case mk::ShowObj:
        case mk::HideObj:
        case mk::InvShowObj:
        case mk::ShowToggleObj: NameList(AfterOpenParen(s)); break;
        case mk::While:
            // parameter holds the jump target; mid(5) drops the five letters of "while", as in the
            // rewritten For's "while (".
            parameter = WhileTarget(i);
            Condition(s.mid(5));
            break;
        case mk::Wend: parameter = WendTarget(i); break;
        case mk::If:
            // An If's target is its Else or Endif.
            parameter = IfTarget(i, true);
            Condition(s.mid(2));
            break;
        // An Else's target is the Endif of its block.
        case mk::Else: parameter = IfTarget(i, false); break;
        case mk::SetArea:
            msg = AfterOpenParen(s);
            // The text after "(" is kept in msg and split into four argument formulas.
            ArgumentList(msg, 4);
            break;
        case mk::SetAreaSize:
        case mk::SetCenterPos:
        case mk::TrimColumns:
            msg = AfterOpenParen(s);
            ArgumentList(msg, 2);
            break;
        case mk::Zoom: {
            const QString after = AfterOpenParen(s);
            const qsizetype close = UnmatchedParen(after);
            // Zoom takes the text up to the first unmatched ")", or all of it when none closes.
            msg = close < 0 ? after : after.left(close);
            SetFormulas({msg});
            break;
        }
        case mk::Pause: PauseLine(s); break;
        case mk::SetColor:
        case mk::SetLineColor:
        case mk::SetInsideColor: ColourLine(s); break;
        case mk::Call:
        case mk::Sub: CallLine(s); break;
        case mk::Play:
        case mk::PlaySync:
        case mk::PlayAfter: PlayLine(s); break;
        case mk::SyntaxError: Fail(MsgSyntax); break;
        default: break; // commands without arguments, Endif, "---", End, comments, nothing
        }
    }

    void Condition(const QString& cond) {
        msg = cond.trimmed();
        SetFormulas({msg});
    }

    void OnChange(const QString& s) {
        // " Change" may have stood only in the comment, which is gone now.
        const int change = PosNoCase(QStringLiteral(" Change"), s);
        if (change == 0 || !s.mid(change - 1 + 7).trimmed().isEmpty()) {
            Fail(MsgWrongCommand);
            return;
        }
        // For "On a,b Change" the match is at 7, so mid(3, 3) gives "a,b", the text between "On "
        // and " Change".
        const QString names = change > 4 ? RemoveSpaces(s.mid(3, change - 4)) : QString();
        for (const QString& name : names.split(ListSep)) {
            if (name.isEmpty()) continue;
            const std::u16string n = name.toStdU16String();
            // Each name is compared exactly with every token name, and each matching code is
            // appended to onparamtable as a character.
            for (int code = 1; code <= KeywordCount; ++code)
                if (TokenName(code) == n) sub.onparamtable += QChar(static_cast<char16_t>(code));
        }
    }

    void Assignment(const QString& s) {
        // The text before ":=" is the target and the text after it is the value.
        const qsizetype p = s.indexOf(QStringLiteral(":="));
        TTarvikfunction value, index1, index2;
        parameter = MacroTargetCode(s.left(p), index1, index2, err);
        CompileMacroFormula(s.mid(p + 2), value, err);
        formulas.assign(1, value);
        // Indexed targets carry their two index formulas after the value.
        if (parameter >= mt::PointByFormula && parameter <= mt::CellPair) {
            formulas.push_back(index1);
            formulas.push_back(index2);
        }
    }

    // Inc(target, step), Dec(target, step) and SetStepSize(parameter, step).
    void Stepping(const QString& s, bool parameterOnly) {
        const QString after = AfterOpenParen(s).trimmed();
        if (!after.endsWith(u')')) {
            Fail(MsgWrongParameter);
            return;
        }
        QString target, step;
        SplitAtListSep(after.left(after.size() - 1), target, step);
        step = step.trimmed();
        if (step.isEmpty()) step = QStringLiteral("1");
        msg = step;
        TTarvikfunction stepF, index1, index2;
        if (parameterOnly) {
            // The target's own error is dropped; SetStepSize reports only MsgWrongParameter, for
            // any target outside the parameters 1..14.
            QString targetErr;
            parameter = MacroTargetCode(target, index1, index2, targetErr);
            if (parameter < 1 || parameter > 14) Fail(MsgWrongParameter);
        } else {
            parameter = MacroTargetCode(target, index1, index2, err);
        }
        CompileMacroFormula(step, stepF, err);
        formulas.assign(1, stepF);
        // Inc and Dec also store the target's index formulas.
        if (!parameterOnly) {
            formulas.push_back(index1);
            formulas.push_back(index2);
        }
    }

    // Draw, Calc, OverDraw: nothing may follow the word but a colon right behind it.
    void DrawWord(const QString& s, int wordLength) {
        const QString rest = s.mid(wordLength);
        if (rest.trimmed().isEmpty()) return;
        // Only a colon right after the word, with nothing behind it, sets msg to ":"; wordLength
        // is 4 for Draw and Calc and 8 for OverDraw.
        if (rest.startsWith(u':') && rest.mid(1).trimmed().isEmpty()) msg = QStringLiteral(":");
        else Fail(MsgWrongCommand);
    }

    // Pause or Pause(message): the question shown, after the message when there is one.
    void PauseLine(const QString& s) {
        const QString rest = s.mid(5).trimmed();
        QString message;
        if (rest.startsWith(u'(')) {
            const QString inner = rest.mid(1);
            const qsizetype close = UnmatchedParen(inner);
            // With no closing ")" the rest becomes the message without an error.
            message = close < 0 ? inner : inner.left(close);
            if (close >= 0 && !inner.mid(close + 1).trimmed().isEmpty()) Fail(MsgWrongCommand);
        } else if (!rest.isEmpty()) {
            Fail(MsgWrongCommand);
        }
        // A carriage return separates the message from the question.
        msg = message.isEmpty() ? PauseQuestion : message + u'\r' + PauseQuestion;
    }

    // SetColor(name, colour) and its line and inside variants.
    void ColourLine(const QString& s) {
        const QString after = AfterOpenParen(s).trimmed();
        if (!after.endsWith(u')')) {
            Fail(MsgWrongParameter);
            return;
        }
        QString name, colour;
        SplitAtListSep(after.left(after.size() - 1), name, colour);
        msg = name.trimmed();
        TMacroFigure figure;
        if (!ParseObjectName(msg, figure)) Fail(MsgWrongFigure);
        colour = colour.trimmed();
        // A missing colour compiles as -1.
        SetFormulas({colour.isEmpty() ? QStringLiteral("-1") : colour});
    }

    // Call(name, a1, a2, a3, a4) and Sub(...): the callee is found now, among every sub stored.
    void CallLine(const QString& s) {
        QString name, rest;
        SplitAtListSep(AfterOpenParen(s), name, rest);
        name = name.trimmed();
        // This strips the ")" of a call without arguments, such as Call(name).
        if (name.endsWith(u')')) name.chop(1);
        name = name.trimmed();
        int index = -1;
        // The callee must already be stored when this line compiles; its index becomes the
        // parameter, or -1 when it is not found.
        if (!FindMacroSub(name, index)) {
            index = -1;
            Fail(MsgWrongSubName);
        }
        parameter = index;
        // Adding the missing ")" lets Call(name) still yield four empty argument formulas.
        if (!rest.trimmed().endsWith(u')')) rest += u')';
        ArgumentList(rest, 4);
    }

    // Play(p, t0, t1, f) and its synchronous and appending variants.
    void PlayLine(const QString& s) {
        QString p, rest;
        SplitAtListSep(AfterOpenParen(s), p, rest);
        p = p.trimmed();
        msg = rest;
        // x gets code 15 here, apart from the 51 that MacroTargetCode gives it.
        if (p == QStringLiteral("x")) {
            parameter = 15;
        } else {
            TTarvikfunction index1, index2;
            parameter = MacroTargetCode(p, index1, index2, err);
            // Only x and the parameters a..k can be swept through a sound.
            if (parameter < 1 || parameter > 14) Fail(QStringLiteral("無効な変数名です"));
        }
        // The three arguments after p are t0, t1 and f.
        ArgumentList(rest, 3);
    }

    // The Wend closing the While at i: the line count when there is none.
    int WhileTarget(int i) const {
        // Nested While and Wend pairs are skipped by depth, and depth-- == 0 tests before it
        // decrements.
        int depth = 0;
        for (int j = i + 1; j < static_cast<int>(L.size()); ++j) {
            if (L[j].kind == mk::While) ++depth;
            else if (L[j].kind == mk::Wend && depth-- == 0) return j;
        }
        // With no matching Wend the target is one past the last line.
        return static_cast<int>(L.size());
    }

    // The While opened by the Wend at i: i + 1 (the Wend does nothing) when there is none.
    int WendTarget(int i) const {
        int depth = 0;
        for (int j = i - 1; j >= 0; --j) {
            if (L[j].kind == mk::Wend) ++depth;
            else if (L[j].kind == mk::While && depth-- == 0) return j;
        }
        return i + 1;
    }

    // For an If the Else or Endif that ends its then-part, for an Else the Endif; i itself
    // when there is none.
    int IfTarget(int i, bool elseEnds) const {
        // Nested Ifs are counted; an Else ends an If only at depth 0, so an Else's own search,
        // with elseEnds false, passes over it to the Endif.
        int depth = 0;
        for (int j = i + 1; j < static_cast<int>(L.size()); ++j) {
            const int kind = L[j].kind;
            if (kind == mk::If) {
                ++depth;
            } else if (kind == mk::Endif) {
                if (depth-- == 0) return j;
            } else if (kind == mk::Else && elseEnds && depth == 0) {
                return j;
            }
        }
        return i;
    }
};

} // namespace

void MacroTranslate(TMacroCommandsub& sub) {
    // The old program lines are dropped, and the sub is marked uncompiled before translating.
    sub.lines.clear();
    sub.compiled = false;
    TRewriter rewriter;
    rewriter.Rewrite(sub.TextType);
    if (!rewriter.err.isEmpty()) {
        // A rewrite error is reported once, and no line is compiled.
        MsgBox(rewriter.err, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TLineCompiler(sub, rewriter.L).CompileAll();
}
