// Renaming objects by moving them to a free slot: the records, the rows' order, every formula
// that named the old slot, figures and bindings, the refused cycle and undo.
#include "app/module_order.h"
#include "core/dialog_services.h"
#include "core/start_globals.h"
#include "data_panel_fixture.h"
#include "datapanel/main_console.h"
#include "datapanel/name_menu.h"
#include "datapanel/object_rows.h"
#include "datapanel/param_panel.h"
#include "document/project_writer.h"
#include "document/rename_objects.h"
#include "document/store_routines.h"
#include "engine/token_table.h"
#include "platform/settings_store.h"
#include "store_fixture.h"
#include "tests/support/scripted_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QToolButton>

#include <array>
#include <functional>
#include <memory>

namespace {

// Parameter slots 1 and 2 are renamed as a and b in the first case. P, Q and R are point slots 1
// to 3, and slot 8 serves as a second, untouched point.
constexpr int pa = 1, pb = 2;
constexpr int P = 1, Q = 2, R = 3, A = 8;

class RenameObjects : public StoreFixture {
protected:
    // UseSeparators rebuilt the token tables, so they are rebuilt again for '.' and ',' before the
    // next test.
    void TearDown() override {
        Dialogs() = DialogServices{};
        UseSeparators(u'.', u',');
        StoreFixture::TearDown();
    }
    static void UseSeparators(QChar decimal, QChar list) {
        DecimalSep = decimal;
        ListSep = list;
        // The token tables are rebuilt so that formulas are parsed with the separators just set.
        InitTokenTables();
    }
    static TTarvikfunction User(const char* text) { return Compiled(QString::fromUtf8(text), -3); }
};

TEST_F(RenameObjects, EachKindMovesAndEveryFormulaFollows) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        TRowKind kind;
        int from, to;
        std::function<void()> check;
    };
    // Each case fills a fresh document, moves one object from one slot to another, then checks the
    // moved record and every place that named it.
    const Case cases[] = {
        {"a to b",
         [] {
             Parameters[pa].value = 2.5L;
             Parameters[pa].Delta = 0.5L;
             PanelState.ParamRows.order[pa] = 1;
             PutYfx(1, "x+a");
             PutCfn(1, "y<a");
             UserFunctions[1] = User("x+a");
             // A point whose x is the parameter a; after the rename its stored text is "(b,1)".
             PutPnt(A, Pnt(A, pkPoint, "a", "1"));
             TPointFunction curve = Pnt(R, pkParametricCurve, "cos(a)", "sin(a)");
             curve.prmChar = QChar('a');
             curve.prmLowStr = Compiled(QStringLiteral("0"), -2);
             // The curve uses a in both its x and y formulas and in its upper bound, so all three
             // must follow the rename.
             curve.PrmHighStr = Compiled(QStringLiteral("a+6"), -2);
             PutPnt(R, curve);
         },
         TRowKind::Param, pa, pb,
         [] {
             EXPECT_EQ(Parameters[pb].value, 2.5L);
             EXPECT_EQ(Parameters[pb].Delta, 0.5L);
             EXPECT_EQ(Parameters[pa].value, 2.5L); // reset keeps the value
             // The emptied slot keeps its value but its Delta returns to 0.1.
             EXPECT_EQ(Parameters[pa].Delta, 0.1L);
             EXPECT_EQ(PanelState.ParamRows.order[pb], 1);
             EXPECT_EQ(PanelState.ParamRows.order[pa], 0);
             EXPECT_EQ(YfxFunctions[1].equation.TextType, "x+b");
             EXPECT_EQ(CfnFunctions[1].equationO.TextType, "y<b");
             EXPECT_EQ(UserFunctions[1].TextType, "x+b");
             EXPECT_EQ(PntFunctions[A].pV.TextType, "(b,1)");
             EXPECT_EQ(PntFunctions[R].px.TextType, "cos(b)");
             EXPECT_EQ(PntFunctions[R].PrmHighStr.TextType, "b+6");
             EXPECT_EQ(PntFunctions[R].prmChar, QChar('b'));
             // Non-empty ExecType shows that the rewritten formulas were compiled again, not only
             // edited as text.
             EXPECT_FALSE(YfxFunctions[1].equation.ExecType.empty());
             EXPECT_FALSE(CfnFunctions[1].equation.ExecType.empty());
         }},
        {"y1 to y3",
         [] {
             PutYfx(2, "x");
             // y2 is added before y1, so y1 has row order 2. After the move, y3 takes that order 2
             // and y1 drops to 0.
             PutYfx(1, "x+1");
             PutCfn(1, "y<y1");
             // The integral's function number must also follow from 1 to 3.
             Iinterval.DFuncno = 1;
         },
         TRowKind::Yfx, 1, 3,
         [] {
             EXPECT_EQ(YfxFunctions[3].equation.TextType, "x+1");
             EXPECT_TRUE(YfxFunctions[1].equation.TextType.isEmpty());
             EXPECT_EQ(PanelState.YfxRows.order[3], 2);
             EXPECT_EQ(PanelState.YfxRows.order[2], 1);
             EXPECT_EQ(PanelState.YfxRows.order[1], 0);
             EXPECT_EQ(CfnFunctions[1].equationO.TextType, "y<y3");
             EXPECT_FALSE(CfnFunctions[1].equation.ExecType.empty());
             EXPECT_EQ(Iinterval.DFuncno, 3);
         }},
        {"P to Q",
         [] {
             PutPnt(P, Pnt(P, pkPoint, "1", "2"));
             PutPnt(A, Pnt(A, pkPoint, "3", "4"));
             PutYfx(2, "x+P.x");
             // Relation 2 has P as its locus point; after the move its locus letter must be Q.
             PutCfn(2, "y=x", P);
             Tsegment s;
             s.SegType = 1;
             s.visible = true;
             s.vertex[1] = P;
             s.vertex[2] = A;
             SegmentItems.Data[1] = s;
             SegmentItems.lastno = 1;
         },
         TRowKind::Point, P, Q,
         [] {
             EXPECT_EQ(PntFunctions[Q].pV.TextType, "(1,2)");
             EXPECT_EQ(PntFunctions[Q].Caption, "Q");
             EXPECT_EQ(PntFunctions[P].kind, pkEmpty);
             // The emptied slot keeps its caption P, so only the moved record carries the new
             // name.
             EXPECT_EQ(PntFunctions[P].Caption, "P");
             EXPECT_EQ(PanelState.PointRows.order[P], 0);
             EXPECT_GT(PanelState.PointRows.order[Q], 0);
             EXPECT_EQ(SegmentItems.Data[1].vertex[1], Q);
             EXPECT_EQ(SegmentItems.Data[1].vertex[2], A);
             EXPECT_EQ(YfxFunctions[2].equation.TextType, "x+Q.x");
             EXPECT_EQ(CfnFunctions[2].LocusPointchar, QChar('Q'));
         }},
        {"f to g",
         [] {
             UserFunctions[1] = User("x^2");
             PanelState.UserRows.order[1] = 1;
             // Both the lower-case f(x) and the upper-case F(x) are rewritten, as g(x) and G(x).
             PutYfx(4, "f(x)+1");
             PutYfx(5, "F(x)");
         },
         TRowKind::Usr, 1, 2,
         [] {
             EXPECT_EQ(UserFunctions[2].TextType, "x^2");
             EXPECT_TRUE(UserFunctions[1].TextType.isEmpty());
             EXPECT_EQ(PanelState.UserRows.order[2], 1);
             EXPECT_EQ(YfxFunctions[4].equation.TextType, "g(x)+1");
             EXPECT_EQ(YfxFunctions[5].equation.TextType, "G(x)");
         }},
        {"C2 to C5",
         [] {
             PutCfn(2, "y<x");
             // Relation 3 names C2, so moving C2 to C5 must rewrite it as "C5 and y>0".
             PutCfn(3, "C2 and y>0");
         },
         TRowKind::Cfn, 2, 5,
         [] {
             EXPECT_EQ(CfnFunctions[5].equationO.TextType, "y<x");
             EXPECT_TRUE(CfnFunctions[2].equationO.TextType.isEmpty());
             EXPECT_EQ(PanelState.CfnRows.order[5], 1);
             EXPECT_EQ(CfnFunctions[3].equationO.TextType, "C5 and y>0");
             EXPECT_FALSE(CfnFunctions[3].equation.ExecType.empty());
         }},
    };
    // The value window is open, the integral window is not.
    int valueRefreshes = 0, integralRefreshes = 0;
    // The value window is reported open, so every rename must refresh it exactly once. The
    // integral refresh must never run because that window is reported closed.
    Dialogs().ValueWindowExists = [] { return true; };
    Dialogs().showYvalue = [&] { ++valueRefreshes; };
    Dialogs().showIvalue = [&] { ++integralRefreshes; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProjectDocument();
        c.setUp();
        ClearUndo();
        ProjectModified = false;
        // The counters are reset per case, so each case must show exactly one redraw and one value
        // refresh.
        redraws = valueRefreshes = 0;
        // Every message is answered with OK and recorded; a valid rename must not show any.
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(RenameObject(c.kind, c.from, c.to));
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        EXPECT_EQ(redraws, 1);
        EXPECT_EQ(valueRefreshes, 1);
        EXPECT_TRUE(ProjectModified);
        c.check();
    }
    EXPECT_EQ(integralRefreshes, 0);
}

