// The note window asked for again while it is open, by the ノート row's 編集 or by 編集 → ノート
// の編集: the open window comes back from the minimised state, the teacher's unapplied text in it.
#include "datapanel/main_console.h"
#include "notes/doc_form.h"
#include "tests/ui/note_window_fixture.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using NoteWindowAskedAgain = NoteWindowFixture;

TEST_F(NoteWindowAskedAgain, AMinimisedNoteWindowComesBackWithItsText) {
    console->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(console.get()));
    constexpr int MemPanel = 7;
    const struct {
        const char* how;
        std::function<void()> ask;
    } asks[] = {
        {"the row's 編集",
         [this] { QTest::mouseClick(console->AddButton[MemPanel], Qt::LeftButton); }},
        {"the Edit menu's ノートの編集", [this] { console->nEditMemo->trigger(); }},
    };
    for (const auto& a : asks) {
        SCOPED_TRACE(a.how);
        a.ask();
        TdocForm* w = NoteWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->Memo1->setPlainText(QStringLiteral("typed, not applied"));
        w->showMinimized();
        ASSERT_TRUE(w->isMinimized());
        a.ask();
        EXPECT_EQ(NoteWindow(), w);
        EXPECT_FALSE(w->isMinimized());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("typed, not applied"));
    }
}

} // namespace
