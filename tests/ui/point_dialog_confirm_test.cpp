// The point dialog's confirmation: normalisation by kind, the refusals (each leaving the slot as
// it was), the step spin buttons, deletion, and a whole edit from a new point to a cancelled one.
#include "core/object_lookup.h"
#include "engine/compile_entry.h"
#include "point_dialog_fixture.h"
#include "render/point_drag.h"
#include "tests/support/scripted_messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Every test here works on slot 8, whose letter the dialog shows as A.
constexpr int A = 8;

// Adds only a builder of curve slots; the dialog, the counted store routine and the keypad come
// from PointDialogFixture.
class PointConfirm : public PointDialogFixture {
protected:
    // A curve of slot A in t over 0..2π, step 0.1.
    static TPointFunction Curve(std::uint8_t kind, const char* px, const char* py,
                                const char* pr = "0") {
        // Pnt gives the kind and the x, y and r texts; the parameter letter, step and bounds set
        // after it are what the confirmation checks for a curve, so each refusal case below spoils
        // just one of them. The defaults run t from 0 to 2Pi by 0.1.
        TPointFunction c = Pnt(A, kind, px, py, pr);
        c.prmChar = QChar('t');
        c.prmD = 0.1L;
        c.prmLowStr.TextType = QStringLiteral("0");
        c.PrmHighStr.TextType = QStringLiteral("2Pi");
        return c;
    }
};

