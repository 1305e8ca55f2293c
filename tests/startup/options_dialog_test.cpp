#include "dialogs/options_dialog.h"

#include "core/message_dialog.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "render/font_size.h"
#include "tests/support/scripted_messages.h"
#include "tests/ui/option_globals.h"
#include "tests/startup/program_windows_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

class OptionsDialog : public ProgramWindows {
protected:
    void SetUp() override {
        ProgramWindows::SetUp();
        form = std::make_unique<TDetailForm>();
        form->FormShow();
        before = OptionGlobals();
        fontSize = FontSize;
        markSize = MarkSize;
    }
    void TearDown() override {
        form.reset();
        SetModalRunner(nullptr);
        PresentationMode = false;
        FontSize = fontSize;
        MarkSize = markSize;
        SetFontSize(*MainScale);
        ProgramWindows::TearDown();
    }

    int fontSize = 0;
    int markSize = 0;

    std::unique_ptr<TDetailForm> form;
    QStringList before;
};

struct ValidationCase {
    const char* name;
    std::function<void(TDetailForm&)> edit;
    bool passes;
    const char16_t* message; // null: none
};

// Each entry is typed into a freshly shown dialog; a refusal keeps every global as it was.
TEST_F(OptionsDialog, ValidationTable) {
    const ValidationCase cases[] = {
        {"largest size",
         [](TDetailForm& f) {
             f.Edit3->setText("2500");
             f.Edit4->setText("1600");
         },
         true, nullptr},
        {"smallest size",
         [](TDetailForm& f) {
             f.Edit3->setText("150");
             f.Edit4->setText("150");
         },
         true, nullptr},
        {"width 2501", [](TDetailForm& f) { f.Edit3->setText("2501"); }, false,
         u"画面サイズは 150×150 から 2500×1600 までです"},
        {"width 149", [](TDetailForm& f) { f.Edit3->setText("149"); }, false,
         u"画面サイズは 150×150 から 2500×1600 までです"},
        {"height 1601", [](TDetailForm& f) { f.Edit4->setText("1601"); }, false,
         u"画面サイズは 150×150 から 2500×1600 までです"},
        {"height 149", [](TDetailForm& f) { f.Edit4->setText("149"); }, false,
         u"画面サイズは 150×150 から 2500×1600 までです"},
        {"malformed width", [](TDetailForm& f) { f.Edit3->setText("1.5e"); }, false,
         u"数値の形式が不正です"},
        {"x high at low",
         [](TDetailForm& f) {
             f.BoundEdits[0]->setText("2");
             f.BoundEdits[1]->setText("2");
         },
         false, u"描画領域の設定が不正です"},
        {"y high below low", [](TDetailForm& f) { f.BoundEdits[3]->setText("-100"); }, false,
         u"描画領域の設定が不正です"},
        {"slices 0", [](TDetailForm& f) { f.edSliceno->setText("0"); }, false,
         u"区画数は200以下の自然数です"},
        {"slices 201", [](TDetailForm& f) { f.edSliceno->setText("201"); }, false,
         u"区画数は200以下の自然数です"},
        {"slices 200", [](TDetailForm& f) { f.edSliceno->setText("200"); }, true, nullptr},
        {"slices 1", [](TDetailForm& f) { f.edSliceno->setText("1"); }, true, nullptr},
        {"an expression as a bound", [](TDetailForm& f) { f.BoundEdits[1]->setText("2*Pi"); },
         true, nullptr},
        {"text size that is no number", [](TDetailForm& f) { f.cbTextSize->setEditText("abc"); },
         false, u"数値の形式が不正です"},
        {"text size with a fraction", [](TDetailForm& f) { f.cbTextSize->setEditText("12.6"); },
         true, nullptr},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDetailForm f;
        f.FormShow();
        const QString width = f.Edit3->text();
        const QString textSize = f.cbTextSize->currentText();
        c.edit(f);
        ScriptedMessages messages;
        EXPECT_EQ(f.ValidateOptions(), c.passes);
        if (c.message)
            EXPECT_EQ(messages.shown, QStringList{QString::fromUtf16(c.message)});
        else
            EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
        if (std::string(c.name) == "malformed width") {
            EXPECT_EQ(f.Edit3->text(), width);
        }
        if (std::string(c.name) == "text size that is no number") {
            EXPECT_EQ(f.cbTextSize->currentText(), textSize);
        }
        EXPECT_EQ(OptionGlobals(), before);
    }
}

