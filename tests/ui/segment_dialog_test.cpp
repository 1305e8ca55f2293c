// The connected-figure dialog over the store fixture's document and the real figure list: the
// refusals of its confirmation, the live store and what cancelling puts back, switching to
// another figure, the point menu of the vertex box, the label templates and its picture.
// The graph window's mode and pick are recording fakes.
#include "core/dialog_services.h"
#include "core/graph_window_services.h"
#include "core/palette.h"
#include "core/template_records.h"
#include "core/undo_stores.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/point_dialog.h"
#include "dialogs/segment_dialog.h"
#include "dialogs/segment_dialog_links.h"
#include "dialogs/set_color_form.h"
#include "links/dialog_link.h"
#include "links/graph_window_calls.h"
#include "links/row_editors.h"
#include "store_fixture.h"
#include "tests/support/scripted_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int A = 8, B = 9, C = 10, D = 11;

class SegDialog : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        SetStandardPalette();
        picker = std::make_unique<TFmSetColor>();
        savedStyle = DefaultSegmentStyle;
        savedRepaint = GraphAreaForm().Repaint;
        GraphAreaForm().Repaint = [this] { ++repaints; };
        PutPnt(A, Pnt(A, pkPoint, "1", "1"));
        PutPnt(B, Pnt(B, pkPoint, "3", "1"));
        PutPnt(C, Pnt(C, pkPoint, "2", "3"));
        PutPnt(D, Pnt(D, pkPoint, "-2", "2"));
        SegDialogServices& calls = SegDialogCalls();
        calls.GraphMode = [this] { return mode; };
        calls.SetMode = [this](TGraphMode m) {
            mode = m;
            modes.push_back(m);
            // The graph window cancels the dialog when it leaves the picking modes.
            if (!IsFigureMode(m))
                if (TSegProperty* d = OpenSegmentDialog()) d->btnCancelClick();
        };
        calls.SetVertexPick = [this](int sno, int ymode) { picks.emplace_back(sno, ymode); };
        calls.LockTools = [this] { ++locks; };
        calls.ShowSegRows = [this] { ++rowRefreshes; };
        calls.ForgetMarker = [] {};
    }

    void TearDown() override {
        std::vector<QPointer<QWidget>> dialogs;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TSegProperty*>(w)) dialogs.emplace_back(w);
        for (const QPointer<QWidget>& w : dialogs) delete w.data();
        SegProperty = nullptr;
        Dialogs().SegPropertyOpen = false;
        picker.reset();
        ResetSegDialogCalls();
        RowEditors().OpenSegmentProperty = [](int) {};
        GraphAreaForm().Repaint = savedRepaint;
        DefaultSegmentStyle = savedStyle;
        StoreFixture::TearDown();
    }

    static Tsegment Figure(std::uint8_t type, std::initializer_list<int> vertices) {
        Tsegment s;
        s.SegType = type;
        int k = 1;
        for (int v : vertices) s.vertex[k++] = static_cast<std::uint8_t>(v);
        s.Lwidth = 3;
        s.Lstyle = 1;
        s.Colorno = 0x0000FF;
        s.DcolorNo = 0xFFFFFF;
        s.PtnNo = 1;
        s.canDrag = true;
        s.visible = true;
        return s;
    }
    static void Put(std::initializer_list<Tsegment> figures) {
        SegmentItems = TSegmentData{};
        for (const Tsegment& s : figures) SegmentItems.Data[++SegmentItems.lastno] = s;
    }
    // A new figure as the data panel's figure button adds it.
    static int AddNew() {
        Segments.AddItem();
        return SegmentItems.lastno;
    }
    TSegProperty* Open(int n) {
        mode = TGraphMode::PickFigure;
        OpenSegmentProperty(n, true);
        TSegProperty* d = OpenSegmentDialog();
        EXPECT_NE(d, nullptr);
        return d;
    }
    static void TypeInto(TSegProperty& d, const char* text) {
        d.Edit2->setFocus();
        d.Edit2->end(false);
        QTest::keyClicks(d.Edit2, QString::fromUtf8(text));
    }
    static QString Saved(const char* name) {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
    }

    std::unique_ptr<TFmSetColor> picker;
    TSegmentStyle savedStyle;
    std::function<void()> savedRepaint;
    TGraphMode mode = TGraphMode::Normal;
    std::vector<TGraphMode> modes;
    std::vector<std::pair<int, int>> picks;
    int locks = 0;
    int rowRefreshes = 0;
    int repaints = 0;
};

