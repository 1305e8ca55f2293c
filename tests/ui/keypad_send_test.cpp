/*
 * Tests that each of the calculator form's entry points opens the keypad modally and that a send
 * writes only into the target that entry point named. Nothing is written when the send is refused,
 * after any kind of close, when a tap stops the computation, or once the owner is gone.
 * SetModalRunner replaces the modal loop with a scripted lambda: it shows the form, types into
 * Editcalc, may press 計算, and sends, and the entry point returns when the lambda does. Answer
 * builds the usual script and records whether the form stayed open, which marks a refused send. An
 * observer collects user functions as the store announces them, and the store's mode hook collects
 * graph-mode changes.
 */
#include "dialogs/calc_form.h"

#include "core/dialog_services.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/dialog_store.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/tap_during_evaluation.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

TTarvikfunction Compiled(const char16_t* Text, int Kind) {
    TTarvikfunction F;
    F.TextType = QString::fromStdU16String(Text);
    // The kind number is passed through to CompileFormulaText unchanged; each test uses the kind
    // suited to the record it builds.
    CompileFormulaText(F, Kind);
    return F;
}

bool SameFormula(const TTarvikfunction& A, const TTarvikfunction& B) {
    // Equal only when the typed text, the display tokens and the executable form all match.
    return A.TextType == B.TextType && A.DispType == B.DispType && A.ExecType == B.ExecType;
}

// A window owning the caller's controls, as a property dialog or a row would.
struct Caller {
    // The controls are children of window, so destroying a Caller deletes them too; the gone-owner
    // test relies on this.
    QWidget window;
    QLabel* image = new QLabel(&window);
    QLineEdit* edit = new QLineEdit(QStringLiteral("7"), &window);
    QComboBox* combo = new QComboBox(&window);
    QLabel* label = new QLabel(QStringLiteral("f(x)="), &window);
    QPushButton* prmButton = new QPushButton(QStringLiteral("a="), &window);
    Caller() {
        image->resize(200, 40);
        // Editable, so setCurrentText sets the text the number entry point may replace.
        combo->setEditable(true);
        combo->setCurrentText(QStringLiteral("8"));
    }
};

class KeypadSendTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        form = std::make_unique<TCalcForm>();
        ResetDialogStore();
        DialogStore().SetMode = [this](TGraphMode m) { modes.push_back(m); };
    }
    void TearDown() override {
        SetModalRunner(nullptr);
        ResetDialogStore();
        form.reset();
        Dialogs() = DialogServices{};
    }
    // The next modal show: the user types Text (after "計算" when Calculate) and sends; whether
    // the keypad stayed open after the send is kept.
    void Answer(const QString& Text, bool Calculate = false,
                std::function<void()> During = nullptr) {
        // Captures Text, Calculate and During by value, so the script stays valid after Answer
        // returns. It runs on the next modal show.
        SetModalRunner([=, this](QDialog&) {
            form->show();
            form->Editcalc->setText(Text);
            if (Calculate) form->Calculate();
            if (During) During();
            form->BtnSendToClick();
            // Read right after the send: true means the send was refused and the keypad kept its
            // line.
            stayedOpen = form->isVisible();
            return 0;
        });
    }

    std::unique_ptr<TCalcForm> form;
    // The user functions the store routine stored, as it announces them.
    std::vector<std::pair<int, TTarvikfunction>> stored;
    // Keeps only object changes to user-function rows with a positive index, and copies the
    // function as it is at the moment of the announcement.
    const TDocumentObserver stores{[this](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::Objects && n.kind == TRowKind::Usr && n.index > 0)
            stored.push_back({n.index, UserFunctions[n.index]});
    }};
    std::vector<TGraphMode> modes;
    bool stayedOpen = false;
};

