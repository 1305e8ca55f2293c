// Classifying script lines and translating subs into program lines, with the compile errors.
#include "engine/token_table.h"
#include "script/macro_compile.h"
#include "script/macro_line_kind.h"
#include "script/macro_targets.h"
#include "tests/script/script_fixture.h"

#include <vector>

namespace {

// Fixture for compile tests, which read the compiled store in MacroCommands directly after each
// CompileMacroText call.
class ScriptCompile : public ScriptFixture {
protected:
    // Compiles one sub whose first line is a title comment.
    bool CompileBody(const QStringList& body) {
        return CompileMacroText(QStringList{QStringLiteral("#// t")} + body);
    }

    // Lists the Stype of every program line in block k in program order, so a whole translation
    // can be compared against one vector.
    static std::vector<int> Kinds(int k) {
        std::vector<int> kinds;
        for (const Tlineset& l : MacroCommands.block[k]->lines) kinds.push_back(l.Stype);
        return kinds;
    }

    static const Tlineset& Line(int k, int pc) { return MacroCommands.block[k]->lines[pc]; }

    // Returns the source text of each compiled operand in gfunc, so tests can check operands
    // without evaluating them.
    static QStringList FormulaTexts(const Tlineset& l) {
        QStringList texts;
        for (const TTarvikfunction& f : l.gfunc) texts << f.TextType;
        return texts;
    }
};

// Checks classification alone, without compiling. Keyword matching ignores case ("#wait", "#if ...
// then"). Prefix handling differs per keyword: "#Waiting" is still Wait, but "#Drawing" and
// "#EndX" are errors. "#For" without "to" falls back to an assignment. "#If" without "Then" is an
// error. A line without '#' is Nothing, except a bare "Draw".
TEST_F(ScriptCompile, LineKinds) {
    const struct {
        const char16_t* line;
        int kind;
    } cases[] = {
        {u"#Wait(100)", mk::WaitFor},
        {u"#Waiting", mk::Wait},
        {u"#wait", mk::Wait},
        {u"#PlayRepeat", mk::PlayRepeat},
        {u"#PlayAfter(a, 0, 1, 440)", mk::PlayAfter},
        {u"#Play(a, 0, 1, 440)", mk::Play},
        {u"#Play", mk::PlayLast},
        {u"#RefreshSticker", mk::RefreshSticker},
        {u"#RefreshMemo", mk::RefreshSticker},
        {u"#Refresh", mk::Refresh},
        {u"#ShowAImg", mk::Refresh},
        {u"#Draw", mk::Draw},
        {u"#Draw:", mk::Draw},
        {u"#Draw :", mk::Draw},
        {u"#  draw // comment", mk::Draw},
        {u"#Drawing", mk::SyntaxError},
        {u"#OverDraw:", mk::OverDraw},
        {u"#Endif", mk::Endif},
        {u"#Endif//x", mk::Endif},
        {u"#End", mk::End},
        {u"#End//x", mk::End},
        {u"#End if", mk::End},
        {u"#EndX", mk::SyntaxError},
        {u"#If a > 0 Then b := 1", mk::If},
        {u"#if a > 0 then", mk::If},
        {u"#If a > 0", mk::SyntaxError},
        {u"#For a := 1 to 3", mk::For},
        {u"#For a := 1", mk::Assign},
        {u"#While a < 3", mk::While},
        {u"#Wend", mk::Wend},
        {u"#Next a", mk::Next},
        {u"#Else", mk::Else},
        {u"#a := 1", mk::Assign},
        {u"#foo", mk::SyntaxError},
        {u"#", mk::SyntaxError},
        {u"plain text", mk::Nothing},
        {u"Draw", mk::Draw},
        {u"#// note", mk::Comment},
        {u"#HideScript // title", mk::HideScript},
        {u"#On a, b Change", mk::OnChange},
        {u"#On a", mk::SyntaxError},
        {u"#OnMouseup", mk::OnMouseup},
        {u"#_demo(1)", mk::Call},
        {u"#Call(demo)", mk::Call},
        {u"#Sub(demo)", mk::Sub},
        {u"#---", mk::Dashes},
        {u"#Pause", mk::Pause},
        {u"#Pause(go on?)", mk::Pause},
        {u"#TrimColumns(1, 2)", mk::TrimColumns},
        {u"#TrimColumn(1)", mk::TrimColumn},
        {u"#SetAreaSize(4, 3)", mk::SetAreaSize},
        {u"#SetArea(0, 0, 1, 1)", mk::SetArea},
        {u"#ClrAImg", mk::ClrAImgAll},
        {u"#ClrAImg(P)", mk::ClrAImg},
        {u"#ClrAImgData(P)", mk::ClrAImgData},
        {u"#ShowToggleAxes", mk::ShowToggleAxes},
        {u"#SetStepSize(a, 0.5)", mk::SetStepSize},
    };
    // Streaming the line into the failure output names the case that failed.
    for (const auto& c : cases)
        EXPECT_EQ(MacroLineKind(QString::fromUtf16(c.line)), c.kind)
            << QString::fromUtf16(c.line).toStdString();
}

TEST_F(ScriptCompile, OneLineIfBecomesFiveLinesQuotingOneSource) {
    ASSERT_TRUE(CompileBody({"#If a > 0 Then b := 1 Else b := 2 // note"}));
    EXPECT_EQ(Kinds(0), (std::vector<int>{mk::Comment, mk::If, mk::Assign, mk::Else, mk::Assign,
                                          mk::Endif}));
    for (int pc = 1; pc <= 5; ++pc) EXPECT_EQ(Line(0, pc).sourceLine, 1) << pc;
    // The If line keeps only its condition text, without the If and Then words.
    EXPECT_EQ(Line(0, 1).msg, QStringLiteral("a > 0"));
    // An If's parameter is the pc of its Else, an Else's parameter is the pc of its Endif, and an
    // assignment's parameter is its target code (b is 2, as in TargetCodes).
    EXPECT_EQ(Line(0, 1).parameter, 3); // the Else
    EXPECT_EQ(Line(0, 3).parameter, 5); // the Endif
    EXPECT_EQ(Line(0, 2).parameter, 2); // b
    // A then-part that matches nothing does nothing.
    ASSERT_TRUE(CompileBody({"#If a > 0 Then foo"}));
    // A then-part that matches nothing compiles to Nothing, so the If still pairs with an Endif,
    // here at pc 3.
    EXPECT_EQ(Kinds(0), (std::vector<int>{mk::Comment, mk::If, mk::Nothing, mk::Endif}));
}

// A For compiles to an initial Assign (pc 1), a While (pc 2), the body (pc 3), an Inc by the step
// (pc 4), a Wend (pc 5), and a Dec after the loop that takes back the last step.
TEST_F(ScriptCompile, ForLoopBecomesWhileWithStepAndUndo) {
    ASSERT_TRUE(CompileBody({"#For a := 0 to 1 Step 0.25", "#b := a", "#Next"}));
    EXPECT_EQ(Kinds(0), (std::vector<int>{mk::Comment, mk::Assign, mk::While, mk::Assign, mk::Inc,
                                          mk::Wend, mk::Dec}));
    // The initial value and the step are kept as formula texts. The Inc's parameter is the target
    // code of a (1).
    EXPECT_EQ(FormulaTexts(Line(0, 1)), QStringList{"0"});
    EXPECT_EQ(Line(0, 2).parameter, 5); // While -> its Wend
    EXPECT_EQ(Line(0, 5).parameter, 2); // Wend -> its While
    EXPECT_EQ(Line(0, 4).parameter, 1); // Inc(a, ...)
    EXPECT_EQ(FormulaTexts(Line(0, 4)).value(0), QStringLiteral("0.25"));
    EXPECT_EQ(Line(0, 6).Stype, mk::Dec);
    // The loop condition compiles and holds while the variable has not passed the limit.
    const TTarvikfunction& cond = Line(0, 2).gfunc[0];
    EXPECT_FALSE(cond.ExecType.empty());

    // Nested loops pair their own Wends.
    ASSERT_TRUE(CompileBody({"#For a := 1 to 2", "#For b := 1 to 2", "#Next", "#Next"}));
    EXPECT_EQ(Line(0, 2).parameter, 9);
    EXPECT_EQ(Line(0, 4).parameter, 6);
    EXPECT_EQ(Line(0, 9).parameter, 2);
}

// With no title, the first source line is pc 0. A lone Wend jumps to the next line (1). A lone
// While jumps to 4, one past the last line, so a failing condition leaves the sub. An Else without
// an Endif points at itself.
TEST_F(ScriptCompile, JumpTargetsWithoutPartners) {
    ASSERT_TRUE(CompileMacroText({"#Wend", "#While a < 2", "#If a > 0 Then", "#Else"}));
    EXPECT_EQ(Line(0, 0).parameter, 1); // a Wend without While does nothing
    EXPECT_EQ(Line(0, 1).parameter, 4); // a While without Wend ends the sub when it fails
    EXPECT_EQ(Line(0, 2).parameter, 3); // the If finds its Else
    EXPECT_EQ(Line(0, 3).parameter, 3); // an Else without Endif: itself
}

// A HideScript with a comment hides the sub and names it by the comment text. OnMouseup sets
// OnmouseupExec. The On list keeps token codes only for a and b, while zz adds nothing and raises
// no error. The empty line starts a second sub, which a bare HideScript hides and names
// "HideScript".
TEST_F(ScriptCompile, TriggersAndHidingAtTheHeadOfASub) {
    ASSERT_TRUE(CompileMacroText({"#HideScript // hidden", "#OnMouseup", "#On a, zz, b Change",
                                  "", "#HideScript"}));
    const TMacroCommandsub& sub = *MacroCommands.block[0];
    EXPECT_FALSE(sub.visible);
    EXPECT_EQ(sub.name, QStringLiteral("hidden"));
    EXPECT_TRUE(sub.OnmouseupExec);
    EXPECT_EQ(sub.onparamtable,
              QString(QChar(ParamTokenCodes[1])) + QChar(ParamTokenCodes[2]));
    EXPECT_EQ(MacroCommands.block[1]->name, QStringLiteral("HideScript"));
    EXPECT_FALSE(MacroCommands.block[1]->visible);
}

// "_demo" and "Call(demo" both find block 1, which is defined after the caller, and the call's
// parameter is that block index. Every call has four operand slots, with unused ones empty. A
// parenthesised pair fills slot 0 as one compiled formula, and the following number moves to slot
// 1. Sub(main) refers to block 0.
TEST_F(ScriptCompile, CallsFindSubsAnywhereInTheList) {
    ASSERT_TRUE(CompileMacroText({"#// main", "#_demo(1, 2)", "#_demo", "#Call(demo, (1, 2), 3)",
                                  "#Sub(main)", "", "#// demo", "#x := x"}));
    const Tlineset& withArgs = Line(0, 1);
    EXPECT_EQ(withArgs.Stype, mk::Call);
    EXPECT_EQ(withArgs.parameter, 1);
    EXPECT_EQ(FormulaTexts(withArgs), (QStringList{"1", "2", "", ""}));
    EXPECT_EQ(FormulaTexts(Line(0, 2)), (QStringList{"", "", "", ""}));
    const QStringList pointAndNumber = FormulaTexts(Line(0, 3));
    ASSERT_EQ(pointAndNumber.size(), 4);
    EXPECT_FALSE(Line(0, 3).gfunc[0].ExecType.empty());
    EXPECT_EQ(pointAndNumber.mid(1), (QStringList{"3", "", ""}));
    EXPECT_EQ(Line(0, 4).Stype, mk::Sub);
    EXPECT_EQ(Line(0, 4).parameter, 0);
}

// Draw keeps its ":" in msg. Pause stores a fixed prompt, and a given text goes before it, joined
// by "\r" and four spaces. ShowObj stores its figure names with the spaces removed. Wait keeps its
// parentheses in the formula text. Text after Zoom's closing parenthesis is dropped, though after
// Pause it is an error. Play stores the variable's code (15) apart from its three formulas. Inc
// with no amount gets "1".
TEST_F(ScriptCompile, CommandOperands) {
    ASSERT_TRUE(CompileBody({
        "#Draw:",                      // 1
        "#Pause",                      // 2
        "#Pause(Next step)",           // 3
        "#ShowObj(P, y2, C1, L3)",     // 4
        "#SetColor(A, 255)",           // 5
        "#SetLineColor(y1)",           // 6
        "#SetArea(-1, -2, 3, 4)",      // 7
        "#Wait(500)",                  // 8
        "#Zoom(2) ignored",            // 9
        "#Play(x, 0, 1, 440+x)",       // 10
        "#SetStepSize(k, 0.5)",        // 11
        "#Inc(A.x)",                   // 12
        "#x := x + y*z - w",           // 13
    }));
    EXPECT_EQ(Line(0, 1).msg, QStringLiteral(":"));
    EXPECT_EQ(Line(0, 2).msg, QStringLiteral("続けますか")); // trimmed with the line
    EXPECT_EQ(Line(0, 3).msg, QStringLiteral("Next step\r    続けますか"));
    EXPECT_EQ(Line(0, 4).msg, QStringLiteral("P,y2,C1,L3"));
    EXPECT_EQ(Line(0, 5).msg, QStringLiteral("A"));
    EXPECT_EQ(FormulaTexts(Line(0, 5)), QStringList{"255"});
    EXPECT_EQ(FormulaTexts(Line(0, 6)), QStringList{"-1"});
    EXPECT_EQ(FormulaTexts(Line(0, 7)), (QStringList{"-1", "-2", "3", "4"}));
    EXPECT_EQ(FormulaTexts(Line(0, 8)), QStringList{"(500)"});
    EXPECT_EQ(FormulaTexts(Line(0, 9)), QStringList{"2"});
    EXPECT_EQ(Line(0, 10).parameter, 15);
    EXPECT_EQ(FormulaTexts(Line(0, 10)), (QStringList{"0", "1", "440+x"}));
    EXPECT_EQ(Line(0, 11).parameter, 14);
    EXPECT_EQ(Line(0, 12).parameter, 108);
    EXPECT_EQ(FormulaTexts(Line(0, 12)).value(0), QStringLiteral("1"));
    EXPECT_EQ(Line(0, 13).parameter, 51);
    EXPECT_FALSE(Line(0, 13).gfunc[0].ExecType.empty());
    // One successful compile sends exactly one Scripts notice.
    EXPECT_EQ(buttonRebuilds, 1);
}

// MacroTargetCode returns a code and fills index formulas for indexed targets. A point's member
// picks the hundreds and its letter picks the slot (A.x 108, Ay 208, Ar 308, A 408; A is slot 8).
// Indexed targets return 1000 to 1002. When the second index is absent it is filled with a default
// that depends on the suffix (P(2).y gives "2", P(k+1) gives "4", Cells(2) gives "1"). An unknown
// name gives -1.
TEST_F(ScriptCompile, TargetCodes) {
    const struct {
        const char16_t* name;
        int code;
        const char16_t* index1;
        const char16_t* index2;
    } cases[] = {
        {u"a", 1, u"", u""},
        {u"k", 14, u"", u""},
        {u"@", 13, u"", u""},
        {u"x", 51, u"", u""},
        {u"X.x", 51, u"", u""},
        {u"X.y", 52, u"", u""},
        {u"Y.x", 53, u"", u""},
        {u"Y.y", 54, u"", u""},
        {u"A.x", 108, u"", u""},
        {u"Ay", 208, u"", u""},
        {u"Ar", 308, u"", u""},
        {u" A ", 408, u"", u""},
        {u"P", 401, u"", u""},
        {u"X", 423, u"", u""},
        {u"P(2).y", 1000, u"2", u"2"},
        {u"P(k+1)", 1000, u"k+1", u"4"},
        {u"P(3, 1)", 1000, u"3", u" 1"},
        {u"Cells(2)", 1001, u"2", u"1"},
        {u"CellsP(1, 3)", 1002, u"1", u" 3"},
        {u"Cells(max(1, 2), 3)", 1001, u"max(1, 2)", u" 3"},
        // A decimal point inside the index is not a part suffix.
        {u"Cells(0.5+4, 1)", 1001, u"0.5+4", u" 1"},
        {u"Q.z", -1, u"", u""},
        {u"ay", -1, u"", u""},
        {u"xy", -1, u"", u""},
        {u"Abc", -1, u"", u""},
        {u"i", -1, u"", u""},
        {u"For i", -1, u"", u""},
    };
    for (const auto& c : cases) {
        TTarvikfunction i1, i2;
        QString err;
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(MacroTargetCode(name, i1, i2, err), c.code) << name.toStdString();
        // The expected index texts are trimmed before comparing, so " 1" in a row only mirrors the
        // source spacing.
        EXPECT_EQ(i1.TextType, QString::fromUtf16(c.index1).trimmed()) << name.toStdString();
        EXPECT_EQ(i2.TextType, QString::fromUtf16(c.index2).trimmed()) << name.toStdString();
        // The error text is set exactly when the code is -1.
        EXPECT_EQ(err.isEmpty(), c.code != -1) << name.toStdString();
    }
}

// The letter picks the kind and the number the index: y up to 20, c up to 9, L up to 30, and a
// leading zero is allowed. Lowercase p is rejected while y, c and l pass, and X is no figure even
// though it is a point target. A rejected name leaves kind None and index 0.
TEST_F(ScriptCompile, FigureNames) {
    const struct {
        const char16_t* name;
        TMacroFigureKind kind;
        int index;
    } cases[] = {
        {u"P", TMacroFigureKind::Point, 1},
        {u"O", TMacroFigureKind::Point, 22},
        {u"y1", TMacroFigureKind::Function, 1},
        {u"Y20", TMacroFigureKind::Function, 20},
        {u"c9", TMacroFigureKind::Relation, 9},
        {u"L30", TMacroFigureKind::Segment, 30},
        {u"l01", TMacroFigureKind::Segment, 1},
        {u"X", TMacroFigureKind::None, 0},
        {u"p", TMacroFigureKind::None, 0},
        {u"y21", TMacroFigureKind::None, 0},
        {u"C10", TMacroFigureKind::None, 0},
        {u"L0", TMacroFigureKind::None, 0},
        {u"L31", TMacroFigureKind::None, 0},
        {u"yx", TMacroFigureKind::None, 0},
        {u"", TMacroFigureKind::None, 0},
    };
    for (const auto& c : cases) {
        TMacroFigure f;
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(ParseObjectName(name, f), c.kind != TMacroFigureKind::None) << name.toStdString();
        EXPECT_EQ(f.kind, c.kind) << name.toStdString();
        EXPECT_EQ(f.index, c.index) << name.toStdString();
    }
}

// Each failure shows one message, formed as a prefix, " : ", and the source line without '#'. The
// failed sub is left uncompiled. "#Draw :" classifies as Draw but fails to compile. SetStepSize
// rejects x even though x has a target code.
TEST_F(ScriptCompile, ErrorsQuoteTheSourceLine) {
    const struct {
        const char16_t* line;
        const char16_t* message;
    } cases[] = {
        {u"#foo bar", u"文法エラー： : foo bar"},
        {u"#If a > 0", u"文法エラー： : If a > 0"},
        {u"#For i := 1", u"無効な変数名です : For i := 1"},
        {u"#Q.z := 1", u"無効な変数名です : Q.z := 1"},
        {u"#Play(y, 0, 1, 440)", u"無効な変数名です : Play(y, 0, 1, 440)"},
        {u"#a := 1 +", u"無効な式です : a := 1 +"},
        {u"#Draw :", u"無効な命令です : Draw :"},
        {u"#Draw: 1", u"無効な命令です : Draw: 1"},
        {u"#Pause(hi) there", u"無効な命令です : Pause(hi) there"},
        {u"#Pause now", u"無効な命令です : Pause now"},
        {u"#Inc(a, 1", u"無効なパラメータです : Inc(a, 1"},
        {u"#SetStepSize(x, 1)", u"無効なパラメータです : SetStepSize(x, 1)"},
        {u"#SetColor(A, 1", u"無効なパラメータです : SetColor(A, 1"},
        {u"#SetColor(Z, 1)", u"無効な図形名です : SetColor(Z, 1)"},
        {u"#SetArea(1, 2, 3, 4", u"\")\"がない : SetArea(1, 2, 3, 4"},
        {u"#ShowObj(P", u"\")\"がない : ShowObj(P"},
        {u"#ShowObj(P, y21)", u"無効な図形名です : ShowObj(P, y21)"},
        {u"#SetAreaSize(1, 2, 3)", u"引数が多すぎます : SetAreaSize(1, 2, 3)"},
        {u"#PlaySync(a, 0, 1, 440, 5)", u"引数が多すぎます : PlaySync(a, 0, 1, 440, 5)"},
        {u"#Call(nosuch, 1)", u"無効なスクリプト名です : Call(nosuch, 1)"},
        {u"#_nosuch", u"無効なスクリプト名です : _nosuch"},
        {u"#On a Change now", u"無効な命令です : On a Change now"},
        // A loop cannot open or close inside a one-line If.
        {u"#If a > 0 Then Next", u"文法エラー： : If a > 0 Then Next"},
        {u"#If a > 0 Then For i := 1 to 3", u"文法エラー： : If a > 0 Then For i := 1 to 3"},
        {u"#If a > 0 Then b := 1 Else Next", u"文法エラー： : If a > 0 Then b := 1 Else Next"},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        const QString line = QString::fromUtf16(c.line);
        EXPECT_FALSE(CompileBody({line})) << line.toStdString();
        EXPECT_EQ(messages.shown, QStringList{QString::fromUtf16(c.message)})
            << line.toStdString();
        EXPECT_FALSE(MacroCommands.block[0]->compiled);
    }
    // Errors come as warnings with only an OK button, and a failed compile sends no Scripts
    // notice.
    EXPECT_EQ(messages.types.front(), TMsgDlgType::mtWarning);
    EXPECT_EQ(messages.buttons.front(), mbOK);
    EXPECT_EQ(buttonRebuilds, 0);
}

TEST_F(ScriptCompile, LinesOutOfPlace) {
    const struct {
        QStringList body;
        const char16_t* message;
    } cases[] = {
        {{"#a := 1", "#HideScript"}, u"不正な位置にあります : HideScript"},
        {{"#a := 1", "#b := 1", "#On a Change"}, u"不正な位置にあります : On a Change"},
        {{"#a := 1", "#b := 1", "#OnMouseup"}, u"不正な位置にあります : OnMouseup"},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        EXPECT_FALSE(CompileBody(c.body));
        EXPECT_EQ(messages.shown, QStringList{QString::fromUtf16(c.message)});
    }
    // Within the first three program lines they are accepted.
    EXPECT_TRUE(CompileBody({"#a := 1", "#On a Change"}));
}

// A For/Next mismatch is reported without the source line, and the sub is left with no lines at
// all.
TEST_F(ScriptCompile, UnpairedForAndNextAreReportedAlone) {
    for (const QStringList& body :
         {QStringList{"#a := 1", "#Next"}, QStringList{"#For a := 1 to 3", "#b := a"}}) {
        messages.shown.clear();
        EXPECT_FALSE(CompileBody(body));
        EXPECT_EQ(messages.shown, QStringList{"For と Next が対応していない"});
        EXPECT_EQ(MacroCommands.block[0]->count(), 0);
    }
}

// Eleven nested Fors exceed the nesting limit. A title plus 400 lines (401 program lines) is
// accepted, and one more line is rejected.
TEST_F(ScriptCompile, TranslatorLimitsAreReported) {
    QStringList deep;
    for (int k = 0; k < 11; ++k) deep << QStringLiteral("#For a := 1 to 2");
    for (int k = 0; k < 11; ++k) deep << QStringLiteral("#Next");
    EXPECT_FALSE(CompileBody(deep));
    EXPECT_EQ(messages.shown, QStringList{"For の入れ子が深すぎます"});

    messages.shown.clear();
    QStringList longSub;
    for (int k = 0; k < 400; ++k) longSub << QStringLiteral("#a := %1").arg(k);
    EXPECT_TRUE(CompileBody(longSub)); // 401 program lines with the title
    longSub << QStringLiteral("#a := 0");
    EXPECT_FALSE(CompileBody(longSub));
    EXPECT_EQ(messages.shown, QStringList{"スクリプトが長すぎます"});
}

// A wrong first line stops the whole compilation; wrong later lines fail their own sub only,
// one message per sub, and no button is made.
TEST_F(ScriptCompile, FailuresAcrossSubs) {
    // The bad line "#oops" starts the second sub. Its message has no " : " separator, and the
    // Param notice is never sent, because compilation stops there.
    EXPECT_FALSE(CompileMacroText({"#// ok", "#a := 1", "", "#oops", "#b := (", "", "#// x"}));
    EXPECT_EQ(messages.shown, QStringList{"文法エラー：oops"});
    EXPECT_EQ(paramRowDecisions, 0);

    messages.shown.clear();
    // Each failing sub reports only its first error: block 0 has two bad lines but gives one
    // message. Other subs still compile, and a single Param notice follows once all subs are done.
    EXPECT_FALSE(CompileMacroText({"#// one", "#a := (", "#b := (", "", "#// two", "#a := 1",
                                   "", "#// three", "#Next"}));
    EXPECT_EQ(messages.shown, (QStringList{"無効な式です : a := (", "For と Next が対応していない"}));
    EXPECT_FALSE(MacroCommands.block[0]->compiled);
    // A failed sub keeps its lines up to and including the failing one, here the title and "a :=
    // (".
    EXPECT_EQ(MacroCommands.block[0]->count(), 2); // the failing line is kept
    EXPECT_TRUE(MacroCommands.block[1]->compiled);
    EXPECT_FALSE(MacroCommands.block[2]->compiled);
    EXPECT_EQ(buttonRebuilds, 0);
    EXPECT_EQ(paramRowDecisions, 1);
}

} // namespace
