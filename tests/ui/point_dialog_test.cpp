// The point dialog's opening, kinds and layout, the origin and locus-point restrictions, and the
// graph window's plot clicks into the working copy.
#include "dialogs/picker_glyphs.h"
#include "dialogs/point_dialog_links.h"
#include "links/dialog_link.h"
#include "links/row_editors.h"
#include "point_dialog_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using PointDialog = PointDialogFixture;

constexpr int P = 1, Q = 2, A = 8;

// Which kinds a dialog offers, as a string of the enabled kind numbers.
std::string EnabledKinds(const TPntProperty& d) {
    std::string s;
    // Kinds 1 to 7 have buttons; kind 8 has none, which is why KindTable looks for no checked
    // button when a slot starts as kind 8.
    for (int k = 1; k <= 7; ++k)
        if (d.KindButton[static_cast<std::size_t>(k)]->isEnabled()) s += char('0' + k);
    return s;
}

// The visible formula rows: x, y, P, r (the r caption), w (the width caption).
std::string Rows(const TPntProperty& d) {
    std::string s;
    const std::pair<QWidget*, char> rows[] = {
        {d.ImgX, 'x'}, {d.imgY, 'y'}, {d.IMGV, 'P'}, {d.LblR, 'r'}, {d.Label12, 'w'}};
    // isVisibleTo judges each row against the dialog, so the answer does not depend on whether the
    // dialog itself is on screen.
    for (const auto& [w, c] : rows)
        if (w->isVisibleTo(const_cast<TPntProperty*>(&d))) s += c;
    return s;
}

// The groups from the top: F formulas, 1 point, R circle, P domain, L curve, B label.
std::string Groups(const TPntProperty& d) {
    const std::pair<QWidget*, char> groups[] = {{d.GboxF, 'F'}, {d.Gbox1, '1'}, {d.GboxR, 'R'},
                                                {d.GboxP, 'P'}, {d.GboxL, 'L'}, {d.GboxLBL, 'B'}};
    std::vector<std::pair<int, char>> shown;
    for (const auto& [w, c] : groups)
        if (w->isVisibleTo(const_cast<TPntProperty*>(&d)))
            shown.emplace_back(d.layout()->indexOf(w), c);
    // Sorting by layout index turns the list into top-to-bottom order, so "FPL1B" says the domain
    // and curve groups sit above the point group, not merely that they are shown.
    std::sort(shown.begin(), shown.end());
    std::string s;
    for (const auto& g : shown) s += g.second;
    return s;
}

// Each row gives the parent the dialog opens from, the slot's kind beforehand, the kinds offered,
// the starting kind, the visible formula rows, the groups in order and the count of label
// templates. An empty slot from parent 3 offers kinds 1 to 4 and starts as 1; from parent 2 it
// offers 5 to 7 and starts at 6; a slot holding a kind offers 1 to 7 from either parent.
TEST_F(PointDialog, KindTable) {
    struct Case {
        int parentId;
        int kind; // of the slot before opening; 0 empty
        const char* enabled;
        int starting;
        const char* rows;
        const char* groups;
        int templates; // items in the label list
    };
    const Case cases[] = {
        {3, 0, "1234", 1, "P", "F1B", 5},     {2, 0, "567", 6, "P", "FPL1B", 1},
        {3, 1, "1234567", 1, "P", "F1B", 5},  {2, 2, "1234567", 2, "Pr", "F1RB", 5},
        {3, 3, "1234567", 3, "yw", "F1B", 2}, {3, 4, "1234567", 4, "xw", "F1B", 2},
        {2, 5, "1234567", 5, "r", "FPL1B", 5}, {2, 6, "1234567", 6, "P", "FPL1B", 1},
        {2, 7, "1234567", 7, "P", "FPL1B", 5}, {3, 8, "1234567", 8, "r", "FL1B", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.parentId) + " kind " + std::to_string(c.kind));
        if (c.kind != 0) {
            TPointFunction p = Pnt(A, static_cast<std::uint8_t>(c.kind), "1", "2", "1");
            // Set so the attribute glyphs below are checked against values the test chose.
            p.PColorNo = 0x0000FF;
            p.RcolorNo = 0x00BF00;
            p.Lstyle = 2;
            PutPnt(A, p);
        }
        OpenPointProperty(A, c.parentId, true);
        TPntProperty* d = Dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(EnabledKinds(*d), c.enabled);
        EXPECT_EQ(d->SPnt.kind, c.starting);
        if (c.starting != 8) {
            EXPECT_TRUE(d->KindButton[static_cast<std::size_t>(c.starting)]->isChecked());
        }
        EXPECT_EQ(Rows(*d), c.rows);
        EXPECT_EQ(Groups(*d), c.groups);
        EXPECT_EQ(d->LabelTemplates().size(), c.templates);
        // The first template and the title both carry the slot's letter, A for slot 8.
        EXPECT_EQ(d->LabelTemplates().first(), QStringLiteral("A"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("図形A のプロパティ"));
        // The attribute buttons show the working copy.
        QToolButton expected;
        // The picker draws the glyph for the working copy's value onto a scratch button, and the
        // two images must match.
        picker->SetPenColor(d->SPnt.PColorNo, expected);
        EXPECT_EQ(GlyphOf(*d->SBPcolor), GlyphOf(expected));
        picker->SetLineStyle(d->SPnt.Lstyle, expected);
        EXPECT_EQ(GlyphOf(*d->sbLstyle), GlyphOf(expected));
        // The r colour is set only in a filled slot, so only then is it compared.
        if (c.kind != 0) {
            picker->SetPenColor(0x00BF00, expected);
            EXPECT_EQ(GlyphOf(*d->SBRcolor), GlyphOf(expected));
        }
        d->BtnCancelClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Dialog(), nullptr);
        // PutPnt runs only for cases with a kind, so the slot is emptied again; otherwise the next
        // empty-slot case would open on the previous kind.
        PntFunctions[A] = DefaultPoint;
    }
}