// Out-of-range table sizes are corrected in their edit without a message; the next OK passes.
TEST_F(OptionsDialog, TableSizeIsCorrectedSilently) {
    ScriptedMessages messages;
    form->EditLine->setText("20");
    EXPECT_FALSE(form->ValidateOptions());
    EXPECT_EQ(form->EditLine->text(), QStringLiteral("50"));
    form->EditColumn->setText("600");
    EXPECT_FALSE(form->ValidateOptions());
    EXPECT_EQ(form->EditColumn->text(), QStringLiteral("500"));
    EXPECT_TRUE(form->ValidateOptions());
    EXPECT_EQ(form->NewRows, 50);
    EXPECT_EQ(form->NewColumns, 500);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(OptionGlobals(), before);
}

// A tick step that does not evaluate is refused with the evaluator's message.
TEST_F(OptionsDialog, StepThatDoesNotEvaluate) {
    ScriptedMessages messages;
    form->EditX->setEditText("Pi/");
    EXPECT_FALSE(form->ValidateOptions());
    EXPECT_EQ(messages.shown.size(), 1);
    form->EditX->setEditText("Pi/2");
    form->Edity->setEditText("-2");
    EXPECT_TRUE(form->ValidateOptions());
    EXPECT_NEAR(double(form->Steps[0]), 1.5707963267948966, 1E-9);
    EXPECT_EQ(form->Steps[1], -2);
    EXPECT_EQ(OptionGlobals(), before);
}

// The bounds are shown with six digits; an OK without editing them keeps the exact view, even
// one too narrow for six digits to tell its ends apart.
TEST_F(OptionsDialog, UneditedBoundsStayExact) {
    ASSERT_TRUE(MainScale->SetArea(LImage, 1.23456789012, -1, 1.23456789012 + 1E-9, 1, false));
    form->FormShow();
    EXPECT_EQ(form->BoundEdits[0]->text(), form->BoundEdits[1]->text());
    ScriptedMessages messages;
    EXPECT_TRUE(form->ValidateOptions());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(form->Bounds[0], MainScale->x.Low);
    EXPECT_EQ(form->Bounds[1], MainScale->x.High);
    // An edited bound is read from its text.
    form->BoundEdits[1]->setText("3");
    EXPECT_TRUE(form->ValidateOptions());
    EXPECT_EQ(form->Bounds[1], 3);
    EXPECT_EQ(form->Bounds[0], MainScale->x.Low);
}

// Numbers from a file outside the combos' lists are shown as they are.
TEST_F(OptionsDialog, NumbersOutsideTheListsShowAsText) {
    FontSize = 15;
    SetFontSize(*MainScale);
    MarkSize = 300;
    MainScale->x.Base = 0.3L;
    form->FormShow();
    EXPECT_EQ(form->cbTextSize->currentText(), QStringLiteral("15"));
    EXPECT_EQ(form->CbArcSize->currentText(), QStringLiteral("300"));
    EXPECT_EQ(form->EditX->currentText(), QStringLiteral("0.3"));
    for (QComboBox* c : {form->cbTextSize, form->CbArcSize, form->EditX})
        EXPECT_LT(c->currentIndex(), c->count());
}

TEST_F(OptionsDialog, AngleUnitAndComplexNumbersExcludeEachOther) {
    ScriptedMessages messages;
    form->cbComplex->setChecked(true);
    form->SBDeg->click();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("度数法で複素数は扱えません")});
    EXPECT_FALSE(form->cbComplex->isChecked());
    EXPECT_EQ(form->kmode, 2);

    form->cbComplex->click();
    EXPECT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(form->cbComplex->isChecked());
    EXPECT_TRUE(form->SBRad->isChecked());
    EXPECT_EQ(form->kmode, 1);
    EXPECT_EQ(OptionGlobals(), before);
}