// Each case puts a slot, opens the dialog on it from parent 3, makes one edit and confirms; the
// dialog must close, the store routine must run once for slot A, and the stored slot is checked.
// For the polar case, x and y (empty here) are stored as r cos@ and r sin@ with '@' as the
// parameter.
TEST_F(PointConfirm, NormalisationByKind) {
    struct Case {
        const char* what;
        TPointFunction slot;
        std::function<void(TPntProperty&)> edit;
        std::function<void(const TPointFunction&)> check;
    };
    // A horizontal line with a blank width formula: confirmation stores "0" as its width and "0"
    // as its x, keeping y at "1".
    TPointFunction hline = Pnt(A, pkHorizontalLines, "5", "1");
    hline.Pr = BlankFunction;
    // In the label cases the text from "//" on is dropped from the caption, so a box holding only
    // "//座標" stores an empty caption.
    const Case cases[] = {
        {"polar", Curve(pkPolarCurve, "", "", "2"), [](TPntProperty&) {},
         [](const TPointFunction& p) {
             EXPECT_EQ(p.px.TextType, QStringLiteral("r cos@"));
             EXPECT_EQ(p.Py.TextType, QStringLiteral("r sin@"));
             EXPECT_EQ(p.prmChar, QChar('@'));
         }},
        {"horizontal line without width", hline, [](TPntProperty&) {},
         [](const TPointFunction& p) {
             EXPECT_EQ(p.Pr.TextType, QStringLiteral("0"));
             EXPECT_EQ(p.px.TextType, QStringLiteral("0"));
             EXPECT_EQ(p.Py.TextType, QStringLiteral("1"));
         }},
        {"label with a description",
         Pnt(A, pkPoint, "1", "2"),
         [](TPntProperty& d) { d.Edit1->setEditText(QStringLiteral("P!{(x,y)}//座標")); },
         [](const TPointFunction& p) { EXPECT_EQ(p.Caption, QStringLiteral("P!{(x,y)}")); }},
        {"label that is all description", Pnt(A, pkPoint, "1", "2"),
         [](TPntProperty& d) { d.Edit1->setEditText(QStringLiteral("//座標")); },
         [](const TPointFunction& p) { EXPECT_EQ(p.Caption, QString()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutPnt(A, c.slot);
        // Cleared per case so the comparison sees only this confirmation's store.
        stores.clear();
        OpenPointProperty(A, 3, true);
        TPntProperty* d = Dialog();
        ASSERT_NE(d, nullptr);
        c.edit(*d);
        d->BtnOkClick();
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(stores, std::vector<int>{A});
        c.check(PntFunctions[A]);
        // No event loop runs here, so the closed dialog's deferred deletion is flushed by hand
        // before the next case opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each case makes one edit that OK must refuse: exactly one message of the given text and type,
// the same dialog still open and visible, no store, and every field of the slot unchanged as
// compared through Dump. Cancelling then closes the dialog for the next case.
TEST_F(PointConfirm, RefusalsLeaveTheSlotAsItWas) {
    struct Case {
        const char* what;
        TPointFunction slot;
        std::function<void(TPntProperty&)> edit;
        const char* message;
        TMsgDlgType type;
    };
    TPointFunction noHigh = Curve(pkParametricCurve, "cos(t)", "sin(t)");
    // A curve with a blank upper bound, refused with the same warning as a step of 0 or -1.
    noHigh.PrmHighStr = BlankFunction;
    const Case cases[] = {
        {"incomplete", Pnt(A, pkPoint, "1", "2"),
         [](TPntProperty& d) {
             // The pair text stops after the comma, and it is written straight into the working
             // copy without being compiled.
             d.SPnt.pV.TextType = QStringLiteral("(1,");
         },
         "入力が完了していません", TMsgDlgType::mtError},
        {"no upper bound", noHigh, [](TPntProperty&) {}, "パラメータの設定が無効です",
         TMsgDlgType::mtWarning},
        {"step 0", Curve(pkParametricCurve, "cos(t)", "sin(t)"),
         [](TPntProperty& d) { d.edPrmD->setText(QStringLiteral("0")); },
         "パラメータの設定が無効です", TMsgDlgType::mtWarning},
        {"step -1", Curve(pkParametricCurve, "cos(t)", "sin(t)"),
         [](TPntProperty& d) { d.edPrmD->setText(QStringLiteral("-1")); },
         "パラメータの設定が無効です", TMsgDlgType::mtWarning},
        {"parameter not used", Curve(pkParametricCurve, "cos(t)", "sin(t)"),
         [](TPntProperty& d) { d.stPrmchar->setText(QStringLiteral("s")); },
         "指定したパラメータが使われていません", TMsgDlgType::mtWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutPnt(A, c.slot);
        const QString before = Dump(PntFunctions[A]);
        stores.clear();
        OpenPointProperty(A, c.slot.kind == pkPoint ? 3 : 2, true);
        TPntProperty* d = Dialog();
        ASSERT_NE(d, nullptr);
        c.edit(*d);
        // Made after the edit, so only the messages raised by OK are recorded.
        ScriptedMessages messages;
        d->BtnOkClick();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0], QString::fromUtf8(c.message));
        EXPECT_EQ(messages.types[0], c.type);
        EXPECT_EQ(Dialog(), d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(stores.empty());
        EXPECT_EQ(Dump(PntFunctions[A]), before);
        d->BtnCancelClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A point whose coordinates read each other is refused with the cycle's formula, and the slot
// keeps what it held; a coordinate that reads the point's own other one is no cycle and is
// stored (x in a point's own definition is its x).
TEST_F(PointConfirm, CoordinatesThatReadEachOtherAreRefused) {
    // A blank refusal means the case must be stored; otherwise it is the whole error message
    // expected.
    struct Case {
        const char* x;
        const char* y;
        const char* refusal; // empty: stored
    };
    const Case cases[] = {
        {"A.y", "A.x", "関数の循環参照があります\nA.x"},
        {"-1.9956", "x^2", ""},
        {"-1.9956", "A.x+1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        TPointFunction slot = Pnt(A, pkPoint, "-1.9956", "1");
        // Dimension 1 gives separate x and y rows, which the keypad is opened on one after the
        // other.
        slot.EquationDimension = 1;
        PutPnt(A, slot);
        VectorOn = false;
        const QString before = Dump(PntFunctions[A]);
        stores.clear();
        OpenPointProperty(A, 3, true);
        TPntProperty* d = Dialog();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->imgY->isVisibleTo(d));
        // Type only chooses what the keypad will write; clicking a row opens it on that row's
        // formula, so each Type must come before its click.
        Type(c.x);
        QTest::mouseClick(d->ImgX, Qt::LeftButton);
        Type(c.y);
        QTest::mouseClick(d->imgY, Qt::LeftButton);
        ScriptedMessages messages;
        QTest::mouseClick(d->BtnOK, Qt::LeftButton);
        // The first case has x read y and y read x, refused with the cycle's formula A.x; the
        // others read only the point's own x and are stored with y as typed.
        if (*c.refusal) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0], QString::fromUtf8(c.refusal));
            EXPECT_EQ(messages.types[0], TMsgDlgType::mtError);
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(stores.empty());
            EXPECT_EQ(Dump(PntFunctions[A]), before);
            QTest::mouseClick(d->btncancel, Qt::LeftButton);
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(Dialog(), nullptr);
            EXPECT_EQ(stores, std::vector<int>{A});
            EXPECT_EQ(PntFunctions[A].Py.TextType, QString::fromUtf8(c.y));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PointConfirm, AnAfterImageOverABoundThatUsesTheParameterWarnsAndStillStores) {
    TPointFunction c = Curve(pkParametricCurve, "cos(t)", "sin(t)");
    // The upper bound t+1 reads the curve's own parameter t.
    c.PrmHighStr.TextType = QStringLiteral("t+1");
    PutPnt(A, c);
    OpenPointProperty(A, 2, true);
    TPntProperty* d = Dialog();
    // With the after-image box checked over such a bound, OK warns once and still stores the slot,
    // with RAImage cleared and the bound kept.
    d->CBLAI->setChecked(true);
    ScriptedMessages messages;
    d->BtnOkClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0], QStringLiteral("曲線のパラメータが変域式の中に使われている場合，\r"
                                                "曲線に残像を設定することはできません"));
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtWarning);
    EXPECT_EQ(stores, std::vector<int>{A});
    EXPECT_FALSE(PntFunctions[A].RAImage);
    EXPECT_EQ(PntFunctions[A].PrmHighStr.TextType, QStringLiteral("t+1"));
}

TEST_F(PointConfirm, StepSpinButtonsWalkTheStepTable) {
    PutPnt(A, Curve(pkParametricCurve, "cos(t)", "sin(t)"));
    OpenPointProperty(A, 2, true);
    TPntProperty* d = Dialog();
    struct Case {
        const char* from;
        bool up;
        const char* to;
    };
    // A step moves to its neighbour in the table: 0.3 up gives 0.5, down gives 0.2, and 1 up gives
    // 2. 1000 up and 0.0001 down stay put at the ends; 2000, above the top, goes down to 1000.
    const Case cases[] = {{"0.3", true, "0.5"},     {"0.3", false, "0.2"},
                          {"1000", true, "1000"},   {"0.0001", false, "0.0001"},
                          {"2000", false, "1000"},  {"1", true, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.up ? " up" : " down"));
        d->edPrmD->setText(QString::fromUtf8(c.from));
        QTest::mouseClick(c.up ? d->sbprmdup : d->sbprmddwn, Qt::LeftButton);
        EXPECT_EQ(d->edPrmD->text(), QString::fromUtf8(c.to));
    }
    // A gesture steps up when it ends at or above where it began, down when below.
    d->edPrmD->setText(QStringLiteral("0.3"));
    // The call with true marks the start and the one with false the end: (5,20) to (9,20) ends
    // level and steps 0.3 up to 0.5; (5,20) to (5,30) ends lower and steps down to 0.2.
    d->PrmDGesture(true, QPoint(5, 20));
    d->PrmDGesture(false, QPoint(9, 20));
    EXPECT_EQ(d->edPrmD->text(), QStringLiteral("0.5"));
    d->PrmDGesture(true, QPoint(5, 20));
    d->PrmDGesture(false, QPoint(5, 30));
    EXPECT_EQ(d->edPrmD->text(), QStringLiteral("0.2"));
}

TEST_F(PointConfirm, ANewPointConfirmedThenEditedAndCancelled) {
    // Set before opening, so the click on the P row writes "(1,2)" into the new point's pair
    // formula, which OK splits into x "1" and y "2".
    Type("(1,2)");
    OpenPointProperty(A, 3, true);
    TPntProperty* d = Dialog();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->IMGV->isVisibleTo(d));
    QTest::mouseClick(d->IMGV, Qt::LeftButton);
    EXPECT_TRUE(d->CBDrag->isEnabled());
    d->CBDrag->setChecked(true);
    // Undo history and the redraw count are cleared just before OK, so the backup's lastpt of 1
    // and the single redraw are the confirmation's own.
    ClearUndo();
    redraws = 0;
    QTest::mouseClick(d->BtnOK, Qt::LeftButton);
    EXPECT_EQ(stores, std::vector<int>{A});
    EXPECT_EQ(BackUpData.lastpt, 1);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(PntFunctions[A].kind, pkPoint);
    EXPECT_EQ(PntFunctions[A].px.TextType, QStringLiteral("1"));
    EXPECT_EQ(PntFunctions[A].Py.TextType, QStringLiteral("2"));
    EXPECT_TRUE(Dragable(3, A));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Dialog(), nullptr);

    const QString confirmed = Dump(PntFunctions[A]);
    // The second edit reaches only the working copy; cancelling must leave the slot as confirmed
    // and the mode Normal.
    Type("(5,5)");
    OpenPointProperty(A, 3, true);
    d = Dialog();
    QTest::mouseClick(d->IMGV, Qt::LeftButton);
    EXPECT_EQ(d->SPnt.pV.TextType, QStringLiteral("(5,5)"));
    QTest::mouseClick(d->btncancel, Qt::LeftButton);
    EXPECT_EQ(Dump(PntFunctions[A]), confirmed);
    EXPECT_EQ(mode, TGraphMode::Normal);
}