// Each refusal names its fault, leaves the dialog open and the figure list as it was.
TEST_F(SegDialog, RefusalsKeepTheDialogOpenAndTheFiguresUnchanged) {
    struct Case {
        const char* name;
        Tsegment figure; // figure 1 before opening; type 0 for a new one
        const char* typed;
        QString message;
    };
    const Case cases[] = {
        {"one letter", Tsegment{}, "A", TooFewVerticesText},
        {"x axis twice", Tsegment{}, "xX", BadVertexText},
        {"y axis twice", Tsegment{}, "Yy", BadVertexText},
        {"polygon with an axis", Figure(7, {A, B, XAxisVertex}), "", LineVertexText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentItems = TSegmentData{};
        const int n = c.figure.SegType == 0 ? AddNew() : (Put({c.figure}), 1);
        TSegProperty* d = Open(n);
        ASSERT_NE(d, nullptr);
        TypeInto(*d, c.typed);
        const TSegmentData before = SegmentItems;
        ScriptedMessages answers;
        d->BtnOK->click();
        EXPECT_EQ(answers.shown, QStringList{c.message});
        EXPECT_EQ(OpenSegmentDialog(), d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(SegmentItems.lastno, before.lastno);
        for (int i = 1; i <= before.lastno; ++i) EXPECT_TRUE(SegmentItems.Data[i] == before.Data[i]);
        d->btncancel->click();
        EXPECT_EQ(OpenSegmentDialog(), nullptr);
    }
}

// A new figure: Cancel removes it and leaves the graph in mode 0; two clicked vertices and OK
// keep the segment AB and mark the project modified.
TEST_F(SegDialog, NewFigureIsRemovedByCancelAndKeptByOk) {
    Put({Figure(1, {C, D})});
    TSegProperty* d = Open(AddNew());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Dialogs().SegPropertyOpen);
    EXPECT_GE(locks, 1);
    d->btncancel->click();
    EXPECT_EQ(SegmentItems.lastno, 1);
    EXPECT_EQ(mode, TGraphMode::Normal);
    EXPECT_FALSE(Dialogs().SegPropertyOpen);
    EXPECT_FALSE(ProjectModified);

    DialogLink link;
    GraphWindowCalls graph;
    LinkSegmentDialog(&graph, &link);
    d = Open(AddNew());
    ASSERT_NE(d, nullptr);
    link.SegInsertVertex(QStringLiteral("A"));
    link.SegInsertVertex(QStringLiteral("B"));
    EXPECT_EQ(link.SegVertexText(), QStringLiteral("AB"));
    EXPECT_TRUE(ProjectModified);
    d->BtnOK->click();
    EXPECT_EQ(OpenSegmentDialog(), nullptr);
    ASSERT_EQ(SegmentItems.lastno, 2);
    EXPECT_EQ(SegmentItems.Data[2].SegType, 1);
    EXPECT_EQ(SegmentItems.Data[2].vertex[1], A);
    EXPECT_EQ(SegmentItems.Data[2].vertex[2], B);
    EXPECT_EQ(SegmentItems.Data[2].vertex[3], 0);
    EXPECT_EQ(mode, TGraphMode::Normal);

    // The graph window's cancel entry closes the dialog the same way.
    d = Open(AddNew());
    graph.CancelSegmentDialog();
    EXPECT_EQ(OpenSegmentDialog(), nullptr);
    EXPECT_EQ(SegmentItems.lastno, 2);
    // The data panel's rows open the dialog through their entry.
    RowEditors().OpenSegmentProperty(1);
    ASSERT_NE(OpenSegmentDialog(), nullptr);
    EXPECT_EQ(OpenSegmentDialog()->SendItemNo, 1);
}

// Every change is stored at once; Cancel puts the figure back exactly as it was loaded.
TEST_F(SegDialog, CancelAfterLiveStoresRestoresTheFigure) {
    Tsegment original = Figure(1, {A, B});
    original.Caption = QStringLiteral("s");
    original.LabelPos = 2;
    Put({original, Figure(1, {C, D})});
    TSegProperty* d = Open(1);
    ASSERT_NE(d, nullptr);
    const int undoBefore = BackUpData.lastpt;
    TypeInto(*d, "C");
    EXPECT_EQ(SegmentItems.Data[1].SegType, 6);
    EXPECT_EQ(SegmentItems.Data[1].vertex[3], C);
    d->RB[7]->click();
    EXPECT_EQ(SegmentItems.Data[1].SegType, 7);
    d->CBAI->click();
    EXPECT_TRUE(SegmentItems.Data[1].AImage);
    d->edit1->setEditText(QStringLiteral("triangle"));
    EXPECT_EQ(SegmentItems.Data[1].Caption, QStringLiteral("triangle"));
    d->SBLB[9]->click();
    EXPECT_EQ(SegmentItems.Data[1].LabelPos, 9);
    EXPECT_GT(BackUpData.lastpt, undoBefore);
    EXPECT_TRUE(ProjectModified);
    d->btncancel->click();
    EXPECT_TRUE(SegmentItems.Data[1] == original);
    EXPECT_EQ(SegmentItems.lastno, 2);
}

// One keystroke in the vertex box is one store: one redraw and one undo snapshot.
TEST_F(SegDialog, OneKeystrokeIsOneRedrawAndOneUndoStep) {
    Put({Figure(1, {A, B})});
    TSegProperty* d = Open(1);
    ASSERT_NE(d, nullptr);
    d->Edit2->setFocus();
    d->Edit2->end(false);
    const int undo = BackUpData.lastpt;
    repaints = 0;
    QTest::keyClick(d->Edit2, Qt::Key_C);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(BackUpData.lastpt, undo + 1);
    // A key that changes nothing stores nothing.
    QTest::keyClick(d->Edit2, Qt::Key_E);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(BackUpData.lastpt, undo + 1);
    // The graph window's pick: the slots of the last two letters, then cleared.
    ASSERT_GE(picks.size(), 2u);
    EXPECT_EQ(picks.back(), std::make_pair(0, 0));
    EXPECT_EQ(d->Eno, C);
    EXPECT_TRUE(d->CanChange);
}

// Switching to another figure puts the edited one back and drops empty figures; the figure
// asked for is loaded under its new number.
TEST_F(SegDialog, SwitchingFollowsTheRenumbering) {
    Tsegment empty = Figure(1, {});
    Put({empty, Figure(1, {A, B}), Figure(1, {C, D})});
    TSegProperty* d = Open(2);
    ASSERT_NE(d, nullptr);
    TypeInto(*d, "C");
    EXPECT_EQ(SegmentItems.Data[2].vertex[3], C);
    OpenSegmentProperty(3, true);
    ASSERT_EQ(SegmentItems.lastno, 2);
    EXPECT_TRUE(SegmentItems.Data[1] == Figure(1, {A, B}));
    EXPECT_EQ(OpenSegmentDialog(), d);
    EXPECT_EQ(d->SendItemNo, 2);
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("CD"));
    // An empty figure is nothing to switch to.
    Put({Figure(1, {A, B}), empty});
    d->LoadSegmentItem(1, true);
    OpenSegmentProperty(2, true);
    EXPECT_EQ(d->SendItemNo, 1);
    EXPECT_EQ(SegmentItems.lastno, 2);
}