TEST_F(KeypadSendTest, EachEntryPointWritesOnlyItsOwnTarget) {
    Caller c;
    const QFont font;
    UserFunctions[1] = Compiled(u"x+1", -3);
    struct Row {
        const char* name;
        std::function<void(TTarvikfunction&, Extended&)> open;
        const char* record; // the record's text afterwards
        Extended value;     // the number afterwards
        const char* edit;
        const char* combo;
        bool userFunction;
        // For example, "xyX-" means x, y and the point key were enabled and r was not.
        const char* keys; // enabled while open: x, y, X (the point key) and r, "-" when not
    };
    const Row rows[] = {
        {"SetFunction",
         [&](TTarvikfunction& F, Extended&) {
             form->SetFunction(QStringLiteral("y1="), 12, font, F, c.image, -1, 0xFFFFFF, 0);
         },
         "2+3", 0, "7", "8", false, "x---"},
        {"SetFunctionStr",
         [&](TTarvikfunction& F, Extended&) { form->SetFunctionStr({}, 12, F, 0xFFFFFF); }, "2+3",
         0, "7", "8", false, "xyXr"},
        {"SetUsrFunction",
         [&](TTarvikfunction&, Extended&) {
             form->SetUsrFunction(*c.label, 12, 1, c.image, 0xFFFFFF);
         },
         "old", 0, "7", "8", true, "xyXr"},
        {"SetValuePlus",
         [&](TTarvikfunction&, Extended& V) {
             form->SetValuePlus(QStringLiteral("step"), font, V, c.edit, 0xFFFFFF);
         },
         "old", 5, "5", "8", false, "----"},
        {"SetValuePlusC",
         [&](TTarvikfunction&, Extended& V) {
             form->SetValuePlusC(QStringLiteral("size"), font, V, c.combo, 0xFFFFFF);
         },
         "old", 5, "7", "5", false, "----"},
        {"SetTextFunction",
         [&](TTarvikfunction&, Extended&) {
             form->SetTextFunction(QStringLiteral("cell"), font, RealValue(1), RealValue(2),
                                   EmptyValue(1), EmptyValue(1), c.edit, 0xFFFFFF);
         },
         "old", 0, "2+3", "8", false, "xyX-"},
        {"SetPrmValue",
         [&](TTarvikfunction& F, Extended& V) {
             form->SetPrmValue(*c.prmButton, 3, F, V, 0xFFFFFF);
         },
         "2+3", 5, "7", "8", false, "----"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The edit, combo, record, value and collections are reset for each row, so every row
        // starts from the same state and its expectations can tell which target changed.
        c.edit->setText(QStringLiteral("7"));
        c.combo->setCurrentText(QStringLiteral("8"));
        stored.clear();
        modes.clear();
        TTarvikfunction record = Compiled(u"old", -2);
        Extended value = 0;
        const TTarvikfunction usr = UserFunctions[1];
        QString keys;
        // Runs between typing and sending, while the keypad is open, to read which variable keys
        // the entry point enabled.
        Answer(QStringLiteral("2+3"), false, [&] {
            const std::pair<const char*, char> named[] = {
                {"BtnX", 'x'}, {"BtnY", 'y'}, {"btnLx", 'X'}, {"BtnR", 'r'}};
            for (const auto& [name, symbol] : named) {
                const auto* b = form->findChild<QPushButton*>(QString::fromLatin1(name));
                // A fatal assertion here leaves only this lambda; the send still happens.
                ASSERT_NE(b, nullptr) << name;
                keys += QChar(b->isEnabled() ? symbol : '-');
            }
        });
        r.open(record, value);
        EXPECT_EQ(keys, QString::fromLatin1(r.keys));
        EXPECT_FALSE(stayedOpen);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(record.TextType, QString::fromLatin1(r.record));
        // When the record receives the text it is also compiled.
        if (record.TextType == QStringLiteral("2+3")) {
            EXPECT_FALSE(record.ExecType.empty());
        }
        EXPECT_EQ(value, r.value);
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(r.edit));
        EXPECT_EQ(c.combo->currentText(), QString::fromLatin1(r.combo));
        if (!r.userFunction) {
            // Only the user-function entry point may change UserFunctions[1].
            EXPECT_TRUE(SameFormula(UserFunctions[1], usr));
        }
        ASSERT_EQ(stored.size(), r.userFunction ? 1u : 0u);
        if (r.userFunction) {
            EXPECT_EQ(stored[0].first, 1);
            EXPECT_EQ(stored[0].second.TextType, QStringLiteral("2+3"));
            // Storing a user function sets the graph mode once, to Normal.
            EXPECT_EQ(modes, std::vector<TGraphMode>{TGraphMode::Normal});
        }
        // Each entry point clears its target once it returns, so a later send has nowhere to
        // write.
        EXPECT_TRUE(form->Target.Empty());
    }
}