TEST_F(OptionsDialog, SmallHandlers) {
    // Polar axes: the y controls off, the x label "X"; rectangular again: "x".
    form->sbAtPolor->click();
    for (QWidget* w : std::initializer_list<QWidget*>{form->CheckYAxes, form->CheckYValue,
                                                      form->Edity, form->EditLy})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(form->EditLx->text(), QStringLiteral("X"));
    form->sbAtRect->click();
    EXPECT_TRUE(form->Edity->isEnabled());
    EXPECT_EQ(form->EditLx->text(), QStringLiteral("x"));

    // Unchecking the tick marks unchecks the grid lines and the tick labels of that axis.
    form->cbYScale->setChecked(true);
    form->CheckYScale->setChecked(true);
    form->CheckYValue->setChecked(true);
    form->cbYScale->click();
    EXPECT_FALSE(form->CheckYScale->isChecked());
    EXPECT_FALSE(form->CheckYValue->isChecked());
    EXPECT_TRUE(form->CheckXValue->isChecked());

    // The degree sign only in degrees with the x tick labels; " i" only with complex numbers.
    form->SBRad->click();
    form->EnableDegreeSign();
    EXPECT_FALSE(form->cbDegree->isEnabled());
    form->SBDeg->click();
    form->CheckXValue->setChecked(true);
    form->EnableDegreeSign();
    EXPECT_TRUE(form->cbDegree->isEnabled());
    form->CheckXValue->click();
    EXPECT_FALSE(form->cbDegree->isEnabled());
    form->cbComplex->setChecked(false);
    form->pagecontrol1Change();
    EXPECT_FALSE(form->cbAddi->isEnabled());

    // The variable keys write the x label.
    form->sbVLT->click();
    EXPECT_EQ(form->EditLx->text(), QStringLiteral("{@}"));
    form->sbVLX->click();
    EXPECT_EQ(form->EditLx->text(), QStringLiteral("x"));
    EXPECT_EQ(OptionGlobals(), before);
}

// A preset fills the area, scale and function controls; its key stays down with its frame
// hidden. Nothing is applied.
TEST_F(OptionsDialog, PresetsFillControlsOnly) {
    form->PresetClick(2); // degrees, -100..380, step 90
    EXPECT_EQ(form->BoundEdits[0]->text(), QStringLiteral("-100"));
    EXPECT_EQ(form->BoundEdits[1]->text(), QStringLiteral("380"));
    EXPECT_EQ(form->EditX->currentText(), QStringLiteral("90"));
    EXPECT_TRUE(form->cbDegree->isChecked());
    EXPECT_EQ(form->kmode, 2);
    EXPECT_TRUE(form->PresetKeys[2]->isChecked());
    EXPECT_EQ(form->PresetFrames[2]->frameShape(), QFrame::NoFrame);

    form->Edity->setEditText("7");
    form->PresetClick(4); // polar: the y step stays
    EXPECT_EQ(form->Edity->currentText(), QStringLiteral("7"));
    EXPECT_TRUE(form->sbAtPolor->isChecked());
    EXPECT_FALSE(form->Edity->isEnabled());
    EXPECT_EQ(form->kmode, 1);
    EXPECT_FALSE(form->PresetKeys[2]->isChecked());
    EXPECT_EQ(form->PresetFrames[2]->frameShape(), QFrame::Box);

    form->PresetClick(5); // complex plane: radians
    EXPECT_TRUE(form->cbComplex->isChecked());
    EXPECT_TRUE(form->SBRad->isChecked());
    EXPECT_TRUE(form->cbAddi->isEnabled());
    EXPECT_EQ(OptionGlobals(), before);
}