TEST_F(SegDialog, PointMenuOffersWhatTheBoxCanTake) {
    struct Case {
        const char* name;
        const char* text;
        bool xAxis;
        const char* shown;
    };
    const Case cases[] = {
        {"empty box", "", true, "A1 B1 C1 D1 N3 O1 X1 Y1"},
        {"letters typed", "Ca", true, "B1 D1 N3 O1"},
        {"hidden x axis", "", false, "A1 B1 C1 D1 N3 O1 Y1"},
        {"an axis typed", "x", true, "A1 B1 C1 D1 N3 O1 Y1"},
        {"every point typed", "ABCDO", true, ""},
    };
    Put({Figure(1, {A, B})});
    TSegProperty* d = Open(1);
    ASSERT_NE(d, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainScale->x.AxesVisible = c.xAxis;
        {
            const QSignalBlocker block(d->Edit2);
            d->Edit2->setText(QString::fromUtf8(c.text));
        }
        d->BuildPointMenu();
        QStringList shown;
        for (QAction* a : d->PopupMenuPoint->actions())
            if (a->isVisible()) shown << a->objectName();
        EXPECT_EQ(shown.join(u' '), QString::fromUtf8(c.shown));
    }
    MainScale->x.AxesVisible = true;
    // A chosen item goes in at the caret.
    d->Edit2->setText(QStringLiteral("AC"));
    d->Edit2->setCursorPosition(1);
    d->PopupMenuPoint->findChild<QAction*>(QStringLiteral("B1"))->trigger();
    EXPECT_EQ(d->Edit2->text(), QStringLiteral("ABC"));
    EXPECT_EQ(SegmentItems.Data[1].vertex[2], B);
}

