// The attribute picker's answering half: the Get operations open their panel under a caller's
// button, a click writes the field and copies the glyph, a right click answers nothing, the
// user colour goes through the colour dialog, the point-letter panel offers only free points,
// a late click after the owner went writes nothing, and the speed indicator stands above a row.
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/palette.h"
#include "core/ui_scale.h"
#include "dialogs/dialog_base.h"
#include "dialogs/picker_glyphs.h"
#include "dialogs/picker_hover.h"
#include "dialogs/set_color_form.h"
#include "engine/compile_entry.h"
#include "tests/engine/engine_setup.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A caller: a window with one attribute button and a field of its own.
struct Caller : QDialog {
    // The button sits at (4, 4) and is 30 x 24, with the label beside it; the Get operations place
    // the picker under this button, and the letter operations write into the label.
    Caller() {
        button = new QToolButton(this);
        button->setGeometry(4, 4, 30, 24);
        text = new QLabel(QStringLiteral("t"), this);
        text->setGeometry(40, 4, 30, 24);
    }
    QToolButton* button;
    QLabel* text;
    // 77 is a value that no open case writes, so a field still at 77 shows that nothing was
    // written.
    std::uint8_t field = 77;
    // No case writes 0x123456 either, so it also works as an unchanged-colour sentinel.
    TColor colour = 0x123456;
};

