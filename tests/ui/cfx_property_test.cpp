/*
 * Tests the property dialog for function rows (YfxFunctions) and relation rows (CfnFunctions),
 * opened with OpenFunctionProperty and OpenRelationProperty. A TCalcForm serves as the keypad that
 * the dialog runs modally, and SetModalRunner scripts what happens each time it is shown. The
 * fixture anchors dialogs on a local panel, so tests can see that panel disabled while a dialog is
 * open. It also turns the store's document notices into strings in calls. Closed dialogs are
 * destroyed by deferred delete, so tests call Flush before checking that CfxProperty is null.
 */
#include "dialogs/cfx_property.h"

#include "core/dialog_services.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/dialog_store.h"
#include "dialogs/set_color_form.h"
#include "engine/compile_entry.h"
#include "engine/formula_typesetter.h"
#include "platform/bitmap.h"
#include "engine/relation_compiler.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEquationFunction Function(const char16_t* Text) {
    // This is a copy of DefaultEquation with the text compiled by CompileFormulaText with mode -1,
    // as the function rows use.
    TEquationFunction E = DefaultEquation;
    E.equation.TextType = QString::fromStdU16String(Text);
    CompileFormulaText(E.equation, -1);
    return E;
}

TEquationFunction Relation(const char16_t* Text, QChar Locus) {
    // The text is compiled with mode 0, copied into equationO and then passed through
    // CompileEquation, after which the locus letter is set.
    TEquationFunction E = DefaultEquation;
    E.equation.TextType = QString::fromStdU16String(Text);
    CompileFormulaText(E.equation, 0);
    E.equationO = E.equation;
    CompileEquation(E);
    E.LocusPointchar = Locus;
    return E;
}

bool Same(const TEquationFunction& A, const TEquationFunction& B) {
    // Compares the text, both compiled forms, the colour and the locus letter; other style fields
    // are ignored.
    return A.equation.TextType == B.equation.TextType &&
           A.equation.ExecType == B.equation.ExecType &&
           A.equationO.ExecType == B.equationO.ExecType && A.Colorno == B.Colorno &&
           A.LocusPointchar == B.LocusPointchar;
}

TCfxProperty* Open() {
    // Returns the open dialog, or null once it has been deleted.
    return static_cast<TCfxProperty*>(CfxProperty.data());
}

void Flush() {
    // Runs the pending deleteLater calls, so a dialog that has closed is actually destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class CfxPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        keypad = std::make_unique<TCalcForm>();
        placement = DialogPlacement();
        // Only the DataPanel anchor resolves to the local panel; every other anchor gets null.
        DialogPlacement().AnchorWindow = [this](TDialogAnchor A) -> QWidget* {
            return A == TDialogAnchor::DataPanel ? &panel : nullptr;
        };
        ResetDialogStore();
        // Replaced with a no-op so that opening a dialog changes no graph mode.
        DialogStore().SetMode = [](TGraphMode) {};
        // Saved because OK on a dialog changes DefaultGraphStyle (see
        // DeleteStylesAndTheLocusLetter).
        style = DefaultGraphStyle;
    }
    void TearDown() override {
        // Deletes a dialog that a test left open.
        if (CfxProperty) delete CfxProperty.data();
        Flush();
        SetModalRunner(nullptr);
        ResetDialogStore();
        DialogPlacement() = placement;
        DefaultGraphStyle = style;
        keypad.reset();
        Dialogs() = DialogServices{};
    }
    // The next keypad show: Text is typed and sent, or the keypad is closed when Text is null.
    void Keypad(const char* Text) {
        // Called in place of the keypad's modal run and always returns 0. Text must outlive the
        // call; the tests pass string literals or null.
        SetModalRunner([this, Text](QDialog&) {
            if (Text) {
                keypad->Editcalc->setText(QString::fromLatin1(Text));
                keypad->BtnSendToClick();
            } else {
                keypad->close();
            }
            return 0;
        });
    }

    std::unique_ptr<TCalcForm> keypad;
    DialogPlacementServices placement;
    QWidget panel;
    // What the store routines stored, as they announce it: "y3:sin(x)", "C2:x^2+y^2<4".
    std::vector<std::string> calls;
    // Notices other than Objects changes, and those for index 0, are ignored. Storing "sin(x)"
    // into function slot 3 records "y3:sin(x)". Relations record their equationO text.
    const TDocumentObserver stores{[this](const TDocumentNotice& n) {
        if (n.change != TDocumentChange::Objects || n.index == 0) return;
        if (n.kind == TRowKind::Yfx)
            calls.push_back('y' + std::to_string(n.index) + ':' +
                            YfxFunctions[n.index].equation.TextType.toStdString());
        if (n.kind == TRowKind::Cfn)
            calls.push_back('C' + std::to_string(n.index) + ':' +
                            CfnFunctions[n.index].equationO.TextType.toStdString());
    }};
    TGraphStyle style;
};