TEST_F(RenameObjects, OnlyAFreeSlotOfTheSameKindTakesTheObject) {
    PutYfx(1, "x");
    PutYfx(2, "x+1");
    PanelState.ParamRows.order[pa] = 1;
    EXPECT_FALSE(RenameObject(TRowKind::Yfx, 1, 2)); // taken
    EXPECT_FALSE(RenameObject(TRowKind::Yfx, 3, 4)); // nothing to move
    // A target slot of 21 is refused as well.
    EXPECT_FALSE(RenameObject(TRowKind::Yfx, 1, 21));
    // The origin point cannot be moved.
    EXPECT_FALSE(RenameObject(TRowKind::Point, OriginPoint, P));
    EXPECT_FALSE(RenameObject(TRowKind::Param, pa, pa));
    // The segment kind is refused.
    EXPECT_FALSE(RenameObject(TRowKind::Seg, 1, 2));
    EXPECT_EQ(redraws, 0);
    EXPECT_FALSE(ProjectModified);
    EXPECT_EQ(SlotName(TRowKind::Param, ParamTheta), QString(QChar(0x03B8)));
    EXPECT_EQ(SlotName(TRowKind::Usr, 4), "f1");
}

// y2 := y1 + 1 moved into y3, which y1 uses: refused with the message, nothing changed.
TEST_F(RenameObjects, ACycleInTheNewSlotIsRefusedAndLeavesNoTrace) {
    // y1 uses y3 and y2 uses y1. Moving y2 into y3 would make y3 = y1 + 1 with y1 = y3 × 2, which
    // is a cycle.
    PutYfx(1, "y3*2");
    PutYfx(2, "y1+1");
    PutCfn(1, "y<y2");
    ClearUndo();
    // The full project text before the attempt is kept, so the check after it covers every section
    // and not only the touched rows.
    const QStringList before = [] {
        TstringData t;
        BuildProjectText(t);
        return QStringList(t);
    }();
    ScriptedMessages answers(mrOk);
    EXPECT_FALSE(RenameObject(TRowKind::Yfx, 2, 3));
    ASSERT_EQ(answers.shown.size(), 1);
    // Only the fixed start of the message is checked; the rest of the text is not compared.
    EXPECT_TRUE(answers.shown[0].startsWith(QStringLiteral("関数の循環参照があります")));
    TstringData after;
    BuildProjectText(after);
    EXPECT_EQ(QStringList(after), before);
    EXPECT_EQ(YfxFunctions[2].equation.TextType, "y1+1");
    EXPECT_EQ(CfnFunctions[1].equationO.TextType, "y<y2");
    // A refused rename pushes no undo step.
    EXPECT_TRUE(BackUpData.empty());
    EXPECT_FALSE(ProjectModified);
    EXPECT_EQ(redraws, 0);
}

