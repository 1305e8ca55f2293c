#include "dialogs/integral_window.h"

#include "core/start_globals.h"
#include "datapanel/row_image.h"
#include "engine/eval_stop.h"
#include "engine/token_codes.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/tap_during_evaluation.h"
#include "tests/ui/value_windows_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

namespace {

TFormIvalue* Window() {
    return static_cast<TFormIvalue*>(FormIvalue.data());
}

QString Row(int n) {
    return Window()->ValueList[n].VEdit->text();
}

class IntegralWindow : public ValueWindows {
protected:
    TFormIvalue* Open() {
        ToggleIntegralWindow();
        TFormIvalue* w = Window();
        EXPECT_NE(w, nullptr);
        return w;
    }
    void Close() {
        ToggleIntegralWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Sets a limit as the keypad would and redraws.
    static void Limits(const char* lower, const char* upper) {
        Iinterval.Sfunc.TextType = QString::fromLatin1(lower);
        Iinterval.Efunc.TextType = QString::fromLatin1(upper);
        CompileFormulaText(Iinterval.Sfunc, KindExpression);
        CompileFormulaText(Iinterval.Efunc, KindExpression);
    }
};

TEST_F(IntegralWindow, TheGaussRuleIntegratesPolynomialsExactly) {
    Yfx(1, "x^2");
    Yfx(2, "x^9+x^8-3");
    Yfx(3, "sin(x)");
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(GraphAreaForm().sbIvalueDown);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("定積分"));
    EXPECT_EQ(Row(1), QStringLiteral("0.66666666666667"));
    EXPECT_EQ(Row(2), QStringLiteral("-5.77777777777778"));
    EXPECT_EQ(Row(3), QStringLiteral("0.00000000000000"));
    EXPECT_EQ(w->Edit10->text(), QStringLiteral("10"));
    EXPECT_TRUE(w->Btnarea1->isChecked());
    EXPECT_TRUE(w->ValueList[1].Dbtn->isChecked());
    EXPECT_TRUE(w->ValueList[0].Sbtn->isChecked());
    SavePicture(*w, "integral_window.png");

    // One slice of y3 over [0, Pi] is already right to 6 digits; ten to all shown.
    Limits("0", "Pi");
    Iinterval.SliceNo = 1;
    Redraw();
    EXPECT_TRUE(Row(3).startsWith(QStringLiteral("2.000000"))) << Row(3).toStdString();
    EXPECT_NE(Row(3), QStringLiteral("2.00000000000000"));
    Iinterval.SliceNo = 10;
    Redraw();
    EXPECT_EQ(Row(3), QStringLiteral("2.00000000000000"));
}

TEST_F(IntegralWindow, SwappedLimitsNegateAndAreasAbsoluteOnlyTheIntegrand) {
    Yfx(1, "x");
    Yfx(2, "x^2");
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    const struct {
        const char *lower, *upper;
        bool area;
        const char *y1, *y2;
    } cases[] = {
        {"-1", "1", false, "0.00000000000000", "0.66666666666667"},
        {"1", "-1", false, "0.00000000000000", "-0.66666666666667"},
        {"0", "2", false, "2.00000000000000", "2.66666666666667"},
        {"-1", "1", true, "1.00000000000000", "0.66666666666667"},
        {"1", "-1", true, "-1.00000000000000", "-0.66666666666667"},
    };
    for (const auto& c : cases) {
        Limits(c.lower, c.upper);
        if (c.area)
            w->Btnarea2->click();
        else
            w->Btnarea1->click();
        EXPECT_EQ(Iinterval.AreaQ, c.area);
        EXPECT_EQ(Row(1), QString::fromLatin1(c.y1)) << c.lower << " " << c.upper << " " << c.area;
        EXPECT_EQ(Row(2), QString::fromLatin1(c.y2)) << c.lower << " " << c.upper << " " << c.area;
    }
    // Reopened, the window shows area mode again.
    Close();
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Btnarea2->isChecked());
    EXPECT_EQ(Row(1), QStringLiteral("-1.00000000000000"));
}