TEST_F(CfxPropertyTest, AnEmptySlotGoesToTheKeypadFirst) {
    Keypad("sin(x)");
    // The slot is empty, so the keypad runs first. Its sent text opens the dialog titled "y3= ",
    // and nothing is stored until OK.
    OpenFunctionProperty(3);
    TCfxProperty* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(d->gboxf->text(), QStringLiteral("y3= "));
    EXPECT_TRUE(calls.empty());
    d->BtnOKClick();
    EXPECT_EQ(calls, std::vector<std::string>{"y3:sin(x)"});
    Flush();
    EXPECT_EQ(CfxProperty, nullptr);
    EXPECT_TRUE(panel.isEnabled());

    // Abandoned at the keypad: no dialog, nothing stored.
    calls.clear();
    const TEquationFunction before = YfxFunctions[4];
    Keypad(nullptr);
    // The keypad is closed without sending, so no dialog is created, nothing is stored and the
    // panel stays enabled.
    OpenFunctionProperty(4);
    EXPECT_EQ(CfxProperty, nullptr);
    Flush();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<TCfxProperty*>(w), nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Same(YfxFunctions[4], before));
    EXPECT_TRUE(panel.isEnabled());
}

TEST_F(CfxPropertyTest, RefusalsLeaveTheTablesAndTheDialogAsTheyWere) {
    UserFunctions[1].TextType = QStringLiteral("x+y");
    // User function 1 uses y, which appears in the "f(x)*2" case.
    CompileFormulaText(UserFunctions[1], -3);
    YfxFunctions[1] = Function(u"x");
    // y2 refers to y1, so typing "y2(x)" into slot 1 makes a reference cycle.
    YfxFunctions[2] = Function(u"y1(x)+1");
    struct Case {
        const char* typed;
        int slot;
        const char* message; // empty when stored
    };
    const Case cases[] = {
        {"y+1", 5, "関数式に\"y\"や\"r\"は使えません"},
        {"r*2", 5, "関数式に\"y\"や\"r\"は使えません"},
        {"f(x)*2", 5, ""}, // y only inside the user function
        {"y2(x)", 1, "関数の循環参照があります"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        calls.clear();
        ScriptedMessages messages;
        // The slot is reset for each case so an accepted case cannot carry into the next one. The
        // snapshots of y1 and y2 are taken after this reset.
        YfxFunctions[c.slot] = Function(u"x/2");
        const TEquationFunction y1 = YfxFunctions[1], y2 = YfxFunctions[2];
        OpenFunctionProperty(c.slot);
        TCfxProperty* d = Open();
        ASSERT_NE(d, nullptr);
        // The runner is set after opening so that it serves ImgFunctionClick, which brings up the
        // keypad from the open dialog.
        Keypad(c.typed);
        d->ImgFunctionClick();
        d->BtnOKClick();
        // Each refused case must show a message starting with the expected text, store nothing,
        // keep the same dialog open and leave y1 and y2 unchanged.
        if (*c.message) {
            ASSERT_FALSE(messages.shown.isEmpty());
            EXPECT_TRUE(messages.shown[0].startsWith(QString::fromUtf8(c.message)))
                << messages.shown[0].toStdString();
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(Open(), d);
            EXPECT_TRUE(Same(YfxFunctions[1], y1));
            EXPECT_TRUE(Same(YfxFunctions[2], y2));
            d->BtnCancelclick();
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(calls.size(), 1u);
        }
        Flush();
    }
}

TEST_F(CfxPropertyTest, DeleteStylesAndTheLocusLetter) {
    YfxFunctions[1] = Function(u"x^2");
    OpenFunctionProperty(1);
    Open()->BtnDeleteClick();
    // Cancel after Delete keeps the row and stores nothing.
    Open()->BtnCancelclick();
    Flush();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));

    OpenFunctionProperty(1);
    Open()->BtnDeleteClick();
    // OK after Delete stores an empty row, recorded as "y1:".
    Open()->BtnOKClick();
    Flush();
    ASSERT_EQ(calls, std::vector<std::string>{"y1:"});
    EXPECT_TRUE(YfxFunctions[1].equation.ExecType.empty());

    // OK on a formula sets the style of the next new function.
    YfxFunctions[2] = Function(u"x+1");
    OpenFunctionProperty(2);
    Open()->Sfunction.Colorno = 0x0000FF;
    Open()->Sfunction.Lwidth = 3;
    Open()->BtnOKClick();
    Flush();
    Keypad("x-1");
    // Slot 6 is empty, so the keypad runs first. The new dialog starts with the colour and width
    // that OK on slot 2 left.
    OpenFunctionProperty(6);
    EXPECT_EQ(Open()->Sfunction.Colorno, 0x0000FF);
    EXPECT_EQ(Open()->Sfunction.Lwidth, 3);
    Open()->BtnCancelclick();
    Flush();

    const struct {
        QChar locus;
        const char* shown;
    } letters[] = {{'P', "P"}, {'N', "N"}, {'O', "X"}, {'X', "X"}};
    for (const auto& l : letters) {
        CfnFunctions[1] = Relation(u"x^2+y^2=4", l.locus);
        OpenRelationProperty(1);
        EXPECT_EQ(Open()->stPntchar->text(), QString::fromLatin1(l.shown));
        Open()->BtnCancelclick();
        Flush();
    }
}