TEST_F(RenameObjects, OneUndoTakesTheRenameBackAndASecondTheEditBefore) {
    PutYfx(1, "x+1");
    PutCfn(1, "y<y1");
    ClearUndo();
    // SetYfxData records its own undo step, which is why a second Undo empties y2.
    SetYfxData(2, Yfx("x^2"));
    ASSERT_TRUE(RenameObject(TRowKind::Yfx, 1, 3));
    Undo();
    EXPECT_EQ(YfxFunctions[1].equation.TextType, "x+1");
    EXPECT_TRUE(YfxFunctions[3].equation.TextType.isEmpty());
    EXPECT_EQ(CfnFunctions[1].equationO.TextType, "y<y1");
    EXPECT_EQ(YfxFunctions[2].equation.TextType, "x^2");
    Undo();
    EXPECT_TRUE(YfxFunctions[2].equation.TextType.isEmpty());
    EXPECT_EQ(YfxFunctions[1].equation.TextType, "x+1");
}

TEST_F(RenameObjects, APolarCurveIsWrittenWithTheListSeparator) {
    for (const QChar sep : {QChar(','), QChar(';')}) {
        SCOPED_TRACE(sep.toLatin1());
        ResetProjectDocument();
        // ';' as list separator comes with ',' as decimal, and ',' comes with '.'.
        UseSeparators(sep == u';' ? u',' : u'.', sep);
        TPointFunction polar = Pnt(P, pkPolarCurve, "r cos@", "r sin@", "2");
        polar.prmChar = QChar('@');
        PutPnt(P, polar);
        ASSERT_TRUE(RenameObject(TRowKind::Point, P, Q));
        // The pair is joined with the list separator in effect, for example "(r cos@; r sin@)"
        // when it is ';'.
        EXPECT_EQ(PntFunctions[Q].pV.TextType, QStringLiteral("(r cos@ ") + sep + " r sin@)");
        EXPECT_FALSE(PntFunctions[Q].pV.ExecType.empty());
    }
}

} // namespace

