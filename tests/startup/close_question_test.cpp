// The graph window closed while a formula that would take minutes computes, with work unsaved: a
// formula entered into a table cell with Enter, or sent from the formula keypad into a parameter
// with a changed lesson. The computation stops first and stores nothing; the question the close
// asks then comes as a message of its own, outside the computation, and takes its answer by key
// and by click: Enter and O K end the program, Esc and ｷｬﾝｾﾙ keep it.
#include "core/document_tables.h"
#include "core/message_form.h"
#include "datapanel/param_panel.h"
#include "datapanel/prm_list.h"
#include "dialogs/calc_form.h"
#include "engine/eval_stop.h"
#include "links/row_editors.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"
#include "platform/input_state.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/stored_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <optional>
#include <string>

namespace {

enum class Work { EnteredCell, KeypadSend };
enum class Answer { Return, Escape, ClickOk, ClickCancel };

struct Case {
    Work work;
    Answer answer;
};

bool Ends(Answer a) {
    return a == Answer::Return || a == Answer::ClickOk;
}

const QString Slow = QStringLiteral("Sum(k,1,1000000000,k)");

// The program's end code once a message was answered and it goes on.
constexpr int KeptRunning = 2;

class CloseQuestion : public ProgramWindows, public ::testing::WithParamInterface<Case> {
protected:
    // Types the slow formula and sends it with Enter, as the user does; what stays typed.
    QString EnterTheSlowFormula() {
        if (GetParam().work == Work::KeypadSend) {
            TCalcForm* keypad = Keypad();
            QTest::keyClicks(keypad->Editcalc, Slow);
            QTest::keyClick(keypad->Editcalc, Qt::Key_Return);
            return keypad->Editcalc->text();
        }
        TStringGrid* grid = NoteWindow()->StringGrid1;
        grid->SetCurrent(1, 1);
        for (const QChar ch : QStringLiteral("=") + Slow)
            QTest::keyClicks(grid->Editor() ? static_cast<QWidget*>(grid->Editor()) : grid, ch);
        QTest::keyClick(grid->Editor(), Qt::Key_Return);
        return grid->Editor() ? grid->Editor()->text() : QString();
    }

    // Opens the window the formula is typed into: the keypad runs its own modal loop, in which
    // `then` runs.
    void Open(const std::function<void()>& then) {
        if (GetParam().work == Work::KeypadSend) {
            QTimer::singleShot(0, then);
            QTest::mouseDClick(console->Params->PrmList[1]->Ebox, Qt::LeftButton);
            return;
        }
        RowEditors().ShowDocForm();
        TdocForm* notes = NoteWindow();
        ASSERT_NE(notes, nullptr);
        notes->pagecontrol1->setCurrentWidget(notes->TabSheet2);
        then();
    }
};

TEST_P(CloseQuestion, AfterTheStopTheQuestionTakesItsAnswerByKeyOrClick) {
    const Case c = GetParam();
    graph->show();
    // The keypad's send leaves no unapplied edit: the lesson has a change of its own.
    if (c.work == Work::KeypadSend) ProjectModified = true;
    const StoredState before = StoredNow();
    const Extended parameter = Parameters[1].value;

    bool closed = false;
    FakeClock clock;
    clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
        if (closed || eval_stop::Depth == 0) return;
        closed = true;
        QTimer::singleShot(0, graph, [g = graph] { g->close(); });
    });

    QStringList asked;
    bool askedDuringWork = false;
    bool keptShown = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = dynamic_cast<TMsgForm*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        answer.stop();
        asked << box->Label1->text();
        askedDuringWork = eval_stop::Depth > 0 || AbortKeyWatched();
        switch (c.answer) {
        case Answer::Return: QTest::keyClick(box, Qt::Key_Return); break;
        case Answer::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
        case Answer::ClickOk: QTest::mouseClick(box->Button1, Qt::LeftButton); break;
        case Answer::ClickCancel: QTest::mouseClick(box->Button2, Qt::LeftButton); break;
        }
        // A program that goes on is looked at once the answer is taken, and left.
        QTimer::singleShot(500, graph, [&] {
            keptShown = graph->isVisible();
            if (QWidget* keypad = QApplication::activeModalWidget()) keypad->close();
            QApplication::exit(KeptRunning);
        });
    });
    answer.start();

    QString typed;
    std::optional<StoredState> afterStop;
    int rc = 0;
    {
        const HangGuard guard("the stopped work and the question");
        QTimer::singleShot(0, graph, [&] {
            Open([&] {
                typed = EnterTheSlowFormula();
                afterStop = StoredNow();
            });
        });
        rc = QApplication::exec();
    }
    clock.AdvanceOnEachLook(0);

    EXPECT_TRUE(closed);
    ASSERT_TRUE(afterStop.has_value());
    EXPECT_EQ(typed, c.work == Work::KeypadSend ? Slow : QStringLiteral("=") + Slow);
    EXPECT_EQ(*afterStop, before) << StoredDifference(*afterStop, before);
    EXPECT_EQ(Parameters[1].value, parameter);
    EXPECT_EQ(asked, QStringList{QStringLiteral("このまま終了してもよろしいですか")});
    EXPECT_FALSE(askedDuringWork);
    EXPECT_EQ(rc, Ends(c.answer) ? 0 : KeptRunning);
    EXPECT_EQ(keptShown, !Ends(c.answer));
    EXPECT_EQ(StoredNow(), before);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    const char* const work[] = {"EnteredCell", "KeypadSend"};
    const char* const answer[] = {"Return", "Escape", "ClickOk", "ClickCancel"};
    return std::string(work[int(info.param.work)]) + answer[int(info.param.answer)];
}

INSTANTIATE_TEST_SUITE_P(, CloseQuestion,
                         ::testing::Values(Case{Work::EnteredCell, Answer::Return},
                                           Case{Work::EnteredCell, Answer::Escape},
                                           Case{Work::EnteredCell, Answer::ClickOk},
                                           Case{Work::EnteredCell, Answer::ClickCancel},
                                           Case{Work::KeypadSend, Answer::Return},
                                           Case{Work::KeypadSend, Answer::Escape},
                                           Case{Work::KeypadSend, Answer::ClickOk},
                                           Case{Work::KeypadSend, Answer::ClickCancel}),
                         CaseName);

} // namespace