TEST_F(OptionsDialog, ResetsFillControlsOnly) {
    form->AreaInit();
    EXPECT_TRUE(form->AreaInitialized);
    EXPECT_EQ(form->Edit3->text(), QString::number(MainScale->x.Initwidth));
    EXPECT_TRUE(form->cbRectOn->isChecked());
    EXPECT_FALSE(form->cbArea->isChecked());

    form->sbL[5]->setChecked(true);
    form->cbTextSize->setEditText("36");
    form->ScaleInit();
    EXPECT_TRUE(form->sbL[1]->isChecked());
    EXPECT_EQ(form->cbTextSize->currentText(), QStringLiteral("10"));
    EXPECT_EQ(form->EditLy->text(), QStringLiteral("y"));

    form->btnInit3Click();
    EXPECT_EQ(form->Swidth, 4);
    EXPECT_TRUE(form->sbSwidth[2]->isChecked());
    EXPECT_EQ(form->CbArcSize->currentText(), QStringLiteral("32"));

    form->EditLine->setText("999");
    form->btnInit4Click();
    EXPECT_EQ(form->EditLine->text(), QStringLiteral("200"));
    EXPECT_EQ(form->EditColumn->text(), QStringLiteral("10"));
    EXPECT_TRUE(form->SBLmNature->isChecked());

    form->btninit5Click();
    EXPECT_EQ(form->cbFontStickerSmall->currentText(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(OptionGlobals(), before);
}

// Enter typed into an edit of a page leaves what was typed there: no page reset answers it.
TEST_F(OptionsDialog, EnterInAnEditKeepsWhatWasTyped) {
    struct Case {
        QWidget* page;
        QLineEdit* edit;
        const char* typed;
    };
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (const Case& c : {Case{form->AreaSheet, form->Edit3, "900"},
                          Case{form->AreaSheet, form->Edit4, "500"},
                          Case{form->FuncSheet, form->EditLine, "50"}}) {
        SCOPED_TRACE(c.typed);
        form->pagecontrol1->setCurrentWidget(c.page);
        QTest::mouseClick(c.edit, Qt::LeftButton);
        c.edit->selectAll();
        QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        QTest::keyClick(c.edit, Qt::Key_Return);
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("900"));
    EXPECT_FALSE(form->AreaInitialized);
    EXPECT_EQ(OptionGlobals(), before);
}

// In presentation mode the scale reset offers the doubled text size.
TEST_F(OptionsDialog, PresentationModeTextSize) {
    PresentationMode = true;
    SetFontSize(*MainScale);
    form->ScaleInit();
    EXPECT_EQ(form->cbTextSize->currentText(), QStringLiteral("20"));
    PresentationMode = false;
    SetFontSize(*MainScale);
    form->ScaleInit();
    EXPECT_EQ(form->cbTextSize->currentText(), QStringLiteral("10"));
}

// OK with a text size that is no number, in presentation mode, where the size shown is doubled:
// the message, the dialog stays open, and the label size stays as it was.
TEST_F(OptionsDialog, PresentationModeRefusesATextSizeThatIsNoNumber) {
    PresentationMode = true;
    SetFontSize(*MainScale);
    const int size = FontSize;
    form->FormShow();
    form->show();
    form->cbTextSize->setEditText(QStringLiteral("abc"));
    ScriptedMessages messages;
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("数値の形式が不正です")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(FontSize, size);
    // The size shown again is taken as it stands: halved back to the size in effect.
    QTest::mouseClick(form->BtnOk, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(FontSize, size);
}

// The graph window's options button and the Edit menu's item open the dialog on its first page.
TEST_F(OptionsDialog, ButtonAndMenuOpenThePresetPage) {
    std::vector<QString> opened;
    SetModalRunner([&opened](QDialog& d) {
        auto* f = dynamic_cast<TDetailForm*>(&d);
        opened.push_back(f && DetailForm == f ? f->pagecontrol1->currentWidget()->objectName()
                                              : QString());
        return mrCancel;
    });
    graph->Palette().btnOption->click();
    console->menuoption->trigger();
    EXPECT_EQ(opened, (std::vector<QString>{"RegularSheet", "RegularSheet"}));
    EXPECT_TRUE(DetailForm.isNull());
    EXPECT_EQ(OpenOptionsDialog(opFunction), mrCancel);
    EXPECT_EQ(opened.back(), QStringLiteral("FuncSheet"));
    OpenOptionsDialog(99);
    EXPECT_EQ(opened.back(), QStringLiteral("ScaleSheet"));
    EXPECT_EQ(OptionGlobals(), before);
}

// A double click on a tick step or a view bound calculates it on the keypad.
TEST_F(OptionsDialog, DoubleClicksOpenTheKeypad) {
    TCalcForm* keypad = Keypad();
    ASSERT_NE(keypad, nullptr);
    QString typed;
    SetModalRunner([&typed, keypad](QDialog& d) {
        if (&d == keypad) {
            keypad->Editcalc->setText(typed);
            keypad->BtnSendToClick();
        }
        return mrOk;
    });
    typed = QStringLiteral("Pi/4");
    QTest::mouseDClick(form->EditX->lineEdit(), Qt::LeftButton);
    EXPECT_NEAR(form->EditX->currentText().toDouble(), 0.7853981633974483, 1E-12);
    typed = QStringLiteral("2^3");
    QTest::mouseDClick(form->BoundEdits[1], Qt::LeftButton);
    EXPECT_EQ(form->BoundEdits[1]->text(), QStringLiteral("8"));
    EXPECT_EQ(OptionGlobals(), before);
}

TEST_F(OptionsDialog, EveryPageIsPictured) {
    const QDir dir(QCoreApplication::applicationDirPath());
    form->show();
    for (int i = 0; i < form->pagecontrol1->count(); ++i) {
        form->pagecontrol1->setCurrentIndex(i);
        const QImage picture = form->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(dir.filePath(
            QStringLiteral("options_%1.png").arg(form->pagecontrol1->currentWidget()->objectName()))));
    }
}

} // namespace