TEST_F(PointConfirm, DeleteEmptiesTheSlotAndTheConfirmedStyleLeadsTheNextFigure) {
    PutPnt(A, Pnt(A, pkPoint, "1", "2"));
    OpenPointProperty(A, 3, true);
    TPntProperty* d = Dialog();
    // Set in the working copy directly; on OK they become the default style, which the empty slot
    // A+1 then opens with.
    d->SPnt.PColorNo = 0x0000FF;
    d->SPnt.PWidth = 6;
    d->SPnt.RWidth = 4;
    d->BtnOkClick();
    EXPECT_EQ(DefaultFigureStyle.ColorNo1, 0x0000FF);
    EXPECT_EQ(DefaultFigureStyle.Width, 6);
    EXPECT_EQ(DefaultFigureStyle.RWidth, 4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    OpenPointProperty(A + 1, 3, true);
    EXPECT_EQ(Dialog()->SPnt.PColorNo, 0x0000FF);
    EXPECT_EQ(Dialog()->SPnt.PWidth, 6);
    EXPECT_EQ(Dialog()->SPnt.RWidth, 4);
    Dialog()->BtnCancelClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    OpenPointProperty(A, 3, true);
    d = Dialog();
    // Delete empties the working copy and hides the formula group while the OK panel stays; the
    // following OK empties the slot.
    QTest::mouseClick(d->btnDelete, Qt::LeftButton);
    EXPECT_EQ(d->SPnt.kind, pkEmpty);
    EXPECT_FALSE(d->GboxF->isVisibleTo(d));
    EXPECT_TRUE(d->PanelOk->isVisibleTo(d));
    QTest::mouseClick(d->BtnOK, Qt::LeftButton);
    EXPECT_EQ(PntFunctions[A].kind, pkEmpty);
}

TEST_F(PointConfirm, ASynchronisedCurveSetsTheParametersStep) {
    std::vector<std::pair<int, QString>> shown;
    PointDialogCalls().ShowParamStep = [&](int i, const QString& t) { shown.emplace_back(i, t); };
    PutPnt(A, Curve(pkParametricCurve, "cos(t)", "sin(t)"));
    OpenPointProperty(A, 2, true);
    TPntProperty* d = Dialog();
    // With sync on, OK copies the step 0.05 into parameter t's Delta and asks once to show it, as
    // index and text.
    d->cbSync->setChecked(true);
    d->edPrmD->setText(QStringLiteral("0.05"));
    d->BtnOkClick();
    const int t = ParamIndexOfLetter(QStringLiteral("t"));
    EXPECT_TRUE(PntFunctions[A].prmsync);
    EXPECT_EQ(Parameters[t].Delta, 0.05L);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(t, QStringLiteral("0.05")));
}

} // namespace