TEST_F(KeypadSendTest, AnEmptyLineEmptiesRecordsButIsRefusedForNumbersAndParameters) {
    Caller c;
    const QFont font;
    TTarvikfunction record = Compiled(u"x^2", -1);
    Answer(QString());
    // An empty line is accepted for a formula record and clears all three of its forms.
    form->SetFunction(QStringLiteral("y1="), 12, font, record, c.image, -1, 0xFFFFFF, 0);
    EXPECT_FALSE(stayedOpen);
    EXPECT_TRUE(record.TextType.isEmpty());
    EXPECT_TRUE(record.DispType.empty());
    EXPECT_TRUE(record.ExecType.empty());

    UserFunctions[2] = Compiled(u"x+1", -3);
    form->SetUsrFunction(*c.label, 12, 2, c.image, 0xFFFFFF);
    ASSERT_EQ(stored.size(), 1u);
    // For a user function the empty line is stored and announced too.
    EXPECT_TRUE(stored[0].second.TextType.isEmpty());

    Extended value = 4;
    form->SetValuePlus(QStringLiteral("step"), font, value, c.edit, 0xFFFFFF);
    // A number field refuses the empty line: the keypad stays open and both the value and the edit
    // text are kept.
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(c.edit->text(), QStringLiteral("7"));

    TTarvikfunction definition = Compiled(u"2", -2);
    form->SetPrmValue(*c.prmButton, 1, definition, value, 0xFFFFFF);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(definition.TextType, QStringLiteral("2"));
    EXPECT_EQ(value, 4);
    // The entry point returned all the same, with the target cleared.
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Target.Empty());
}

