// A limit sent from the formula keypad into the integral window is computed twice by the click
// that asked for it: for the window's values, then by the redraw after them. One tap stops both:
// the redraw computes nothing more of the stopped formula and is cut short.
#include "core/document_tables.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/integral_window.h"
#include "engine/eval_stop.h"
#include "platform/input_state.h"
#include "render/draw_cancel.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

using TypedLimitStop = ProgramWindows;

TEST_F(TypedLimitStop, OneTapEndsTheLimitAndTheRedrawAfterIt) {
    const QString slow = QStringLiteral("max(Sum(k,1,1000000000,k),1)");
    graph->show();
    ToggleIntegralWindow();
    auto* window = static_cast<TFormIvalue*>(FormIvalue.data());
    ASSERT_NE(window, nullptr);
    int looksAfterTheTap = -1;
    {
        FakeClock clock;
        clock.AdvanceOnEachLook(10, [&](std::uint64_t) {
            if (eval_stop::Depth == 0 || Keypad()->isVisible()) return;
            if (looksAfterTheTap < 0)
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(window, new QKeyEvent(t, Qt::Key_Escape, {}));
            ++looksAfterTheTap;
        });
        const HangGuard guard("the typed limit's computation");
        // The click's handler runs in the event loop, as the program's does.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            QTimer::singleShot(0, [&slow] {
                Keypad()->Editcalc->setText(slow);
                QTest::keyClick(Keypad()->Editcalc, Qt::Key_Return);
            });
            window->SImageClick(true);
            loop.quit();
        });
        loop.exec();
        clock.AdvanceOnEachLook(0);
    }
    ASSERT_GE(looksAfterTheTap, 0) << "the limit was not computed";
    // The looks of the one stopped evaluation and of the redraw's first: no formula computed on.
    EXPECT_LE(looksAfterTheTap, 8);
    EXPECT_EQ(Iinterval.Efunc.TextType, slow) << "the sent formula stays the limit";
    EXPECT_EQ(window->ValueList[0].VEdit->text(), QStringLiteral("---"));
    EXPECT_TRUE(PictureCutShort());
    QCoreApplication::processEvents();
    EXPECT_FALSE(StopOutlastsWork());
    ForgetEvalStops();
}

} // namespace