TEST_F(PointDialog, LabelTemplatesFollowTheKindAndTheComplexMode) {
    PutPnt(A, Pnt(A, pkPoint, "1", "2"));
    OpenPointProperty(A, 3, true);
    TPntProperty* d = Dialog();
    EXPECT_EQ(d->LabelTemplates(),
              QStringList({"A", "!{(x,y)}//座標", "A!{(x,y)}//座標", "!{([X],argX)|3}//極座標",
                           "A!{([X],argX)|3}//極座標"}));
    // LabelTemplates reads ComplexMode and the working copy's kind on every call, so the list
    // changes without reopening the dialog.
    ComplexMode = true;
    EXPECT_EQ(d->LabelTemplates(), QStringList({"A", "!{(x,y)}//x+yi", "A(!{(x,y)})//A(x+yi)"}));
    d->SetKind(pkHorizontalLines);
    EXPECT_EQ(d->LabelTemplates(), QStringList({"A", "{y=!{y}}//方程式"}));
    d->SetKind(pkVerticalLines);
    EXPECT_EQ(d->LabelTemplates(), QStringList({"A", "{x=!{x}}//方程式"}));
    // Choosing an item sets the label and, without a position, position 3.
    d->SetKind(pkPoint);
    d->SPnt.LabelPos = 0;
    d->Edit1->clear();
    d->Edit1->addItems(d->LabelTemplates());
    d->Edit1->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand. Item 2 stores its text before "//" as the caption, and a LabelPos
    // of 0 becomes 3.
    emit d->Edit1->activated(2);
    EXPECT_EQ(d->SPnt.Caption, QStringLiteral("A(!{(x,y)})"));
    EXPECT_EQ(d->SPnt.LabelPos, 3);
    EXPECT_TRUE(d->SBLB[3]->isChecked());
}

TEST_F(PointDialog, TheComponentBoxSwitchesBetweenXYAndThePointRow) {
    PutPnt(A, Pnt(A, pkPoint, "1", "2"));
    OpenPointProperty(A, 3, true);
    TPntProperty* d = Dialog();
    EXPECT_EQ(Rows(*d), "P");
    // Each click toggles the box: dimension 1 shows x and y, dimension 2 the pair row; the x text
    // "1" survives the round trip.
    QTest::mouseClick(d->CBcomponent, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Rows(*d), "xy");
    EXPECT_EQ(d->SPnt.EquationDimension, 1);
    QTest::mouseClick(d->CBcomponent, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Rows(*d), "P");
    EXPECT_EQ(d->SPnt.EquationDimension, 2);
    EXPECT_EQ(d->SPnt.px.TextType, QStringLiteral("1"));
}