TEST_F(KeypadSendTest, ACalculatedNumberReplacesTheExpressionOnlyWhereNoImageIsSet) {
    ScriptedMessages messages;
    Caller c;
    const QFont font;
    Extended value = 0;
    Answer(QStringLiteral("1/3"), true);
    form->SetValuePlus(QStringLiteral("step"), font, value, c.edit, 0xFFFFFF);
    // Calculated first with 計算, the number goes into both the value and the edit text, written
    // with 15 significant digits.
    EXPECT_NEAR(static_cast<double>(value), 1.0 / 3, 1e-15);
    EXPECT_EQ(c.edit->text(), QStringLiteral("0.333333333333333"));

    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {"1/3", "0.333333333333333"},
        {"1/10^20", "0"},                        // below 1E-17
        {"3/10^16", "0.0000000000000003"},       // never "3E-16", which reads 3·E − 16
        {"15*10^24", "1.5·10^(25)"},             // a power of ten, not "1.5E25"
        {"2*10^17", "200000000000000000"},
    };
    for (const Case& k : cases) {
        TTarvikfunction text;
        Answer(QString::fromLatin1(k.typed), true);
        form->SetFunctionStr({}, 12, text, 0xFFFFFF);
        EXPECT_EQ(text.TextType, QString::fromUtf8(k.sent)) << k.typed;
        // None of the sent texts uses E notation, and each was compiled.
        EXPECT_FALSE(text.TextType.contains(u'E')) << k.typed;
        EXPECT_FALSE(text.ExecType.empty()) << k.typed;
    }

    // With an image the expression stays; typing after "計算" sends the expression too.
    TTarvikfunction withImage;
    Answer(QStringLiteral("1/3"), true);
    form->SetFunction(QStringLiteral("y1="), 12, font, withImage, c.image, -1, 0xFFFFFF, 0);
    // Where an image is given, the expression is kept and drawn instead of being replaced by its
    // number.
    EXPECT_EQ(withImage.TextType, QStringLiteral("1/3"));
    EXPECT_FALSE(c.image->pixmap().isNull());
    TTarvikfunction typedAfter;
    Answer(QStringLiteral("1/3"), true,
           [this] { form->Editcalc->setText(form->Editcalc->text() + QStringLiteral("+1")); });
    form->SetFunctionStr({}, 12, typedAfter, 0xFFFFFF);
    // Editing the line after 計算 sends the edited expression, not the number calculated before.
    EXPECT_EQ(typedAfter.TextType, QStringLiteral("1/3+1"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

TEST_F(KeypadSendTest, APairOrAnUndefinedValueIsRefusedByANumberField) {
    Caller c;
    const QFont font;
    for (const char* typed : {"(1,2)", "Sqrt(-1)", "x"}) {
        Extended value = 9;
        Answer(QString::fromLatin1(typed));
        form->SetValuePlus(QStringLiteral("step"), font, value, c.edit, 0xFFFFFF);
        // A pair, an undefined value and a free variable each leave the number field untouched and
        // the keypad open.
        EXPECT_TRUE(stayedOpen) << typed;
        EXPECT_EQ(value, 9) << typed;
        EXPECT_EQ(c.edit->text(), QStringLiteral("7")) << typed;
    }
}

TEST_F(KeypadSendTest, ParameterDefinitionsAndUserFunctionsRefuseWhatReferencesWouldBreak) {
    ScriptedMessages messages;
    Caller c;
    UserFunctions[1] = Compiled(u"x^2", -3); // f uses x
    TTarvikfunction definition = Compiled(u"2", -2);
    Extended value = 2;
    // x reached as the argument of a user function, or directly; y.
    for (const char* typed : {"f(x)", "f(3)+x", "y*2"}) {
        Answer(QString::fromLatin1(typed));
        form->SetPrmValue(*c.prmButton, 1, definition, value, 0xFFFFFF);
        EXPECT_TRUE(stayedOpen) << typed;
        EXPECT_EQ(definition.TextType, QStringLiteral("2")) << typed;
        EXPECT_EQ(value, 2) << typed;
    }
    // f(3) alone is a number: accepted.
    Answer(QStringLiteral("f(3)"));
    form->SetPrmValue(*c.prmButton, 1, definition, value, 0xFFFFFF);
    EXPECT_FALSE(stayedOpen);
    // f(3) = 3^2 = 9, a plain number, so it is accepted as the parameter's value.
    EXPECT_EQ(value, 9);

    // g uses f; f := g(x) would close a cycle.
    UserFunctions[2] = Compiled(u"f(x)+1", -3);
    const TTarvikfunction f = UserFunctions[1], g = UserFunctions[2];
    Answer(QStringLiteral("g(x)"));
    form->SetUsrFunction(*c.label, 12, 1, c.image, 0xFFFFFF);
    EXPECT_TRUE(stayedOpen);
    // The refused cycle stores nothing and leaves f and g as they were, with a message shown.
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(SameFormula(UserFunctions[1], f));
    EXPECT_TRUE(SameFormula(UserFunctions[2], g));
    EXPECT_FALSE(messages.shown.isEmpty());
}

TEST_F(KeypadSendTest, AfterEveryKindOfCloseACalculatorSendWritesNothing) {
    Caller c;
    const QFont font;
    const std::function<void()> closes[] = {
        [this] { form->BtnSendToClick(); },
        [this] {
            // The scripted messages answer mrOk to whatever the Esc brings up.
            ScriptedMessages ok(mrOk);
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(form->Editcalc, &esc);
        },
        [this] { form->close(); },
    };
    for (const auto& close : closes) {
        Extended value = 1;
        TTarvikfunction record = Compiled(u"x", -1);
        // Captures close by reference; the lambda is used only within this iteration.
        SetModalRunner([&](QDialog&) {
            form->show();
            form->Editcalc->setText(QStringLiteral("4"));
            close();
            return 0;
        });
        form->SetValuePlus(QStringLiteral("step"), font, value, c.edit, 0xFFFFFF);
        const Extended afterFirst = value;
        const QString editAfterFirst = c.edit->text();
        EXPECT_FALSE(form->isVisible());
        // After every close the form is back at rest: empty line and label, variable keys
        // disabled, no x source, and the default keypad colour.
        EXPECT_TRUE(form->Editcalc->text().isEmpty());
        EXPECT_TRUE(form->LblFunction->text().isEmpty());
        EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("BtnX"))->isEnabled());
        EXPECT_FALSE(form->Sources.x.effective);
        EXPECT_EQ(form->property("keypadColor").toUInt(), 0xC7C7C7u);

        // Reopened on its own, without an entry point, the keypad has no target, so sending "6"
        // changes none of the earlier targets.
        form->ToggleCalculator();
        ASSERT_TRUE(form->isVisible());
        form->Editcalc->setText(QStringLiteral("6"));
        form->BtnSendToClick();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(value, afterFirst);
        EXPECT_EQ(c.edit->text(), editAfterFirst);
        EXPECT_EQ(record.TextType, QStringLiteral("x"));
    }
}