// The label list follows the letters; a chosen item without a position presses position 5.
TEST_F(SegDialog, TemplateChoicePressesTheMiddlePosition) {
    Tsegment f = Figure(3, {A, B});
    f.LabelPos = 0;
    Put({f});
    TSegProperty* d = Open(1);
    ASSERT_NE(d, nullptr);
    d->edit1->BeforePopup();
    ASSERT_EQ(d->edit1->count(), 2);
    EXPECT_EQ(d->edit1->itemText(1), QStringLiteral("!{AB|3}//変位"));
    d->edit1->setCurrentIndex(1);
    emit d->edit1->activated(1);
    EXPECT_EQ(SegmentItems.Data[1].LabelPos, 5);
    EXPECT_TRUE(d->SBLB[5]->isChecked());
    EXPECT_EQ(SegmentItems.Data[1].Caption, QStringLiteral("!{AB|3}//変位"));
}

// A polygon with its fill, in the dialog's picture; styles a file left out of range show
// without harm.
TEST_F(SegDialog, PictureOfAPolygon) {
    Tsegment f = Figure(7, {A, B, C});
    f.DcolorNo = 0x00FFFF;
    f.PtnNo = 2;
    f.Caption = QStringLiteral("!{areaS(A,B,C)|3}//符号付き面積");
    f.LabelPos = 5;
    Tsegment odd = Figure(1, {A, D});
    odd.Lwidth = 200;
    odd.Lstyle = 99;
    odd.PtnNo = 250;
    Put({f, odd});
    TSegProperty* d = Open(2);
    ASSERT_NE(d, nullptr);
    OpenSegmentProperty(1, true);
    ASSERT_EQ(d->SendItemNo, 1);
    EXPECT_TRUE(d->RB[7]->isChecked());
    EXPECT_TRUE(d->SBDcolor->isEnabled());
    EXPECT_FALSE(d->SBptn->isHidden());
    d->adjustSize();
    const QImage picture = d->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(Saved("segment_dialog_polygon.png")));
    // Nothing was stored by opening.
    EXPECT_TRUE(SegmentItems.Data[1] == f);
    EXPECT_TRUE(SegmentItems.Data[2] == odd);
}

// The delete button empties the figure; OK then deletes it.
TEST_F(SegDialog, DeleteThenOkRemovesTheFigure) {
    Put({Figure(1, {A, B}), Figure(1, {C, D})});
    TSegProperty* d = Open(1);
    ASSERT_NE(d, nullptr);
    d->btnDelete->click();
    EXPECT_TRUE(d->RB[0]->isChecked());
    EXPECT_TRUE(d->Edit2->text().isEmpty());
    EXPECT_EQ(SegmentItems.lastno, 2);
    d->BtnOK->click();
    EXPECT_EQ(SegmentItems.lastno, 1);
    EXPECT_TRUE(SegmentItems.Data[1] == Figure(1, {C, D}));
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(OpenSegmentDialog(), nullptr);
}

} // namespace