TEST_F(PointDialog, TheOriginIsOnlyAPointOrACircleAndNeitherDragsNorGoes) {
    // The origin's dialog offers only kinds 1 and 2, with dragging, deletion, the pair row and the
    // component box all disabled.
    OpenPointProperty(OriginPoint, 3, true);
    TPntProperty* d = Dialog();
    EXPECT_EQ(EnabledKinds(*d), "12");
    EXPECT_FALSE(d->CBDrag->isEnabled());
    EXPECT_FALSE(d->CBDrag->isChecked());
    EXPECT_FALSE(d->btnDelete->isEnabled());
    EXPECT_FALSE(d->IMGV->isEnabled());
    EXPECT_FALSE(d->CBcomponent->isEnabled());
}

// P is C1's locus point: opened as a point or as an empty slot from the curve panel, it is a
// point, and a draggable one.
TEST_F(PointDialog, ALocusPointIsForcedToADraggablePoint) {
    // Curve 1 takes slot P as its locus point.
    PutCfn(1, "x^2+y^2=4", P);
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        if (!empty) PutPnt(P, Pnt(P, pkPoint, "1", "2"));
        // Opened as a filled point from parent 3 and as an empty slot from parent 2; both start as
        // a point that must drag, with kind 1 the only choice.
        OpenPointProperty(P, empty ? 2 : 3, true);
        TPntProperty* d = Dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->LocuscfnOn);
        EXPECT_EQ(d->SPnt.kind, pkPoint);
        EXPECT_EQ(EnabledKinds(*d), "1");
        EXPECT_TRUE(d->CBDrag->isChecked());
        EXPECT_FALSE(d->CBDrag->isEnabled());
        EXPECT_TRUE(d->SPnt.canDrag);
        EXPECT_EQ(Groups(*d), "F1B");
        d->BtnCancelClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Emptied so the second pass opens on an empty slot.
        PntFunctions[P] = DefaultPoint;
    }
}

TEST_F(PointDialog, OpeningWhileOpenDoesNothing) {
    PutPnt(P, Pnt(P, pkPoint, "1", "2"));
    PutPnt(Q, Pnt(Q, pkPoint, "3", "4"));
    OpenPointProperty(P, 3, true);
    TPntProperty* d = Dialog();
    // The backup is taken on the first opening; the later calls, for the same slot and for Q, must
    // neither reopen the dialog nor retake the backup, and the mode goes to Plot only once.
    const QString backup = Dump(PntBackup);
    OpenPointProperty(P, 3, true);
    OpenPointProperty(Q, 3, true);
    EXPECT_EQ(Dialog(), d);
    EXPECT_EQ(d->SendPntNo, P);
    EXPECT_EQ(Dump(PntBackup), backup);
    EXPECT_EQ(modes, std::vector<TGraphMode>{TGraphMode::Plot});
}

// The graph window's click while the dialog is open, as it writes a place into the copy.
void PlotClick(TPntProperty& d, const char* x, const char* y) {
    d.SPnt.px.TextType = QString::fromUtf8(x);
    d.SPnt.Py.TextType = QString::fromUtf8(y);
    CompileFormulaText(d.SPnt.px, d.SendPntNo);
    CompileFormulaText(d.SPnt.Py, d.SendPntNo);
    SyncPointFunctionText(d.SPnt, true);
    CompileFormulaText(d.SPnt.pV, d.SendPntNo);
    d.SetPntfunctionSub();
    d.SPnt.canDrag = true;
    PointDialogCalls().SetPntData(d.SendPntNo, d.SPnt);
}

TEST_F(PointDialog, PlotClicksStoreAtOnceAndEscPutsTheSlotBack) {
    PutPnt(P, Pnt(P, pkPoint, "1", "2"));
    const QString before = Dump(PntFunctions[P]);
    // Zoom is the mode to be given back: opening switches to Plot, and Escape must restore Zoom
    // and every field of the slot, although each click already stored into it.
    mode = TGraphMode::Zoom;
    OpenPointProperty(P, 3, true);
    TPntProperty* d = Dialog();
    EXPECT_EQ(mode, TGraphMode::Plot);
    PlotClick(*d, "3", "4");
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("3"));
    PlotClick(*d, "-2", "0.5");
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("-2"));
    EXPECT_EQ(PntFunctions[P].Py.TextType, QStringLiteral("0.5"));
    EXPECT_EQ(d->SPnt.pV.TextType, QStringLiteral("(-2,0.5)"));
    EXPECT_EQ(stores, (std::vector<int>{P, P}));
    QTest::keyClick(d, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Dump(PntFunctions[P]), before);
    EXPECT_EQ(mode, TGraphMode::Zoom);
    EXPECT_EQ(modes, (std::vector<TGraphMode>{TGraphMode::Plot, TGraphMode::Zoom}));
}

