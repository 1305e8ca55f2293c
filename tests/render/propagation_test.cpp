#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/undo_stores.h"
#include "document/document_history.h"
#include "engine/compiler.h"
#include "engine/dependency_queries.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "render/change_tracking.h"
#include "render/propagation.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// b = 2a; y1 = a·x, y2 = b·x, y3 = x; P a parametric curve in t, Q one in s whose range starts at
// t; R a point kept on C1: x² + y² = c + R.x; C2: y = θ·x.
class Propagation : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        ThetaMode = 0;
        for (int i = 1; i <= MaxCfn; ++i) CfnFunctions[i] = TEquationFunction{};
        Parameters[2].Defmode = true;
        Parameters[2].Defprm = Compiled(QStringLiteral("2a"), KindExpression);
        YfxFunctions[1].equation = Compiled(QStringLiteral("a*x"), KindExplicit);
        YfxFunctions[2].equation = Compiled(QStringLiteral("b*x"), KindExplicit);
        YfxFunctions[3].equation = Compiled(QStringLiteral("x"), KindExplicit);
        Curve(1, u't', "cos(t)", "sin(t)", "0");
        Curve(2, u's', "s", "s^2", "t");
        TPointFunction& r = PntFunctions[3];
        r.kind = pkPoint;
        r.px = Compiled(QStringLiteral("1"), KindExpression);
        r.Py = Compiled(QStringLiteral("2"), KindExpression);
        Relation(1, "x^2+y^2=c+R.x", u'R');
        Relation(2, "y=@*x", u'X'); // @ is how θ is typed
        // C1 refers to R itself, so only the locus rule keeps it from being redrawn.
        ASSERT_TRUE(FunctionUsesToken(tk::PointP + 2, CfnFunctions[1].equation));
        ResetChangeTracking();
    }
    void TearDown() override {
        ClearAllObjects();
        ResetParameters();
        for (int i = 1; i <= MaxCfn; ++i) CfnFunctions[i] = TEquationFunction{};
        ThetaMode = 1;
        ResetChangeTracking();
    }

    static void Curve(int i, char16_t prm, const char* x, const char* y, const char* low) {
        TPointFunction& p = PntFunctions[i];
        p.kind = pkParametricCurve;
        p.prmChar = QChar(prm);
        p.px = Compiled(QString::fromUtf8(x), KindExpression);
        p.Py = Compiled(QString::fromUtf8(y), KindExpression);
        p.prmLowStr = Compiled(QString::fromUtf8(low), KindExpression);
        p.PrmHighStr = Compiled(QStringLiteral("1"), KindExpression);
    }
    static void Relation(int i, const char* text, char16_t locus) {
        TEquationFunction& e = CfnFunctions[i];
        e.LocusPointchar = QChar(locus);
        e.equationO.TextType = QString::fromUtf8(text);
        std::u16string t = e.equationO.TextType.toStdU16String(), tokens;
        NormalizeFormulaText(t, tokens);
        e.equationO.TextType = QString::fromStdU16String(t);
        e.equationO.DispType = tokens;
        ASSERT_TRUE(CompileEquation(e)) << text;
    }
};

char16_t Code(const char* name) {
    const std::u16string n = QString::fromUtf8(name).toStdU16String();
    if (n == u"θ") return tk::Theta;
    if (n.size() == 1 && n[0] >= u'P' && n[0] <= u'R') return tk::PointP + (n[0] - u'P');
    return static_cast<char16_t>(LookupTokenName(n));
}

// The names among those watched that the set holds, in watch order.
std::string Members(const TTokenSet& s) {
    std::string out;
    for (const char* n :
         {"a", "b", "c", "s", "t", "θ", "y1", "y2", "y3", "P", "Q", "R", "C1", "C2"})
        if (s[Code(n)]) out += std::string(out.empty() ? "" : " ") + n;
    return out;
}

std::string Redrawn() {
    std::string out;
    for (int i = 1; i <= MaxCfn; ++i)
        if (CfnRedraw[i]) out += std::string(out.empty() ? "C" : " C") + std::to_string(i);
    return out;
}

void Change(const char* name) {
    ClearChangeFlags();
    IncludeToken(ChangedNames, Code(name));
}