namespace {

// The name menus on the labels of a real data panel.
class NameMenus : public DataPanelFixture {
protected:
    // Column gives 0 or 1 for a listed item and a negative value for one that is not listed, so
    // only listed items are counted.
    static std::array<int, 2> ColumnSizes(const TNameMenu& menu, int count) {
        std::array<int, 2> n{};
        for (int tag = 1; tag <= count; ++tag)
            if (menu.Column(tag) >= 0) ++n[std::size_t(menu.Column(tag))];
        return n;
    }
};

// Only free slots are listed; more than five stand in two columns, the header over the first.
TEST_F(NameMenus, FreeSlotsInOneOrTwoColumns) {
    TNameMenu& points = *console->NameMenus.pmPntName;
    const struct {
        int used;
        std::array<int, 2> columns;
    } cases[] = {{15, {3, 3}}, {16, {5, 0}}, {14, {3, 4}}, {21, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        for (int i = 1; i < OriginPoint; ++i) PntFunctions[i].kind = i <= c.used ? pkPoint : pkEmpty;
        // The menu is prepared for slot 1, as if opened from that row.
        points.Prepare(1);
        EXPECT_EQ(ColumnSizes(points, OriginPoint - 1), c.columns);
        for (int i = 1; i < OriginPoint; ++i)
            EXPECT_EQ(points.Item(i)->isVisibleTo(&points), i > c.used) << i;
        EXPECT_FALSE(points.Header->isEnabled());
        EXPECT_EQ(points.Header->text(), QStringLiteral("変更"));
        // With 14 in use, the two-column menu is shown and saved as an image beside the test
        // program.
        if (c.used == 14) {
            points.show();
            EXPECT_TRUE(points.grab().save(QDir(QCoreApplication::applicationDirPath())
                                               .filePath(QStringLiteral("name_menu_points.png"))));
            points.hide();
        }
        if (c.columns[1] > 0) {
            // The first item of the second column, for example item 18 when 14 are used and 3
            // stand in the first, sits level with the header and to its right.
            EXPECT_GT(points.Item(c.used + c.columns[0] + 1)->x(), points.Header->x());
            EXPECT_EQ(points.Item(c.used + c.columns[0] + 1)->y(), points.Header->y());
        }
    }
    // Relations never break; the parameter menu names '@' θ.
    TNameMenu& relations = *console->NameMenus.pmcfnName;
    relations.Prepare(1);
    // Nine items stay in a single column even though there are more than five.
    EXPECT_EQ(ColumnSizes(relations, MaxCfn), (std::array{9, 0}));
    EXPECT_EQ(console->NameMenus.pmprmname->Item(ParamTheta)->text(), QString(QChar(0x03B8)));
    EXPECT_EQ(console->NameMenus.pmUsrName->Item(4)->text(), QStringLiteral("f1"));
}

// A right click on a label opens its kind's menu for that row; a click on an item renames,
// Esc closes without renaming.
TEST_F(NameMenus, AClickOnAnItemRenamesTheRowsObject) {
    TEquationFunction y = DefaultEquation;
    y.equation.TextType = QStringLiteral("x+1");
    ASSERT_TRUE(CompileFormulaText(y.equation, -1));
    y.visible = true;
    SetYfxData(1, y);
    TNameMenu& menu = *console->NameMenus.pmyfxname;
    QToolButton* label = ObjectRows->YfxList[1].Letter;
    ASSERT_EQ(label->contextMenuPolicy(), Qt::CustomContextMenu);

    // Emitting the signal stands for a right click on the y1 label.
    emit label->customContextMenuRequested(QPoint(2, 2));
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.Slot, 1);
    // The row's own slot is not offered as a target.
    EXPECT_FALSE(menu.Item(1)->isVisible());
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(YfxFunctions[1].equation.TextType, "x+1");

    emit label->customContextMenuRequested(QPoint(2, 2));
    // A click on item 3 moves y1 to y3. The menu closes, the y1 row disappears and the y3 row
    // appears.
    QTest::mouseClick(menu.Item(3), Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(YfxFunctions[1].equation.TextType.isEmpty());
    EXPECT_EQ(YfxFunctions[3].equation.TextType, "x+1");
    EXPECT_FALSE(ObjectRows->YfxList[1].Letter->isVisibleTo(console.get()));
    EXPECT_TRUE(ObjectRows->YfxList[3].Letter->isVisibleTo(console.get()));

    // The parameter rows carry their own menu.
    QToolButton* prm = console->Params->PrmList[pa]->Letter;
    ASSERT_EQ(prm->contextMenuPolicy(), Qt::CustomContextMenu);
    // The parameter menu opens from the a row and is hidden again so it does not stay open after
    // the test.
    emit prm->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(console->NameMenus.pmprmname->isVisible());
    console->NameMenus.pmprmname->hide();
}

} // namespace