// The links through which the rows open the dialog and the graph window's clicks reach it.
TEST_F(PointDialog, TheGraphWindowAndTheRowsReachTheDialogThroughTheirLinks) {
    // RowEditors is shared, so it is saved here and put back at the end for later tests.
    const TRowEditors savedEditors = RowEditors();
    DialogLink link;
    LinkPointDialog(&link);
    PutPnt(P, Pnt(P, pkPoint, "1", "2"));
    EXPECT_FALSE(link.PointDialogOpen());
    EXPECT_EQ(link.PointDialogRecord(), nullptr);
    RowEditors().OpenPointProperty(P, 3, true);
    EXPECT_TRUE(RowEditors().PointPropertyOpen());
    ASSERT_TRUE(link.PointDialogOpen());
    EXPECT_EQ(link.PointDialogSlot(), P);
    TPointFunction* record = link.PointDialogRecord();
    // The record the link hands out is the dialog's working copy itself, so a change to it shows
    // once PointDialogShowRecord refreshes the dialog.
    ASSERT_EQ(record, &Dialog()->SPnt);
    record->Caption = QStringLiteral("moved");
    link.PointDialogShowRecord();
    EXPECT_EQ(Dialog()->Edit1->currentText(), QStringLiteral("moved"));
    // Cancelling through the link closes the dialog as seen from both the link and the row
    // editors.
    link.CancelPointDialog();
    EXPECT_FALSE(link.PointDialogOpen());
    EXPECT_FALSE(RowEditors().PointPropertyOpen());
    RowEditors() = savedEditors;
}

TEST_F(PointDialog, PlotModeBeforeOpeningEndsInTheNormalMode) {
    // Already in Plot: opening makes no mode call, and cancelling ends in Normal instead of giving
    // back Plot.
    mode = TGraphMode::Plot;
    OpenPointProperty(A, 3, true);
    EXPECT_TRUE(modes.empty());
    Dialog()->BtnCancelClick();
    EXPECT_EQ(mode, TGraphMode::Normal);
}

// Out-of-range attributes from a damaged file: the neutral glyph, and position 3 for a label.
TEST_F(PointDialog, OutOfRangeAttributesShowNeutrallyAndTheLabelAtThree) {
    TPointFunction p = Pnt(A, pkPoint, "1", "2");
    // Width 200, style 9 and label position 12 lie outside what the buttons show; the first two
    // get the neutral glyph and the label falls back to 3.
    p.PWidth = 200;
    p.PStyle = 9;
    p.LabelPos = 12;
    PutPnt(A, p);
    OpenPointProperty(A, 3, true);
    TPntProperty* d = Dialog();
    // The neutral glyph is sized from a colour button's glyph so the images compare pixel for
    // pixel.
    const QImage neutral = NeutralGlyph(GlyphOf(*picker->Button(QStringLiteral("sbc1"))).width());
    EXPECT_EQ(GlyphOf(*d->SBPWidth), neutral);
    EXPECT_EQ(GlyphOf(*d->sbPstyle), neutral);
    EXPECT_EQ(d->SPnt.LabelPos, 3);
    EXPECT_TRUE(d->SBLB[3]->isChecked());
}