// A slow formula sent into a number field or as a parameter's definition, and Esc or F1 tapped
// in the keypad, the modal dialog that asked for the work, while it computes: the send stops,
// writes nothing, and the keypad stays open with the formula (Esc reaches it no more).
TEST_F(KeypadSendTest, ATapInTheKeypadStopsItsSendWhichWritesNothing) {
    Caller c;
    const QFont font;
    const QString slow = QStringLiteral("max(Sum(k,1,5000000,k),1)");
    for (const bool parameter : {false, true})
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
            SCOPED_TRACE(testing::Message() << (parameter ? "parameter" : "number field") << ", "
                                            << (key == Qt::Key_Escape ? "Esc" : "F1"));
            Extended value = 2;
            TTarvikfunction definition = Compiled(u"2", -2);
            bool tapped = false;
            QString left;
            SetModalRunner([&](QDialog&) {
                // Application-modal, as a real modal dialog would be, so the tapped key reaches
                // the keypad while the work runs.
                form->setWindowModality(Qt::ApplicationModal);
                form->show();
                form->Editcalc->setText(slow);
                // Types key once into the line while the send computes the slow sum. The test
                // expects the tap to be delivered.
                tapped = TapDuringEvaluation(form->Editcalc, key, 1,
                                             [this] { form->BtnSendToClick(); });
                stayedOpen = form->isVisible();
                left = form->Editcalc->text();
                // Hidden and made non-modal again so the next combination starts from the same
                // state.
                form->hide();
                form->setWindowModality(Qt::NonModal);
                return 0;
            });
            if (parameter)
                form->SetPrmValue(*c.prmButton, 1, definition, value, 0xFFFFFF);
            else
                form->SetValuePlus(QStringLiteral("step"), font, value, c.edit, 0xFFFFFF);
            EXPECT_TRUE(tapped);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(left, slow);
            EXPECT_EQ(value, 2);
            EXPECT_EQ(definition.TextType, QStringLiteral("2"));
            EXPECT_EQ(c.edit->text(), QStringLiteral("7"));
        }
}