TEST_F(IntegralWindow, TheSubtractedFunctionAndTheShadedOne) {
    Yfx(1, "x^2");
    Yfx(2, "1");
    Yfx(3, "x^2+x");
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    w->ValueList[2].Sbtn->click();
    EXPECT_EQ(Iinterval.SFuncno, 2);
    EXPECT_EQ(Row(1), QStringLiteral("-1.33333333333333"));
    EXPECT_EQ(Row(2), QStringLiteral("0.00000000000000"));
    EXPECT_EQ(Row(3), QStringLiteral("-1.33333333333333"));
    // The redraw that follows the choice does not recompute: showIvalue does that once after.
    EXPECT_FALSE(recalcAtRedraw.back());
    EXPECT_TRUE(w->Recalc);
    w->ValueList[0].Sbtn->click();
    EXPECT_EQ(Iinterval.SFuncno, 0);
    EXPECT_EQ(Row(1), QStringLiteral("0.66666666666667"));

    // Shading another function redraws without recomputing.
    const std::size_t redraws = recalcAtRedraw.size();
    w->ValueList[3].Dbtn->click();
    EXPECT_EQ(Iinterval.DFuncno, 3);
    ASSERT_EQ(recalcAtRedraw.size(), redraws + 1);
    EXPECT_FALSE(recalcAtRedraw.back());
    EXPECT_TRUE(w->Recalc);

    // A function number out of range from a project file subtracts nothing.
    Iinterval.SFuncno = 25;
    Redraw();
    EXPECT_EQ(Row(1), QStringLiteral("0.66666666666667"));
}

// A tap of Esc or F1 while the window computes: the function the stop left unfinished shows no
// number, never the sum of the nodes computed before the stop, and the others show theirs. The
// next redraw computes it again. A subtracted function the stop left unfinished takes part in
// every integral: none shows a number until the next computation.
TEST_F(IntegralWindow, AStopShowsNoNumberForWhatItLeftUnfinished) {
    Yfx(1, "x^2");
    Yfx(2, "Sum(k,1,2000,sin(k*x)/k)+1");
    Yfx(3, "x");
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Row(2), QStringLiteral("2.00000000000000"));
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "F1");
        EXPECT_TRUE(TapDuringEvaluation(w, key, 1, [this] { Redraw(); }));
        EXPECT_EQ(Row(1), QStringLiteral("0.66666666666667"));
        EXPECT_EQ(Row(2), QStringLiteral("---"));
        EXPECT_EQ(Row(3), QStringLiteral("0.00000000000000"));
        Redraw();
        EXPECT_EQ(Row(2), QStringLiteral("2.00000000000000"));

        EXPECT_TRUE(TapDuringEvaluation(w, key, 1, [w] { w->ValueList[2].Sbtn->click(); }));
        for (const int n : {1, 2, 3}) EXPECT_EQ(Row(n), QStringLiteral("---")) << n;
        Redraw();
        EXPECT_EQ(Row(1), QStringLiteral("-1.33333333333333"));
        EXPECT_EQ(Row(2), QStringLiteral("0.00000000000000"));
        w->ValueList[0].Sbtn->click();
    }
    // The stop seen would cut the next test's drawing short.
    ForgetEvalStops();
}