TEST_F(PointDialog, AttributeButtonsWriteTheWorkingCopyThroughThePicker) {
    PutPnt(A, Pnt(A, pkCircle, "1", "2", "1"));
    OpenPointProperty(A, 3, true);
    TPntProperty* d = Dialog();
    QEvent enter(QEvent::Enter);
    // An Enter event over a button opens the picker's panel for it, here the width panel, where
    // SBAL0 is not shown.
    QCoreApplication::sendEvent(d->SBRwidth, &enter);
    ASSERT_TRUE(picker->Panel(QStringLiteral("PanelWidth"))->isVisible());
    EXPECT_FALSE(picker->Button(QStringLiteral("SBAL0"))->isVisible());
    // The chosen width goes into the working copy's RWidth and its glyph onto the dialog's button.
    QTest::mouseClick(picker->Button(QStringLiteral("SBAL4")), Qt::LeftButton);
    EXPECT_EQ(d->SPnt.RWidth, 4);
    EXPECT_EQ(GlyphOf(*d->SBRwidth), GlyphOf(*picker->Button(QStringLiteral("SBAL4"))));
    QCoreApplication::sendEvent(d->SBDcolor, &enter);
    QTest::mouseClick(picker->Button(QStringLiteral("sbc2")), Qt::LeftButton);
    EXPECT_EQ(d->SPnt.DcolorNo, PaletteColors[2]);
    // The pattern button shows with a coloured interior only.
    d->FormActivate();
    EXPECT_TRUE(d->SBPtn->isVisibleTo(d));
    d->SPnt.DcolorNo = PaletteColors[0];
    d->FormActivate();
    EXPECT_FALSE(d->SBPtn->isVisibleTo(d));
    // The picker's panel goes with the dialog.
    QCoreApplication::sendEvent(d->SBPcolor, &enter);
    ASSERT_TRUE(picker->isVisible());
    // Cancelling hides the picker and leaves it with no target.
    d->BtnCancelClick();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->HasTarget());
}

// The curve parameter's letter comes from the picker for kinds 6 and 7 only; θ becomes '@'.
TEST_F(PointDialog, TheParameterLetterComesFromThePicker) {
    // x and y are written in s, so once the letter switches from t to s the parameter is used and
    // confirmation goes through.
    TPointFunction c = Pnt(A, pkParametricCurve, "cos(s)", "sin(s)");
    c.prmChar = QChar('t');
    c.prmD = 0.1L;
    c.prmLowStr.TextType = QStringLiteral("0");
    c.PrmHighStr.TextType = QStringLiteral("1");
    PutPnt(A, c);
    OpenPointProperty(A, 2, true);
    TPntProperty* d = Dialog();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(d->stPrmchar, &enter);
    ASSERT_TRUE(picker->Panel(QStringLiteral("panelPrm"))->isVisible());
    QTest::mouseClick(picker->Button(QStringLiteral("sbprm_s")), Qt::LeftButton);
    EXPECT_EQ(d->stPrmchar->text(), QStringLiteral("s"));
    // Enter in the label box confirms.
    QTest::keyClick(d->Edit1, Qt::Key_Return);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(PntFunctions[A].prmChar, QChar('s'));

    // A polar curve shows θ as its letter, and hovering over it does not open the picker.
    TPointFunction polar = Pnt(A, pkPolarCurve, "", "", "2");
    polar.prmLowStr.TextType = QStringLiteral("0");
    polar.PrmHighStr.TextType = QStringLiteral("2Pi");
    polar.prmD = 0.1L;
    PutPnt(A, polar);
    OpenPointProperty(A, 2, true);
    d = Dialog();
    EXPECT_EQ(d->stPrmchar->text(), QStringLiteral("θ"));
    QCoreApplication::sendEvent(d->stPrmchar, &enter);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(PointDialog, PicturesOfAPointACircleAndAParametricCurve) {
    struct Case {
        const char* name;
        TPointFunction p;
    };
    TPointFunction curve = Pnt(A, pkParametricCurve, "cos(t)", "sin(2t)");
    curve.prmChar = QChar('t');
    curve.prmD = 0.1L;
    curve.prmLowStr.TextType = QStringLiteral("0");
    curve.PrmHighStr.TextType = QStringLiteral("2Pi");
    curve.RWidth = 2;
    const Case cases[] = {{"point", Pnt(A, pkPoint, "1", "2")},
                          {"circle", Pnt(A, pkCircle, "1", "2", "3")},
                          {"curve", curve}};
    for (const Case& c : cases) {
        PutPnt(A, c.p);
        // Parametric curves open from parent 2, the others from 3; each picture is saved beside
        // the test program under its case's name.
        OpenPointProperty(A, c.p.kind == pkParametricCurve ? 2 : 3, true);
        TPntProperty* d = Dialog();
        ASSERT_NE(d, nullptr);
        SavePicture(*d, QStringLiteral("point_dialog_%1.png").arg(QString::fromLatin1(c.name)));
        d->BtnCancelClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
