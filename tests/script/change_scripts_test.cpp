// Script subs started by the document: those watching a name changed when a redraw starts, and
// those marked to run after a mouse-up on the graph; none while the document is being reloaded
// or while a script runs.
#include "core/data_panel_services.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "script/change_scripts.h"
#include "script/macro_compile.h"
#include "script/macro_state.h"
#include "script/script_services.h"
#include "tests/script/script_fixture.h"

#include <string>

namespace {

constexpr char16_t NameA = tk::a, NameB = tk::a + 1, NameC = tk::a + 2;
// The parameters m, n and p count the runs of subs 0, 1 and 2.
constexpr int M = 5, N = 6, P = 7;

// Sub 0 watches a, sub 1 watches b and c, sub 2 runs after a mouse-up.
class ChangeScripts : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        InstallScriptServices();
        ASSERT_TRUE(CompileMacroText(
            {"#// s0", "#m := m + 1", "", "#// s1", "#n := n + 1", "", "#// s2", "#p := p + 1"}));
        MacroCommands.block[0]->onparamtable = QString(QChar(NameA));
        MacroCommands.block[1]->onparamtable = QString(QChar(NameB)) + QChar(NameC);
        MacroCommands.block[2]->OnmouseupExec = true;
        for (int i : {M, N, P}) Parameters[i].value = 0;
        ClearChangedSets();
    }
    void TearDown() override {
        ClearChangedSets();
        MainConsole().DocReloading = false;
        MacroDepth = 0;
        ScriptFixture::TearDown();
    }
    static int Runs(int i) { return int(Parameters[i].value); }
};

TEST_F(ChangeScripts, ARedrawRunsTheSubsWatchingItsChangedNames) {
    MarkNamesChanged(std::u16string(1, NameC));
    NotifyDocument(TDocumentChange::RedrawStarting);
    EXPECT_EQ(Runs(M), 0);
    EXPECT_EQ(Runs(N), 1);
    EXPECT_EQ(Runs(P), 0);
    FireMouseUpMacros();
    EXPECT_EQ(Runs(P), 1);
    EXPECT_EQ(Runs(N), 1);
}

TEST_F(ChangeScripts, NoSubRunsWhileReloadingOrWhileAScriptRuns) {
    MarkNamesChanged(std::u16string{NameA, NameB});
    MainConsole().DocReloading = true;
    NotifyDocument(TDocumentChange::RedrawStarting);
    FireMouseUpMacros();
    MainConsole().DocReloading = false;
    MacroDepth = 1;
    NotifyDocument(TDocumentChange::RedrawStarting);
    FireMouseUpMacros();
    for (int i : {M, N, P}) EXPECT_EQ(Runs(i), 0) << i;
}

} // namespace