// A formula calculated with 計算, then calculated again where it takes long (the parameter that
// bounds its sum changed) and stopped by a tap: the result box is empty, never the earlier
// result, which a send would take for this formula's value; the send then computes the formula
// itself, and stopped too, writes nothing.
TEST_F(KeypadSendTest, AStoppedCalculationLeavesNoEarlierResultToSend) {
    Caller c;
    const QFont font;
    const QString formula = QStringLiteral("max(Sum(k,1,b,k),1)");
    // Kept so the parameter can be put back right after the entry point returns.
    const Extended b = Parameters[2].value;
    Extended value = 2;
    QString quick, stopped;
    bool tapped = false;
    SetModalRunner([&](QDialog&) {
        form->setWindowModality(Qt::ApplicationModal);
        form->show();
        form->Editcalc->setText(formula);
        // With b = 3 the sum is 1 + 2 + 3 = 6 and max(6, 1) = 6, which gives the quick result "6".
        Parameters[2].value = 3;
        form->Calculate();
        quick = form->EditCheck->text();
        // The bound becomes large enough that the tap lands during the computation, both in 計算 and
        // in the send.
        Parameters[2].value = 5000000;
        tapped = TapDuringEvaluation(form->Editcalc, Qt::Key_Escape, 1,
                                     [this] { form->Calculate(); });
        stopped = form->EditCheck->text();
        tapped = tapped && TapDuringEvaluation(form->Editcalc, Qt::Key_Escape, 1,
                                               [this] { form->BtnSendToClick(); });
        stayedOpen = form->isVisible();
        form->hide();
        form->setWindowModality(Qt::NonModal);
        return 0;
    });
    form->SetValuePlus(QStringLiteral("step"), font, value, c.edit, 0xFFFFFF);
    Parameters[2].value = b;
    EXPECT_EQ(quick, QStringLiteral("6"));
    EXPECT_TRUE(tapped);
    EXPECT_EQ(stopped, QString());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(c.edit->text(), QStringLiteral("7"));
}

TEST_F(KeypadSendTest, AGoneOwnerGetsNothingWritten) {
    const QFont font;
    auto c = std::make_unique<Caller>();
    TTarvikfunction record = Compiled(u"x", -1);
    // The owner is destroyed while the keypad is open. c->image was read before the call, while
    // the owner still existed.
    Answer(QStringLiteral("2+3"), false, [&] { c.reset(); });
    form->SetFunction(QStringLiteral("y1="), 12, font, record, c->image, -1, 0xFFFFFF, 0);
    EXPECT_FALSE(stayedOpen);
    // The send finds its owner gone: the keypad closes and the record keeps its text.
    EXPECT_EQ(record.TextType, QStringLiteral("x"));
}

TEST_F(KeypadSendTest, TheLabelAndTheTranslucencyOfTheDialogUnderneath) {
    Caller c;
    // Kept so the anchor hook replaced below can be restored at the end.
    const DialogPlacementServices placement = DialogPlacement();
    QWidget graph;
    graph.setGeometry(0, 0, 800, 600);
    DialogPlacement().AnchorWindow = [&](TDialogAnchor) { return &graph; };
    QWidget dialog;
    dialog.setGeometry(500, 100, 300, 200); // 300 wide, 299 of it over the graph
    // Marks dialog as the dialog underneath the keypad, whose opacity is measured during and after
    // the modal show.
    CfxProperty = &dialog;
    qreal during = 0;
    QFont labelFont, seen;
    TTarvikfunction record;
    for (const char* caption : {"C1:", "y1="}) {
        // This runner stays set after the loop, so the last call also reads the opacity and sends.
        SetModalRunner([&](QDialog&) {
            during = FormOpacity(&dialog);
            seen = form->LblFunction->font();
            form->BtnSendToClick();
            return 0;
        });
        form->SetFunction(QString::fromLatin1(caption), 12, labelFont, record, c.image, 0,
                          0xFFFFFF, 0);
        EXPECT_LT(during, 1.0) << caption;
        // Full opacity comes back once the entry point returns.
        EXPECT_EQ(FormOpacity(&dialog), 1.0) << caption;
        EXPECT_TRUE(seen.bold()) << caption;
        // The label is always bold, and italic only for the "y1=" caption.
        EXPECT_EQ(seen.italic(), QString::fromLatin1(caption) == QStringLiteral("y1="))
            << caption;
    }
    // Mostly beside the graph: stays opaque.
    dialog.setGeometry(700, 100, 300, 200);
    form->SetFunction(QStringLiteral("y1="), 12, labelFont, record, c.image, -1, 0xFFFFFF, 0);
    EXPECT_EQ(during, 1.0);
    CfxProperty = nullptr;
    DialogPlacement() = placement;
}

} // namespace