TEST_F(IntegralWindow, RowsFollowTheDefinedFunctions) {
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    const int pitch = w->ValueList[1].Letter->height() + 2;
    const int first = w->Panel2->y();
    // No function: row 0 stands at the top of the list.
    EXPECT_EQ(w->ValueList[0].VEdit->y(), first);
    EXPECT_EQ(w->ValueList[0].Letter->text(), QStringLiteral(" 0"));
    EXPECT_FALSE(w->ValueList[0].Dbtn->isEnabled());

    Yfx(2, "x");
    Yfx(12, "x^3");
    Yfx(20, "2");
    Redraw();
    EXPECT_EQ(w->ValueList[2].VEdit->y(), first);
    EXPECT_EQ(w->ValueList[12].VEdit->y(), first + pitch);
    EXPECT_EQ(w->ValueList[20].VEdit->y(), first + 2 * pitch);
    EXPECT_EQ(w->ValueList[0].VEdit->y(), first + 3 * pitch);
    EXPECT_LT(w->ValueList[1].VEdit->y(), 0);
    EXPECT_LT(w->ValueList[1].Dbtn->y(), 0);
    EXPECT_EQ(w->ValueList[12].Letter->text(), QStringLiteral(" y12"));
    EXPECT_EQ(w->ValueList[20].Letter->text(), QStringLiteral(" y20"));
    EXPECT_EQ(Row(20), QStringLiteral("4.00000000000000"));
    // The radio buttons stand level with their row's edit.
    const QRadioButton* d = w->ValueList[12].Dbtn;
    const QLineEdit* e = w->ValueList[12].VEdit;
    EXPECT_NEAR(w->Panel1->y() + d->y() + d->height() / 2.0, e->y() + e->height() / 2.0, 1.0);
    // The window ends below row 0.
    EXPECT_EQ(w->Panel6->height(), first + 4 * pitch + 4);
    EXPECT_EQ(w->height(), w->Panel5->y() + w->Panel5->height() + 8);

    // A hidden function keeps its place, disabled, with "0"; an undefined one leaves the list.
    YfxFunctions[12].visible = false;
    YfxFunctions[2] = DefaultEquation;
    Redraw();
    EXPECT_EQ(w->ValueList[12].VEdit->y(), first);
    EXPECT_EQ(Row(12), QStringLiteral("0"));
    EXPECT_FALSE(w->ValueList[12].VEdit->isEnabled());
    EXPECT_FALSE(w->ValueList[12].Sbtn->isEnabled());
    EXPECT_LT(w->ValueList[2].VEdit->y(), 0);
    EXPECT_EQ(w->ValueList[0].VEdit->y(), first + 2 * pitch);
    YfxFunctions[12].visible = true;
    Redraw();
    EXPECT_TRUE(w->ValueList[12].VEdit->isEnabled());
    EXPECT_EQ(Row(12), QStringLiteral("0.00000000000000"));
    SavePicture(*w, "integral_window_rows.png");
}

TEST_F(IntegralWindow, AnUndefinedLimitShowsDashesAndErrorHints) {
    Yfx(1, "x");
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    Limits("0", "1/(a-1)");
    Redraw();
    for (int n = 0; n <= 20; ++n) EXPECT_EQ(Row(n), QStringLiteral("---")) << n;
    w->EImageMouseMove();
    w->SImageMouseMove();
    EXPECT_EQ(w->EImage->toolTip(), QStringLiteral("error"));
    EXPECT_EQ(w->SImage->toolTip(), QStringLiteral("0"));
}

TEST_F(IntegralWindow, TheSliceCountIsANaturalNumberUpTo200) {
    Yfx(1, "x");
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* typed;
        const char* message; // empty when taken
        int slices;
    } cases[] = {
        {"0", "区画数は200以下の自然数です", 10},
        {"201", "区画数は200以下の自然数です", 10},
        {"", "数値の形式が不正です", 10},
        {"200", "", 200},
        {"1", "", 1},
    };
    for (const auto& c : cases) {
        ScriptedMessages messages;
        ClearChangeFlags();
        const std::size_t redraws = recalcAtRedraw.size();
        w->Edit10->setText(QString::fromUtf8(c.typed));
        w->Edit10Exit();
        EXPECT_EQ(Iinterval.SliceNo, c.slices) << c.typed;
        EXPECT_EQ(w->Edit10->text(), QString::number(c.slices)) << c.typed;
        if (*c.message) {
            EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(c.message)}) << c.typed;
            EXPECT_EQ(recalcAtRedraw.size(), redraws);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.typed;
            EXPECT_EQ(recalcAtRedraw.size(), redraws + 1);
            // Formulas that integrate are recomputed with the new count.
            EXPECT_TRUE(ChangedNames[tk::Intgr]);
            EXPECT_TRUE(IsValuesChanged());
        }
    }
}