class PickerOpen : public ::testing::Test {
protected:
    void SetUp() override {
        SetStandardPalette();
        // A fresh picker for each test keeps a panel, size or target left by one test from leaking
        // into the next.
        picker = std::make_unique<TFmSetColor>();
        caller = new Caller;
        // Near the screen's right edge, so that the picker has to be kept on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
        caller->setGeometry(screen.right() - 120, 100, 110, 40);
        caller->show();
    }
    void TearDown() override {
        // The QPointer reads null once a test has deleted the caller itself, and deleting null
        // does nothing, so TearDown stays correct after those tests.
        delete caller.data();
        // The choosers installed by the tests capture their locals by reference, so the chooser is
        // cleared before those locals go.
        SetColorChooser({});
    }
    // A missing name is recorded as a failure that carries the name, but the null pointer is still
    // returned to the caller.
    QToolButton* B(const char* name) const {
        QToolButton* b = picker->Button(QString::fromUtf8(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    std::unique_ptr<TFmSetColor> picker;
    // A QPointer rather than a raw pointer, so tests that delete the caller can check isNull and
    // TearDown can tell it is gone.
    QPointer<Caller> caller;
};

// One row of the table: op names the operation for the trace, open calls that Get operation on the
// caller's field and button, panel is the only panel expected to show, and button is the one to
// click.
struct OpenCase {
    const char* op;
    std::function<void(TFmSetColor&, Caller&)> open;
    const char* panel;
    const char* button;
    int written; // the field's value after the click
};

// The byte adapter turns each getter that takes (std::uint8_t&, QAbstractButton&) into an open
// function bound to the caller's field and button. GetPenColor writes the TColor colour instead,
// and GetPenWidth takes a third flag, so both need their own lambdas. GetPenWidth with true offers
// SBAL0; with false, sbal5 writes 6, not 5.
std::vector<OpenCase> OpenCases() {
    using F = TFmSetColor;
    auto byte = [](void (F::*get)(std::uint8_t&, QAbstractButton&)) {
        return [get](F& f, Caller& c) { (f.*get)(c.field, *c.button); };
    };
    auto pen = [](F& f, Caller& c) { f.GetPenColor(c.colour, *c.button); };
    return {
        {"GetPenColor", pen, "PanelPcolor", "sbc2", 0x0000FF},
        {"GetPenColor", pen, "PanelPcolor", "sbc0", 0xFFFFFF},
        {"GetFPenColor", byte(&F::GetFPenColor), "panelFPColor", "sbfp5", 5},
        {"GetBGColor", byte(&F::GetBGColor), "PanelBcolor", "sbbc2", 2},
        {"GetPenWidth", [](F& f, Caller& c) { f.GetPenWidth(c.field, *c.button, true); },
         "PanelWidth", "SBAL0", 0},
        {"GetPenWidth", [](F& f, Caller& c) { f.GetPenWidth(c.field, *c.button, false); },
         "PanelWidth", "sbal5", 6},
        {"GetAreaPtn", byte(&F::GetAreaPtn), "PanelPtn", "SBH10", 10},
        {"GetAreaPtn2", byte(&F::GetAreaPtn2), "panelptn2", "sbpt7", 7},
        {"GetFtype", byte(&F::GetFtype), "PanelFtype", "sbFtype2", 2},
        {"GetMemoPosition", byte(&F::GetMemoPosition), "PanelMemo", "SBmemo4", 4},
        {"GetBorderStyle", byte(&F::GetBorderStyle), "PanelCBorder", "sbbd5", 5},
        {"GetPointStyle", byte(&F::GetPointStyle), "panelPstyle", "sbPstyle1", 1},
        {"GetLineStyle", byte(&F::GetLineStyle), "PanelLStyle", "SBLS3", 3},
    };
}

TEST_F(PickerOpen, EachGetShowsItsPanelUnderTheButtonAndAClickAnswers) {
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    for (const OpenCase& c : OpenCases()) {
        SCOPED_TRACE(std::string(c.op) + " " + c.button);
        // Pen cases write caller->colour and all others write caller->field, so this flag picks
        // the value that is compared after the click.
        const bool pen = std::string(c.op) == "GetPenColor";
        caller->field = 77;
        caller->colour = 0x123456;
        // The icon is cleared so that the glyph check after the click proves the click copied the
        // glyph, not that an old one remained.
        caller->button->setIcon(QIcon());
        c.open(*picker, *caller);
        ASSERT_TRUE(picker->isVisible());
        // Every panel except the named one must be hidden.
        for (QFrame* panel : picker->Panels())
            EXPECT_EQ(panel->isVisible(), panel->objectName() == QLatin1String(c.panel))
                << panel->objectName().toStdString();
        QFrame* shown = picker->Panel(QString::fromLatin1(c.panel));
        // The shown panel sits at the picker's origin, and the picker shrinks to that panel's
        // size.
        EXPECT_EQ(shown->pos(), QPoint(0, 0));
        EXPECT_EQ(picker->size(), shown->size());
        // Under the button: its last row; 16 to the left, but clamped with the design width.
        const QPoint corner = caller->button->mapToGlobal(QPoint(0, 0));
        // The picker's top overlaps the button's last row. For a button at global y 104 and height
        // 24, the picker's y is 127.
        EXPECT_EQ(picker->y(), corner.y() + caller->button->height() - 1);
        // The caller sits near the right edge, so opening 16 pixels left of the button would run
        // off the screen. The x is therefore clamped so the design width ends exactly at the
        // screen's right edge.
        EXPECT_EQ(picker->x(), screen.x() + screen.width() - TFmSetColor::DesignWidth);

        QToolButton* b = B(c.button);
        QTest::mouseClick(b, Qt::LeftButton);
        if (pen)
            EXPECT_EQ(caller->colour, c.written);
        else
            EXPECT_EQ(caller->field, c.written);
        EXPECT_EQ(GlyphOf(*caller->button), GlyphOf(*b));
        EXPECT_FALSE(picker->isVisible());
        // Once hidden, the picker returns to its design size, ready for the next panel.
        EXPECT_EQ(picker->size(), QSize(TFmSetColor::DesignWidth, TFmSetColor::DesignHeight));
        EXPECT_FALSE(picker->HasTarget());

        // A right press answers nothing; the point-style buttons ignore it altogether.
        caller->field = 77;
        caller->colour = 0x123456;
        // The picker is reopened with the sentinels restored, so the right press is tested on a
        // live target.
        c.open(*picker, *caller);
        QTest::mousePress(b, Qt::RightButton);
        QTest::mouseRelease(b, Qt::RightButton);
        EXPECT_EQ(caller->field, 77);
        EXPECT_EQ(caller->colour, 0x123456);
        // After a right press, only the point-style panel stays open; every other panel closes
        // without writing.
        EXPECT_EQ(picker->isVisible(), std::string(c.panel) == "panelPstyle");
        // Hiding the picker here means the next case starts from a hidden picker.
        picker->HidePicker();
    }
}

TEST_F(PickerOpen, ThePointerEnteringAnAttributeButtonOpensItsPanel) {
    // OpenPickerOnHover ties the given open action to the button's Enter event.
    OpenPickerOnHover(*caller->button,
                      [this] { picker->GetLineStyle(caller->field, *caller->button); });
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(caller->button, &enter);
    EXPECT_TRUE(picker->Panel(QStringLiteral("PanelLStyle"))->isVisible());
    picker->HidePicker();
    // Once the button is disabled, the same Enter event no longer opens anything.
    caller->button->setEnabled(false);
    QCoreApplication::sendEvent(caller->button, &enter);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(PickerOpen, WidthZeroIsOfferedOnlyForALocus) {
    picker->GetPenWidth(caller->field, *caller->button, false);
    EXPECT_FALSE(B("SBAL0")->isVisible());
    // Without SBAL0 the picker is Scaled(87) wide; with SBAL0 it is Scaled(113).
    EXPECT_EQ(picker->width(), Scaled(87));
    picker->HidePicker();
    picker->GetPenWidth(caller->field, *caller->button, true);
    EXPECT_TRUE(B("SBAL0")->isVisible());
    EXPECT_EQ(picker->width(), Scaled(113));
}

TEST_F(PickerOpen, UserColourWritesTheChoiceAndCancelKeepsAndRepaintsTheOldColour) {
    struct Case {
        bool chosen;
        TColor expected;
    };
    for (const Case c : {Case{true, 0x00AA55}, Case{false, 0x123456}}) {
        SCOPED_TRACE(c.chosen);
        caller->colour = 0x123456;
        // -1 marks "never offered", so the check below proves the chooser was called with the
        // caller's colour.
        TColor offered = -1;
        // The chooser edits the colour in place and returns whether a choice was made; a cancel
        // leaves the colour unchanged.
        SetColorChooser([&](TColor& colour, QWidget*) {
            offered = colour;
            if (c.chosen) colour = 0x00AA55;
            return c.chosen;
        });
        caller->button->setIcon(QIcon());
        picker->GetPenColor(caller->colour, *caller->button);
        QTest::mouseClick(B("sbcUsr"), Qt::LeftButton);
        EXPECT_EQ(offered, 0x123456);
        EXPECT_EQ(caller->colour, c.expected);
        // The expected glyph is built by SetPenColor on a fresh button. In the cancel case this
        // shows that the caller's cleared icon was repainted with the old colour.
        QToolButton expected;
        picker->SetPenColor(c.expected, expected);
        EXPECT_EQ(GlyphOf(*caller->button), GlyphOf(expected));
        EXPECT_FALSE(picker->isVisible());
    }
}

// The chooser deletes the caller and then reports a choice, so the picker has to drop its target
// instead of writing the colour. The QPointer is all that is left to check, and TearDown then
// deletes null.
TEST_F(PickerOpen, UserColourDialogOutlivedByNoOwnerWritesNothing) {
    SetColorChooser([&](TColor& colour, QWidget*) {
        delete caller.data(); // the dialog goes while the colour dialog is up
        colour = 0x00AA55;
        return true;
    });
    picker->GetPenColor(caller->colour, *caller->button);
    QTest::mouseClick(B("sbcUsr"), Qt::LeftButton);
    EXPECT_TRUE(caller.isNull());
}

TEST_F(PickerOpen, LettersArriveAsTextAndFont) {
    picker->GetPrmLetter(*caller->text);
    EXPECT_TRUE(picker->Panel(QStringLiteral("panelPrm"))->isVisible());
    QToolButton* theta = B("sbprm_θ");
    QTest::mouseClick(theta, Qt::LeftButton);
    EXPECT_EQ(caller->text->text(), QStringLiteral("θ"));
    // The chosen letter arrives with the button's font as well as its text.
    EXPECT_EQ(caller->text->font(), theta->font());
    EXPECT_FALSE(picker->isVisible());

    // For point 1, sbLP0 gives "X", while sbLP3 gives PointLetters[3].
    picker->GetPntLetter(1, *caller->text);
    QTest::mouseClick(B("sbLP0"), Qt::LeftButton);
    EXPECT_EQ(caller->text->text(), QStringLiteral("X"));
    picker->GetPntLetter(1, *caller->text);
    QTest::mouseClick(B("sbLP3"), Qt::LeftButton);
    EXPECT_EQ(caller->text->text(), QString(PointLetters[3]));
}

// C1 is tied to the draggable point P; Q is a circle; R is empty.
TEST_F(PickerOpen, PointLettersOfferOnlyFreePoints) {
    // StartEvaluationTest prepares the tables that the formulas below are compiled into;
    // ClearAllObjects at the end empties them again.
    StartEvaluationTest();
    TPointFunction& p = PntFunctions[1];
    p.kind = pkPoint;
    p.visible = true;
    p.canDrag = true;
    p.px.TextType = QStringLiteral("1");
    p.Py.TextType = QStringLiteral("2");
    // Point 1 gets constant formulas "1" and "2", which must compile, so P is a draggable point
    // with a valid position.
    ASSERT_TRUE(CompileFormulaText(p.px, 1));
    ASSERT_TRUE(CompileFormulaText(p.Py, 1));
    PntFunctions[2].kind = pkCircle;
    PntFunctions[2].visible = true;
    // Curve 1's locus point is set to P, which ties P to C1.
    CfnFunctions[1].LocusPointchar = PointLetters[1];
    ASSERT_EQ(PointLetters[1], QChar('P'));

    struct Case {
        int id;
        bool p;
    };
    // When editing point 2, P is offered disabled. When editing point 1, which is P itself, its
    // own letter stays enabled.
    for (const Case c : {Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.id);
        picker->GetPntLetter(c.id, *caller->text);
        EXPECT_EQ(B("sbLP1")->isEnabled(), c.p);
        EXPECT_FALSE(B("sbLP2")->isEnabled()); // Q, a circle
        EXPECT_TRUE(B("sbLP3")->isEnabled());  // R, empty
        EXPECT_TRUE(B("sbLP0")->isEnabled());
        // No button on the point panel is labelled "O".
        for (QToolButton* b : picker->Panel(QStringLiteral("PanelPoint"))->findChildren<QToolButton*>())
            EXPECT_NE(b->text(), QStringLiteral("O"));
        picker->HidePicker();
    }
    ClearAllObjects();
}

// The panel is up when its owner goes (freed, or closed): a click then writes nothing.
TEST_F(PickerOpen, OwnerGoneWithAPanelUpDropsTheTarget) {
    // The owner goes either by delete or by close. Only a closed owner can still be read
    // afterwards.
    for (const bool freed : {true, false}) {
        SCOPED_TRACE(freed);
        // This owner is separate from the fixture's caller, so deleting it leaves TearDown
        // unaffected.
        auto* owner = new Caller;
        owner->show();
        picker->GetPenWidth(owner->field, *owner->button, true);
        ASSERT_TRUE(picker->isVisible());
        if (freed)
            delete owner;
        else
            owner->close();
        // The picker reacts to its owner going by hiding and dropping its target.
        EXPECT_FALSE(picker->isVisible());
        EXPECT_FALSE(picker->HasTarget());
        picker->show(); // a late click arriving anyway
        QTest::mouseClick(B("SBAL3"), Qt::LeftButton);
        // A closed owner still exists, so its field can show that the late click wrote nothing. It
        // is freed afterwards.
        if (!freed) {
            EXPECT_EQ(owner->field, 77);
            delete owner;
        }
    }
}

TEST_F(PickerOpen, SpeedIndicatorStandsAboveTheRowAndIsPictured) {
    // A parameter panel with one row: the row's button panel in the middle.
    QWidget host;
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xC8, 0xC8));
    host.setPalette(pal);
    host.setAutoFillBackground(true);
    host.setGeometry(20, 200, 600, 160);
    auto* row = new QFrame(&host);
    row->setFrameShape(QFrame::Box);
    // The row is 120 x 36 at (240, 110). The centre and height checks below are derived from these
    // numbers.
    row->setGeometry(240, 110, 120, 36);
    host.show();
    // SetPrmPanel places the speed indicator against this row.
    picker->SetPrmPanel(*row);

    const QPoint rowTop = row->mapToGlobal(QPoint(0, 0));
    // The indicator is four rows wide and one row high, 480 x 36.
    EXPECT_EQ(picker->size(), QSize(4 * 120, 36));
    // The indicator is centred over the row: picker x + 240 equals the row's global left + 60.
    EXPECT_EQ(picker->x() + picker->width() / 2, rowTop.x() + 60);
    // The indicator's bottom edge touches the row's top edge.
    EXPECT_EQ(picker->y() + picker->height(), rowTop.y());
    EXPECT_NEAR(FormOpacity(picker.get()), 200 / 255.0, 1e-9);
    for (QFrame* panel : picker->Panels()) EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(picker->SpeedIndicator()->isVisible());
    // Only what is drawn shows: the mask leaves the corners out and keeps the arrows' tips.
    const QRegion mask = picker->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    // Point 330 = 240 (the indicator's centre) + 60 (half the row) + 30, which lands in the right
    // arrow at half height, 18. Point 150 is the mirror image on the left.
    EXPECT_TRUE(mask.contains(QPoint(240 + 60 + 30, 18))); // inside the right arrow
    EXPECT_TRUE(mask.contains(QPoint(240 - 60 - 30, 18))); // inside the left arrow

    // The picture: the panel with the indicator laid over it through its mask.
    QImage picture = host.grab().toImage();
    const QImage indicator = picker->grab().toImage();
    {
        QPainter p(&picture);
        const QPoint at = picker->pos() - host.pos();
        p.setClipRegion(mask.translated(at));
        p.setOpacity(200 / 255.0);
        p.drawImage(at, indicator);
    }
    // drawn is the indicator's own grab, without opacity, so its pixels can be compared exactly.
    const QImage drawn = indicator.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(drawn.pixel(240 + 60 + 30, 18)), QColor(0xFF, 0xEF, 0xEF)); // arrow fill
    int red = 0;
    // Only the left 120 columns are counted, and more than 10 pure red pixels must appear there.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < 120; ++x) red += QColor(drawn.pixel(x, y)) == QColor(Qt::red);
    EXPECT_GT(red, 10); // the left "fast"
    EXPECT_TRUE(picture.save(QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("attribute_picker_speed.png"))));
    picker->HidePicker();
}

} // namespace
