// The graph window's integral and value buttons with the real redraw: the windows open and
// close with the buttons, the redraw fills the integrals, and the limits can be dragged.
#include "dialogs/value_window_links.h"

#include "core/dialog_services.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/integral_window.h"
#include "dialogs/value_window.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "tests/ui/graph_modes_fixture.h"

#include <QDir>
#include <QLineEdit>

namespace {

// Fixture that wires the value and integral windows to the graph window's links before each test,
// and destroys any window a test leaves open afterwards.
class ValueWindowButtons : public GraphModes {
protected:
    void SetUp() override {
        GraphModes::SetUp();
        // The calls made while linking are cleared so each test sees only the calls it causes.
        LinkValueWindows(form->Links().Calls, form->Links().DialogWindows);
        services->calls.clear();
    }
    void TearDown() override {
        // Each window is deleted through its guarded pointer; a pointer already nulled by a closed
        // window is skipped.
        for (QPointer<QWidget>* w : {&FormYValue, &FormIvalue})
            if (*w) delete w->data();
        // Runs pending deferred deletions so windows closed with deleteLater are gone before the
        // document objects are cleared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClearAllObjects();
        GraphModes::TearDown();
    }
    // The integral window is held as a plain widget pointer; the cast reaches its value list and
    // yields null while no window is open.
    static TFormIvalue* Integral() { return static_cast<TFormIvalue*>(FormIvalue.data()); }
};

TEST_F(ValueWindowButtons, TheIntegralButtonOpensAndClosesTheWindow) {
    TEquationFunction& y1 = YfxFunctions[1];
    y1.equation.TextType = QStringLiteral("x^2");
    CompileFormulaText(y1.equation, KindExplicit);
    y1.visible = true;
    y1.Colorno = 0xFF0000;
    y1.Lwidth = 2;
    y1.Lstyle = 0;
    // Marking y1's name and everything as changed makes the real redraw plot x^2 and fill the
    // integral.
    MarkNamesChanged(std::u16string(1, tk::y1));
    MarkAllChanged();

    QToolButton* button = form->Palette().sbIvalue;
    button->click();
    ASSERT_NE(Integral(), nullptr);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(GraphAreaForm().sbIvalueDown);
    EXPECT_TRUE(Dialogs().IntegralWindowExists());
    // Moving the lower limit to 0 below gives 1/3, so the upper limit is 1; 2/3 is then the
    // integral of x^2 from -1 to 1.
    EXPECT_EQ(Integral()->ValueList[1].VEdit->text(), QStringLiteral("0.66666666666667"));
    EXPECT_TRUE(form->Links().DialogWindows.IntervalStartDraggable());
    EXPECT_TRUE(form->Links().DialogWindows.IntervalEndDraggable());
    EXPECT_TRUE(LImage[0].Image().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("integral_graph.png"))));

    // The graph's pointer drags the lower limit.
    form->Links().DialogWindows.SetIntervalS(0);
    EXPECT_EQ(Iinterval.Sfunc.TextType, QStringLiteral("0"));
    EXPECT_EQ(Integral()->ValueList[1].VEdit->text(), QStringLiteral("0.33333333333333"));

    button->click();
    // The window's deletion is posted, so it must run before the guarded pointer reads as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormIvalue, nullptr);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(GraphAreaForm().sbIvalueDown);
    EXPECT_FALSE(form->Links().DialogWindows.IntervalStartDraggable());

    // The close box releases the button too.
    button->click();
    ASSERT_NE(Integral(), nullptr);
    // Closing the window itself, not the button, must also release the button and the area's flag.
    Integral()->close();
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(GraphAreaForm().sbIvalueDown);
}

TEST_F(ValueWindowButtons, TheValueButtonOpensAndClosesTheValueWindow) {
    QToolButton* button = form->Palette().sbYvalue;
    button->click();
    ASSERT_NE(FormYValue, nullptr);
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(Dialogs().ValueWindowVisible());
    button->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormYValue, nullptr);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(GraphAreaForm().sbYvalueDown);
}

} // namespace
