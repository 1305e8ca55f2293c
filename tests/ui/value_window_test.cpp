#include "dialogs/value_window.h"

#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "datapanel/row_image.h"
#include "engine/eval_stop.h"
#include "tests/support/tap_during_evaluation.h"
#include "tests/ui/value_windows_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace {

TFormYValue* Window() {
    return static_cast<TFormYValue*>(FormYValue.data());
}

QStringList Values() {
    QStringList v;
    for (int i = 1; i <= 6; ++i) v << Window()->ValueList[i].VEdit->text();
    return v;
}

// Some pixel of the picture is neither white nor the grey frame: something was typeset.
bool HasInk(const TBitmap& Picture) {
    const QImage image = Picture.Image();
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (qGray(image.pixel(x, y)) < 100) return true;
    return false;
}

using ValueWindow = ValueWindows;

TEST_F(ValueWindow, ANewDocumentReadsOffY1ToY6AtXOne) {
    Yfx(1, "2.5*x");
    Yfx(2, "10^15*x");
    Yfx(3, "-x/3");
    Yfx(4, "1/(x-1)");
    ToggleValueWindow();
    TFormYValue* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(GraphAreaForm().sbYvalueDown);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("関数値"));
    EXPECT_EQ(YvalueFunction.TextType, QStringLiteral("1"));
    ASSERT_TRUE(YvalueValue.effective);
    EXPECT_EQ(YvalueValue.value, 1);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(YvalueFunctions[i].TextType, QStringLiteral("y%1").arg(i));
        EXPECT_TRUE(HasInk(w->ValueList[i].VImage->Picture)) << i;
    }
    EXPECT_TRUE(HasInk(w->xImage->Picture));
    // y4 is undefined at 1; y5 and y6 are not defined at all.
    EXPECT_EQ(Values(), (QStringList{"2.500000000000", "1E15", "-0.333333333333", "---", "---",
                                     "---"}));
    SavePicture(*w, "value_window.png");
}

TEST_F(ValueWindow, TheXFormulaTakesEffectAtOnceAndTheValuesOnActivation) {
    Yfx(1, "x^2");
    ToggleValueWindow();
    TFormYValue* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Values()[0], QStringLiteral("1.000000000000"));
    const int redraws = static_cast<int>(recalcAtRedraw.size());
    const int rows = paramRows;
    KeypadTypes("a+2");
    w->xImageClick();
    EXPECT_EQ(YvalueFunction.TextType, QStringLiteral("a+2"));
    ASSERT_TRUE(YvalueValue.effective);
    EXPECT_EQ(YvalueValue.value, 3);
    EXPECT_GT(paramRows, rows); // the parameter a now shows
    EXPECT_EQ(static_cast<int>(recalcAtRedraw.size()), redraws); // no redraw
    EXPECT_EQ(Values()[0], QStringLiteral("1.000000000000"));
    w->FormActivate();
    EXPECT_EQ(Values()[0], QStringLiteral("9.000000000000"));

    // A row's function: typed on the keypad, shown at once.
    KeypadTypes("x+0.5");
    w->Image1Click(2);
    EXPECT_EQ(YvalueFunctions[2].TextType, QStringLiteral("x+0.5"));
    EXPECT_EQ(Values()[1], QStringLiteral("3.500000000000"));

    // The hint of the x image is the value of x, or "error".
    w->xImageMouseMove();
    EXPECT_EQ(w->xImage->toolTip(), QStringLiteral("3"));
    KeypadTypes("1/(a-1)");
    w->xImageClick();
    w->xImageMouseMove();
    EXPECT_EQ(w->xImage->toolTip(), QStringLiteral("error"));
    w->FormActivate();
    EXPECT_EQ(Values()[0], QStringLiteral("---"));
}

TEST_F(ValueWindow, EveryRedrawRefreshesTheValues) {
    Yfx(1, "a*x");
    ToggleValueWindow();
    ASSERT_EQ(Values()[0], QStringLiteral("1.000000000000"));
    Parameters[1].value = -4; // a
    Redraw();
    EXPECT_EQ(Values()[0], QStringLiteral("-4.000000000000"));
}

// A tap of Esc or F1 while the window computes: a row the stop left unfinished shows no number,
// also where its formula would give one from what was computed before the stop (max of an
// unfinished Sum and 1 is 1); the other rows show theirs, and the next redraw computes it again.
TEST_F(ValueWindow, AStopShowsNoNumberForWhatItLeftUnfinished) {
    Yfx(1, "max(Sum(k,1,5000,k*x),1)");
    Yfx(2, "x^2");
    ToggleValueWindow();
    TFormYValue* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Values()[0], QStringLiteral("12502500.000000000000"));
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "F1");
        EXPECT_TRUE(TapDuringEvaluation(w, key, 1, [this] { Redraw(); }));
        EXPECT_EQ(Values()[0], QStringLiteral("---"));
        EXPECT_EQ(Values()[1], QStringLiteral("1.000000000000"));
        Redraw();
        EXPECT_EQ(Values()[0], QStringLiteral("12502500.000000000000"));
    }
    // The stop seen would cut the next test's drawing short.
    ForgetEvalStops();
}

TEST_F(ValueWindow, ClosingReleasesTheLineAndReopeningKeepsThePlace) {
    ToggleValueWindow();
    TFormYValue* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Dialogs().ValueWindowExists());
    EXPECT_TRUE(Dialogs().ValueWindowVisible());
    w->move(250, 120);
    const QPoint shown = w->geometry().topLeft(); // places are kept by the client area
    const std::size_t redraws = recalcAtRedraw.size();
    ToggleValueWindow();
    EXPECT_EQ(recalcAtRedraw.size(), redraws + 1); // the graph without the line
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(GraphAreaForm().sbYvalueDown);
    EXPECT_FALSE(Dialogs().ValueWindowExists());
    EXPECT_EQ(YvalueFormOffset, shown);
    // The graph window moved meanwhile: the value window keeps its screen place.
    graph.move(400, 300);
    ToggleValueWindow();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->geometry().topLeft(), shown);
}

TEST_F(ValueWindow, TheValueButtonClosesTheIntegralWindowFirst) {
    ToggleIntegralWindow();
    ASSERT_NE(FormIvalue, nullptr);
    ToggleValueWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormIvalue, nullptr);
    EXPECT_FALSE(GraphAreaForm().sbIvalueDown);
    EXPECT_NE(Window(), nullptr);
}

TEST_F(ValueWindow, TheClientWidthHasALeastValue) {
    for (const bool presentation : {false, true}) {
        PresentationMode = presentation;
        ToggleValueWindow();
        TFormYValue* w = Window();
        ASSERT_NE(w, nullptr);
        const int least = Scaled(presentation ? 400 : 220);
        w->resize(50, 40);
        EXPECT_EQ(w->width(), least) << presentation;
        w->resize(least + 100, 40);
        EXPECT_EQ(w->width(), least + 100);
        // The height stays what the rows need; the values widen with the window.
        EXPECT_EQ(w->height(), w->Panel3->y() + w->Panel3->height() + 4);
        EXPECT_EQ(w->Panel3->width(), w->width() - w->Panel3->x() - 4);
        ToggleValueWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PresentationMode = false;
}

} // namespace