// The formula image reaches across the dialog and its picture is drawn at that width: the
// whole formula shows, not the part that fitted the image before the dialog was laid out.
// The title is the row's name and the blank after it, without its "=" or ":".
TEST_F(CfxPropertyTest, TheTitleIsTheRowNameWithoutItsSign) {
    YfxFunctions[3] = Function(u"sin(x)");
    CfnFunctions[2] = Relation(u"x^2+y^2<4", 'P');
    const struct {
        bool relation;
        int slot;
        const char* title;
    } cases[] = {{false, 3, "y3 のプロパティ"}, {true, 2, "C2のプロパティ"}};
    for (const auto& c : cases) {
        if (c.relation)
            OpenRelationProperty(c.slot);
        else
            OpenFunctionProperty(c.slot);
        ASSERT_NE(Open(), nullptr) << c.title;
        EXPECT_EQ(Open()->windowTitle(), QString::fromUtf8(c.title));
        Open()->BtnCancelclick();
        Flush();
    }
}

TEST_F(CfxPropertyTest, TheFormulaShowsWhole) {
    YfxFunctions[1] = Function(u"a x^2+b x+c");
    OpenFunctionProperty(1);
    TCfxProperty* d = Open();
    ASSERT_NE(d, nullptr);
    // Waits until the dialog is shown and laid out, so the image has its final width.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    QLabel& image = *d->ImgFunction;
    EXPECT_GT(image.width(), d->width() / 2);
    const QImage shown = image.grab().toImage();
    d->grab().save(QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("cfx_property_function.png")));
    // The typeset formula ends where the dialog's own drawing of it at this size ends.
    TBitmap whole(image.width(), image.height());
    // The same formula is drawn fresh at the image's size on white, and the grabbed image must
    // match it pixel for pixel once both are in RGB32.
    DrawFormulaImage(whole, FormulaTextHeight(), YfxFunctions[1].equation.DispType, false, true,
                     QString(), clWhite);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              whole.Image().convertToFormat(QImage::Format_RGB32));
    d->BtnCancelclick();
}

TEST_F(CfxPropertyTest, ASecondOpeningClosesTheFirstAsCancel) {
    YfxFunctions[1] = Function(u"x^2");
    YfxFunctions[2] = Function(u"x^3");
    OpenFunctionProperty(1);
    QPointer<TCfxProperty> first = Open();
    // The edit is made only in the first dialog's working copy and must not reach the table.
    first->Sfunction = Function(u"x");
    // Opening another row while a dialog is open closes the first as if cancelled. The panel stays
    // disabled for the new dialog.
    OpenFunctionProperty(2);
    Flush();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->SendFunctionNO, 2);
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
    EXPECT_FALSE(panel.isEnabled());
    Open()->BtnOKClick();
    EXPECT_EQ(calls, std::vector<std::string>{"y2:x^3"});
}

TEST_F(CfxPropertyTest, TheRelationDialog) {
    TFmSetColor picker(keypad.get()); // the attribute buttons show its glyphs
    CfnFunctions[2] = Relation(u"x^2+y^2<4", 'P');
    // With a pattern number set, the relation dialog shows its pattern button and locus letter.
    CfnFunctions[2].HptnNo = 3;
    OpenRelationProperty(2);
    TCfxProperty* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->cfnQ);
    EXPECT_FALSE(d->SBPtn->isHidden());
    EXPECT_FALSE(d->stPntchar->isHidden());
    d->grab().save(QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("cfx_property_relation.png")));
    // Checking CBAI and pressing OK sets AImage on the stored row, which keeps its locus letter.
    d->CBAI->setChecked(true);
    d->BtnOKClick();
    ASSERT_EQ(calls, std::vector<std::string>{"C2:x^2+y^2<4"});
    EXPECT_TRUE(CfnFunctions[2].AImage);
    EXPECT_EQ(CfnFunctions[2].LocusPointchar, QChar('P'));
}

} // namespace