TEST_F(Propagation, MarksEveryDependantOfTheChangedName) {
    struct Case {
        const char* changed;
        int thetaMode;
        const char* marked;
        const char* redrawn;
    };
    const Case cases[] = {
        // y1 uses a; b is defined by a, and y2 uses a through b.
        {"a", 0, "a b y1 y2", ""},
        {"b", 0, "b y2", ""},
        // P's own parameter is t; Q's range starts at t.
        {"t", 0, "t Q", ""},
        {"s", 0, "s", ""},
        // C1 is tied to R: a change of c recomputes both.
        {"c", 0, "c R C1", "C1"},
        // Moving R itself does not redraw the relation it is kept on.
        {"R", 0, "R", ""},
        {"θ", 0, "θ C2", "C2"},
        // With θ as the polar angle, no relation depends on it.
        {"θ", 1, "θ", ""},
    };
    for (const Case& c : cases) {
        ThetaMode = static_cast<std::uint8_t>(c.thetaMode);
        ClearPropagationMemo();
        Change(c.changed);
        PropagateChanges();
        EXPECT_EQ(Members(ChangedNames), c.marked) << c.changed << " θ mode " << c.thetaMode;
        EXPECT_EQ(Redrawn(), c.redrawn) << c.changed << " θ mode " << c.thetaMode;
        EXPECT_EQ(Members(LastChangedNames), c.changed);
    }
}

TEST_F(Propagation, RemembersTheLastResultAcrossRedraws) {
    Change("c");
    PropagateChanges();
    // The redraw ends; the next one starts from the same name.
    Change("c");
    EXPECT_EQ(Redrawn(), "");
    PropagateChanges();
    EXPECT_EQ(Members(ChangedNames), "c R C1");
    EXPECT_EQ(Redrawn(), "C1");
}

TEST_F(Propagation, TheMemoryIsForgottenWhenWhatDependsOnWhatChanges) {
    Change("a");
    PropagateChanges();
    EXPECT_EQ(Members(ChangedNames), "a b y1 y2");

    // y3 now uses a: the same input gives the old answer until the memory is cleared, as every
    // store routine, load and undo does.
    YfxFunctions[3].equation = Compiled(QStringLiteral("a+x"), KindExplicit);
    Change("a");
    PropagateChanges();
    EXPECT_EQ(Members(ChangedNames), "a b y1 y2");
    ClearPropagationMemo();
    Change("a");
    PropagateChanges();
    EXPECT_EQ(Members(ChangedNames), "a b y1 y2 y3");

    // A change of the angle option needs no clearing.
    Change("θ");
    PropagateChanges();
    EXPECT_EQ(Redrawn(), "C2");
    ThetaMode = 1;
    Change("θ");
    PropagateChanges();
    EXPECT_EQ(Redrawn(), "");

    // ResetChangeTracking forgets it as well.
    Change("a");
    PropagateChanges();
    YfxFunctions[3].equation = Compiled(QStringLiteral("x"), KindExplicit);
    ResetChangeTracking();
    Change("a");
    PropagateChanges();
    EXPECT_EQ(Members(ChangedNames), "a b y1 y2");
}

TEST_F(Propagation, UndoForgetsThePropagationOfTheDocumentLeft) {
    RecordingServices fake;
    BackUpData.Clear();
    PushUndo();
    YfxFunctions[3].equation = Compiled(QStringLiteral("a+x"), KindExplicit);
    Change("a");
    PropagateChanges();
    EXPECT_EQ(Members(ChangedNames), "a b y1 y2 y3");
    Undo(); // back to y3 = x
    Change("a");
    PropagateChanges();
    EXPECT_EQ(Members(ChangedNames), "a b y1 y2");
    BackUpData.Clear();
}

TEST_F(Propagation, ClearingTheSetsClearsTheRelationsToRedraw) {
    Change("c");
    PropagateChanges();
    MarkValuesChanged();
    ClearChangeFlags();
    EXPECT_FALSE(IsValuesChanged());
    EXPECT_EQ(Members(ChangedNames), "");
    EXPECT_EQ(Members(LastChangedNames), "");
    EXPECT_EQ(Redrawn(), "");
}

} // namespace