TEST_F(IntegralWindow, LimitsFromTheKeypadTheMenusAndTheGraph) {
    Yfx(1, "1");
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Sdraggable());
    EXPECT_TRUE(w->Edraggable());

    // The keypad: a dragged limit that arrives meanwhile is ignored.
    SetModalRunner([this, w](QDialog&) {
        EXPECT_TRUE(w->OnchangeEnabled);
        w->SetIntervalE(7);
        keypad->Editcalc->setText(QStringLiteral("b+1"));
        keypad->BtnSendToClick();
        return 0;
    });
    const int rows = paramRows;
    w->SImageClick(true);
    EXPECT_FALSE(w->OnchangeEnabled);
    EXPECT_EQ(Iinterval.Efunc.TextType, QStringLiteral("b+1"));
    EXPECT_EQ(Iinterval.Evalue.value, 2);
    EXPECT_EQ(Row(1), QStringLiteral("3.00000000000000"));
    EXPECT_GT(paramRows, rows);
    // A formula with a parameter is not dragged.
    EXPECT_FALSE(w->Edraggable());

    // The menus put their captions in as they stand.
    ASSERT_EQ(w->pmlower->actions().size(), 7);
    ASSERT_EQ(w->pmupper->actions().size(), 6);
    w->pmlower->actions()[4]->trigger(); // "-Pi"
    EXPECT_EQ(Iinterval.Sfunc.TextType, QStringLiteral("-Pi"));
    w->pmupper->actions()[3]->trigger(); // "Pi"
    EXPECT_EQ(Iinterval.Efunc.TextType, QStringLiteral("Pi"));
    EXPECT_TRUE(Row(1).startsWith(QStringLiteral("6.28318530717")));

    // A dragged limit is written back as a number, never in exponent form ("E" is a point).
    const struct {
        Extended x;
        const char* text;
    } drags[] = {{0.5L, "0.5"}, {-2.25L, "-2.25"}, {0.00001L, "0.00001"}, {-1.5e-7L, "-0.00000015"}};
    for (const auto& d : drags) {
        w->SetIntervalS(d.x);
        EXPECT_EQ(Iinterval.Sfunc.TextType, QString::fromLatin1(d.text));
        ASSERT_TRUE(Iinterval.Svalue.effective);
        EXPECT_EQ(Iinterval.Svalue.value, d.x) << d.text;
        EXPECT_TRUE(w->Sdraggable());
    }
    Iinterval.Sfunc.visible = false;
    EXPECT_FALSE(w->Sdraggable());
    w->hide();
    Iinterval.Sfunc.visible = true;
    EXPECT_FALSE(w->Sdraggable());
}

TEST_F(IntegralWindow, ClosingReleasesTheButtonAndKeepsThePlaceRelativeToTheGraph) {
    TFormIvalue* w = Open();
    ASSERT_NE(w, nullptr);
    // Places are kept between client areas.
    const auto client = [](const QWidget* x) { return x->geometry().topLeft(); };
    EXPECT_EQ(client(w), client(&graph) + QPoint(340, 60));
    EXPECT_TRUE(Dialogs().IntegralWindowExists());
    w->move(w->pos() + client(&graph) + QPoint(20, 30) - client(w));
    const std::size_t redraws = recalcAtRedraw.size();
    w->close();
    EXPECT_EQ(recalcAtRedraw.size(), redraws + 1);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(Dialogs().IntegralWindowExists());
    EXPECT_FALSE(GraphAreaForm().sbIvalueDown);
    EXPECT_EQ(IvalueFormOffset, QPoint(20, 30));
    graph.move(300, 200);
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(client(w), client(&graph) + QPoint(20, 30));
}

} // namespace
