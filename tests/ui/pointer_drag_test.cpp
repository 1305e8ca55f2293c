// Picking and dragging on the graph with scripted pointer events: what a press picks, the live
// rewrite of the dragged object's formulas, one redraw per accepted position, the release (rows
// typeset, mouse-up scripts, modified project, one undo step), and the commit of each object kind.
#include "tests/ui/graph_pointer_fixture.h"

#include "engine/compiler.h"
#include "engine/eval_stop.h"
#include "tests/support/fake_clock.h"

#include <QKeyEvent>

#include <string>

namespace {

constexpr int P = 1, Q = 2, C = 3, R = 4, S = 5, T = 6, H = 7;

using PointerDrag = GraphPointerTest;

// The whole drag of a constant point: picked by hover, rewritten at each new position, one
// redraw per distinct accepted position, rows typeset and scripts run once at the release,
// the project modified, and one undo takes the drag back.
TEST_F(PointerDrag, DragOfAConstantPointRewritesItAndUndoesInOneStep) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Redraw();
    MouseUpScript();
    PushUndo(); // an edit before the drag
    Point(Q, pkPoint, QStringLiteral("-7"), QStringLiteral("-7"));
    Redraw();

    Move(Pixel(2, 3));
    EXPECT_EQ(form->Pick().Sno, P);
    EXPECT_EQ(form->Pick().Ymode, 1);
    EXPECT_EQ(form->Area().GPaint->cursor().shape(), CursorOf(crPickUp).shape());
    Press(Pixel(2, 3));
    const int before = Redraws();
    Move(Pixel(3, 3));
    Move(Pixel(3, 3)); // the same place again: nothing
    Move(Pixel(4, 1));
    EXPECT_EQ(Redraws() - before, 2);
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("4.00"));
    EXPECT_EQ(PntFunctions[P].Py.TextType, QStringLiteral("1.00"));
    EXPECT_EQ(PntFunctions[P].pV.TextType, QStringLiteral("(4.00,1.00)"));
    EXPECT_TRUE(typeset.empty());
    EXPECT_FALSE(live.empty()); // the row shows the live text
    EXPECT_FALSE(ProjectModified);
    Release(Pixel(4, 1));
    EXPECT_EQ(typeset, std::vector<int>{P});
    EXPECT_EQ(MouseUpRuns(), 1);
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(Redraws() - before, 2); // the release at the committed place writes nothing

    Undo();
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("2"));
    EXPECT_EQ(PntFunctions[P].Py.TextType, QStringLiteral("3"));
    EXPECT_EQ(PntFunctions[Q].kind, pkPoint); // the edit before the drag stays
}

// A drag of a connected figure moves all its vertices under one undo snapshot: one undo
// restores the vertices and keeps the edit before the drag, a second one takes that edit back.
TEST_F(PointerDrag, AFigureDragUndoesInOneStepAfterTheEditBeforeIt) {
    Point(S, pkPoint, QStringLiteral("1"), QStringLiteral("-6"));
    Point(T, pkPoint, QStringLiteral("5"), QStringLiteral("-6"));
    Figure({S, T});
    Redraw();
    PushUndo(); // an edit before the drag
    Point(Q, pkPoint, QStringLiteral("-7"), QStringLiteral("-7"));
    Redraw();

    Move(Pixel(3, -6));
    ASSERT_GE(form->Pick().segno, 1);
    Press(Pixel(3, -6));
    Move(Pixel(4, -5));
    Move(Pixel(5, -4));
    Release(Pixel(5, -4));
    EXPECT_EQ(PntFunctions[S].pV.TextType, QStringLiteral("(3.00,-4.00)"));
    EXPECT_EQ(PntFunctions[T].pV.TextType, QStringLiteral("(7.00,-4.00)"));

    Undo();
    EXPECT_EQ(PntFunctions[S].pV.TextType, QStringLiteral("(1,-6)"));
    EXPECT_EQ(PntFunctions[T].pV.TextType, QStringLiteral("(5,-6)"));
    EXPECT_EQ(PntFunctions[Q].kind, pkPoint);
    Undo();
    EXPECT_EQ(PntFunctions[Q].kind, pkEmpty);
}

// Mid-drag the row shows the plain text alone: nothing of the picture it showed before stays.
TEST_F(PointerDrag, TheRowDuringADragIsTheTextDrawnFresh) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Redraw();
    rowImage.Fill(clBlack); // the typeset picture before the drag
    Move(Pixel(2, 3));
    Press(Pixel(2, 3));
    Move(Pixel(4, 1));
    ASSERT_FALSE(live.empty());
    const QImage midDrag = rowImage.Image().copy();
    rowImage.Fill(clWhite);
    form->Pick().showequationOnDragPoint(P);
    EXPECT_EQ(midDrag, rowImage.Image());
    Release(Pixel(4, 1));
}

TEST_F(PointerDrag, APressAndReleaseWithoutMoveChangesNothing) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Redraw();
    Move(Pixel(2, 3));
    const int before = Redraws();
    Press(Pixel(2, 3));
    Release(Pixel(2, 3));
    EXPECT_EQ(Redraws(), before);
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("2"));
    EXPECT_FALSE(ProjectModified);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
}

// A press where the last drag was released, the pointer not moved since, drags the point again:
// the release forgot the pick, and the press picks what lies under it.
TEST_F(PointerDrag, APressWhereADragEndedDragsThePointAgain) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Redraw();
    Move(Pixel(2, 3));
    Press(Pixel(2, 3));
    Move(Pixel(4, 1));
    Release(Pixel(4, 1));
    ASSERT_EQ(PntFunctions[P].pV.TextType, QStringLiteral("(4.00,1.00)"));
    Redraw();

    Press(Pixel(4, 1));
    EXPECT_EQ(form->Pick().Sno, P);
    Move(Pixel(6, -2));
    Release(Pixel(6, -2));
    EXPECT_EQ(PntFunctions[P].pV.TextType, QStringLiteral("(6.00,-2.00)"));

    // Away from every point such a press picks nothing, and its drag moves nothing.
    Press(Pixel(-5, -5));
    EXPECT_EQ(form->Pick().Ymode, 0);
    Move(Pixel(-4, -4));
    Release(Pixel(-4, -4));
    EXPECT_EQ(PntFunctions[P].pV.TextType, QStringLiteral("(6.00,-2.00)"));
}

// Q's x follows from its y: it moves only vertically, and where the x is undefined it stays at
// its last accepted height with its texts as they were.
TEST_F(PointerDrag, APointWithAFormulaXMovesOnlyVertically) {
    Point(Q, pkPoint, QStringLiteral("sqrt(Q.y)"), QStringLiteral("4"));
    const QString x = PntFunctions[Q].px.TextType;
    Redraw();
    Move(Pixel(2, 4));
    ASSERT_EQ(form->Pick().Sno, Q);
    Press(Pixel(2, 4));
    Move(Pixel(5, 1));
    EXPECT_EQ(PntFunctions[Q].Py.TextType, QStringLiteral("1.00"));
    EXPECT_EQ(PntFunctions[Q].px.TextType, x);
    EXPECT_EQ(form->Pick().LastEffectiveX, Pixel(1, 1).x());
    const int before = Redraws();
    Move(Pixel(5, -2)); // sqrt of a negative: refused
    EXPECT_EQ(Redraws(), before);
    EXPECT_EQ(PntFunctions[Q].Py.TextType, QStringLiteral("1.00"));
    EXPECT_EQ(form->Pick().LastEffectiveY, Pixel(1, 1).y());
    Release(Pixel(5, -2));
    EXPECT_EQ(PntFunctions[Q].Py.TextType, QStringLiteral("1.00"));
    EXPECT_EQ(MainScale->Pntvalue[Q].Pyv, 1);
}

// The one-axis write uses the exponent-free number text: a tiny value read back as a formula
// must not hold an "E", which names the point E.
TEST_F(PointerDrag, TheOneAxisWriteHasNoExponent) {
    MainScale->SetArea(LImage, -1E-5L, -1E-5L, 1E-5L, 1E-5L, true);
    Point(Q, pkPoint, QStringLiteral("Q.y"), QStringLiteral("0"));
    Redraw();
    Move(Pixel(0, 0));
    ASSERT_EQ(form->Pick().Sno, Q);
    Press(Pixel(0, 0));
    Move(Pixel(0, 1.25E-6L));
    const QString y = PntFunctions[Q].Py.TextType;
    EXPECT_FALSE(y.contains(QChar('E'))) << y.toStdString();
    EXPECT_NEAR(y.toDouble(), 1.25E-6, 5E-8);
    Release(Pixel(0, 1.25E-6L));
    EXPECT_NEAR(double(MainScale->Pntvalue[Q].pxv), 1.25E-6, 5E-8);
}

// R is dragged by its parameter t: the parameter follows the pointer, the formulas stay.
TEST_F(PointerDrag, ACurvePointMovesItsParameter) {
    TPointFunction& r = PntFunctions[R];
    r = DefaultPoint;
    r.kind = pkParametricCurve;
    r.visible = true;
    r.canDrag = true;
    r.prmChar = QChar('t');
    r.prmD = 0.05L;
    r.pV.TextType = QStringLiteral("(t,t/2)");
    ASSERT_TRUE(CompileFormulaText(r.pV, R));
    SyncPointFunctionText(r, false);
    ASSERT_TRUE(CompileFormulaText(r.px, R));
    ASSERT_TRUE(CompileFormulaText(r.Py, R));
    r.prmLowStr.TextType = QStringLiteral("-8");
    r.PrmHighStr.TextType = QStringLiteral("8");
    ASSERT_TRUE(CompileFormulaText(r.prmLowStr, -2));
    ASSERT_TRUE(CompileFormulaText(r.PrmHighStr, -2));
    const int t = ParamIndexOfLetter(QStringLiteral("t"));
    Parameters[t].value = 0;
    Redraw();
    Move(Pixel(0, 0));
    ASSERT_EQ(form->Pick().Sno, R);
    Press(Pixel(0, 0));
    Move(Pixel(4, 2));
    Release(Pixel(4, 2));
    EXPECT_GE(Calls("TrySetParam"), 1);
    EXPECT_NEAR(double(Parameters[t].value), 4, 0.1);
    EXPECT_EQ(PntFunctions[R].pV.TextType, QStringLiteral("(t,t/2)"));
}

// An interval end within Scaled(5) pixels wins over a point there; the release sets the limit.
TEST_F(PointerDrag, TheIntervalEndWinsOverAPoint) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Redraw();
    Iinterval.Svalue = RealValue(2);
    std::optional<Extended> limit;
    form->Links().DialogWindows.IntervalStartDraggable = [] { return true; };
    form->Links().DialogWindows.SetIntervalS = [&](Extended v) { limit = v; };
    Move(Pixel(2, 3));
    EXPECT_EQ(form->Pick().Ymode, 3);
    EXPECT_EQ(form->Area().GPaint->cursor().shape(), Qt::SizeHorCursor);
    Press(Pixel(2, 3));
    Move(Pixel(5, 3));
    Release(Pixel(5, 3));
    ASSERT_TRUE(limit.has_value());
    EXPECT_NEAR(double(*limit), 5, 1E-9);
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("2"));
    Iinterval.Svalue = EmptyValue(1);
}

// A right press during a drag ends it at the last accepted position; its release does nothing.
TEST_F(PointerDrag, ARightPressEndsTheDrag) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Redraw();
    MouseUpScript();
    Move(Pixel(2, 3));
    Press(Pixel(2, 3));
    Move(Pixel(3, 3));
    Press(Pixel(6, 6), Qt::RightButton);
    EXPECT_FALSE(GraphAreaForm().NowMouseDown);
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(typeset, std::vector<int>{P});
    Release(Pixel(6, 6), Qt::RightButton);
    Release(Pixel(6, 6));
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("3.00"));
    EXPECT_EQ(MouseUpRuns(), 0);
}

// Snapped onto a line with Alt, the point gets two more decimals; the release, at the position
// last committed, keeps that text rather than writing the pixel's value.
TEST_F(PointerDrag, ASnappedReleaseKeepsTheSnappedValue) {
    TEquationFunction& line = CfnFunctions[1];
    line = DefaultEquation;
    line.visible = true;
    line.LocusPointchar = QChar('X');
    std::u16string text = u"y=x/3", tokens;
    NormalizeFormulaText(text, tokens);
    line.equationO.TextType = QString::fromStdU16String(text);
    line.equationO.DispType = tokens;
    ASSERT_TRUE(CompileEquation(line));
    Point(P, pkPoint, QStringLiteral("5"), QStringLiteral("-3"));
    Redraw();
    Move(Pixel(5, -3));
    Press(Pixel(5, -3));
    Move(Pixel(3.2L, 1.3L), Qt::AltModifier);
    const QString x = PntFunctions[P].px.TextType;
    EXPECT_EQ(x.size() - x.indexOf(QChar('.')) - 1, 4) << x.toStdString();
    const Extended wx = x.toDouble(), wy = PntFunctions[P].Py.TextType.toDouble();
    EXPECT_NEAR(double(wy), double(wx / 3), 1E-3);
    Release(Pixel(3.2L, 1.3L), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(PntFunctions[P].px.TextType, x);
}

// A tap of Esc or F1 while the revision of a drag evaluates the curve that keeps or snaps the
// point: the revision found no place, and the point stays where it was last accepted rather
// than going to the raw pointer. Esc, as a focus loss, ends the drag there, also when it comes in
// while the revision computes. The same move without a tap puts the point onto the curve.
TEST_F(PointerDrag, ATapDuringTheRevisionKeepsTheLastAcceptedPosition) {
    enum Kind { Bound, Snapped, OneAxis };
    const struct {
        const char* name;
        Kind kind; // P kept on C1, snapped onto y1 with Alt, or its x a formula of its y
        Qt::KeyboardModifiers keys;
        Extended fromX, fromY, toX, toY;
    } cases[] = {
        {"kept on a relation", Bound, {}, 0, 2, 2.5L, 0},
        {"snapped with Alt", Snapped, Qt::AltModifier, -6, 5, 4, 2.6L},
        // A stopped Sum inside max(..., 1) would give 1.
        {"one axis", OneAxis, {}, 2, 2, 5, 3},
    };
    for (const auto& c : cases) {
        for (const char* stop : {"Esc", "F1", "a focus loss"}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << stop);
            const bool f1 = stop == std::string("F1");
            const bool focusLoss = stop == std::string("a focus loss");
            Point(P, pkPoint,
                  c.kind == OneAxis ? QStringLiteral("max(P.y+Sum(k,1,300,0),1)")
                                    : QString::number(double(c.fromX)),
                  QString::number(double(c.fromY)));
            CfnFunctions[1] = DefaultEquation;
            YfxFunctions[1] = DefaultEquation;
            if (c.kind == Bound) {
                ASSERT_TRUE(KeepOnASlowCircle(QChar('P')));
            } else if (c.kind == Snapped) {
                TEquationFunction& f = YfxFunctions[1];
                f.visible = true;
                f.equation.TextType = QStringLiteral("x/2+Sum(k,1,300,0)");
                ASSERT_TRUE(CompileFormulaText(f.equation, KindExplicit));
            }
            Redraw();
            QWidget other;
            if (focusLoss) {
                other.show();
                form->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            }
            const QPoint from = Pixel(c.fromX, c.fromY), to = Pixel(c.toX, c.toY);
            Move(from);
            ASSERT_EQ(form->Pick().Sno, P);
            Press(from);
            // As the last redraw wrote it: a point kept on a relation is written where it is kept.
            const QString x = PntFunctions[P].px.TextType;
            const QString y = PntFunctions[P].Py.TextType;
            const int before = Redraws();
            {
                FakeClock clock;
                bool tapped = false;
                // Press and release come in together, inside the revision's evaluations.
                clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
                    if (tapped || eval_stop::Depth == 0) return;
                    tapped = true;
                    QObject* window = form.get();
                    if (focusLoss) {
                        other.activateWindow();
                        return;
                    }
                    const Qt::Key key = f1 ? Qt::Key_F1 : Qt::Key_Escape;
                    for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                        QCoreApplication::postEvent(window, new QKeyEvent(t, key, {}));
                });
                Move(to, c.keys);
                clock.AdvanceOnEachLook(0);
                ASSERT_TRUE(tapped);
            }
            EXPECT_EQ(PntFunctions[P].px.TextType, x);
            EXPECT_EQ(PntFunctions[P].Py.TextType, y);
            EXPECT_EQ(Redraws(), before);
            const auto onTheCurve = [&] {
                const Extended wx = PntFunctions[P].px.TextType.toDouble();
                const Extended wy = PntFunctions[P].Py.TextType.toDouble();
                if (c.kind == Bound) {
                    EXPECT_NEAR(double(wx), 2, 0.05);
                    EXPECT_NEAR(double(wy), 0, 0.05);
                } else if (c.kind == OneAxis) {
                    EXPECT_NEAR(double(wy), 3, 0.05);
                    EXPECT_NEAR(double(MainScale->Pntvalue[P].pxv), 3, 0.05);
                } else {
                    EXPECT_NEAR(double(wy), double(wx / 2), 0.05);
                }
            };
            // After F1 the release's move revises again.
            QCoreApplication::processEvents();
            Release(to, Qt::LeftButton, c.keys);
            ForgetEvalStops();
            if (!f1) {
                EXPECT_EQ(PntFunctions[P].px.TextType, x);
                EXPECT_EQ(PntFunctions[P].Py.TextType, y);
                // Without a tap.
                Move(from);
                Press(from);
                Move(to, c.keys);
                Release(to, Qt::LeftButton, c.keys);
            }
            onTheCurve();
        }
    }
}

// Two moves and a release wait behind a revision when Esc is tapped: the revision stops, the
// waiting moves start no revision of their own, and the point stays where it was last accepted.
TEST_F(PointerDrag, ATapBehindWaitingPointerInputEndsTheRevisionAndTheMoves) {
    Point(P, pkPoint, QStringLiteral("0"), QStringLiteral("2"));
    CfnFunctions[1] = DefaultEquation;
    ASSERT_TRUE(KeepOnASlowCircle(QChar('P')));
    Redraw();
    const QPoint from = Pixel(0, 2);
    Move(from);
    ASSERT_EQ(form->Pick().Sno, P);
    Press(from);
    const QString x = PntFunctions[P].px.TextType;
    const QString y = PntFunctions[P].Py.TextType;
    const int before = Redraws();
    QWidget* area = form->Area().GPaint;
    const QPoint waiting[] = {Pixel(1.5L, 1), Pixel(2.5L, 0)};
    {
        FakeClock clock;
        bool queued = false;
        clock.AdvanceOnEachLook(1, [&](std::uint64_t) {
            if (queued || eval_stop::Depth == 0) return;
            queued = true;
            for (const QPoint p : waiting)
                QCoreApplication::postEvent(
                    area, new QMouseEvent(QEvent::MouseMove, p, area->mapToGlobal(p),
                                          Qt::NoButton, Qt::LeftButton, {}));
            const QPoint end = waiting[1];
            QCoreApplication::postEvent(
                area, new QMouseEvent(QEvent::MouseButtonRelease, end, area->mapToGlobal(end),
                                      Qt::LeftButton, Qt::NoButton, {}));
            for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(form.get(), new QKeyEvent(t, Qt::Key_Escape, {}));
        });
        Move(Pixel(1, 1.5L));
        clock.AdvanceOnEachLook(0);
        ASSERT_TRUE(queued);
    }
    held = {};
    // What waited reaches the window now.
    QCoreApplication::processEvents();
    ForgetEvalStops();
    EXPECT_EQ(PntFunctions[P].px.TextType, x);
    EXPECT_EQ(PntFunctions[P].Py.TextType, y);
    EXPECT_EQ(Redraws(), before);
    EXPECT_EQ(form->Pick().Sno, 0); // the drag is over
}

// DragCommit per object kind.
TEST_F(PointerDrag, TheCommitWritesOnlyWhatIsDragged) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("P.x+1"));
    Point(C, pkCircle, QStringLiteral("-5"), QStringLiteral("-5"), QStringLiteral("2"));
    PntFunctions[C].canDrag = false;
    Point(S, pkPoint, QStringLiteral("1"), QStringLiteral("-6"));
    Point(T, pkPoint, QStringLiteral("3"), QStringLiteral("-6"));
    Point(H, pkHorizontalLines, QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("1"));
    PntFunctions[H].canDrag = false;
    const int seg = Figure({S, T, S});
    Redraw();
    GraphAreaForm().NowMouseDown = true;

    // A point whose y is a formula: only px and pV are written.
    form->Pick().Ymode = 1;
    form->Pick().Sno = P;
    form->Pick().SCclNo = 0;
    form->Pick().segno = 0;
    form->Pick().RevicePosX = RealValue(4);
    form->Pick().REviceposY = RealValue(9);
    form->Pick().DragCommit(0, 0);
    EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("4.00"));
    EXPECT_EQ(PntFunctions[P].Py.TextType, QStringLiteral("P.x+1"));
    EXPECT_EQ(PntFunctions[P].pV.TextType, QStringLiteral("(4.00,P.x+1)"));

    // A radius: only Pr.
    form->Pick().Sno = 0;
    form->Pick().SCclNo = C;
    form->Pick().LastEffectiveX = Pixel(-2, -5).x();
    form->Pick().LastEffectiveY = Pixel(-2, -5).y();
    form->Pick().DragCommit(0, 0);
    EXPECT_EQ(PntFunctions[C].Pr.TextType, QStringLiteral(" 3.00"));
    EXPECT_EQ(PntFunctions[C].pV.TextType, QStringLiteral("(-5,-5)"));

    // The offset of the second horizontal line, measured from the first.
    form->Pick().SCclNo = H;
    form->Pick().LastEffectiveX = 0;
    form->Pick().LastEffectiveY = Pixel(0, 5).y();
    form->Pick().DragCommit(0, 0);
    EXPECT_EQ(PntFunctions[H].Pr.TextType, QStringLiteral("-2.00"));

    // A figure moves by the pointer's offset; S, listed twice, moves once.
    form->Pick().SCclNo = 0;
    form->Pick().segno = seg;
    form->Pick().segx = 100;
    form->Pick().segy = 100;
    form->Pick().DragCommit(120, 80); // one unit right and up
    EXPECT_EQ(PntFunctions[S].pV.TextType, QStringLiteral("(2.00,-5.00)"));
    EXPECT_EQ(PntFunctions[T].pV.TextType, QStringLiteral("(4.00,-5.00)"));
    EXPECT_EQ(form->Pick().segx, 120);
    GraphAreaForm().NowMouseDown = false;
}

// A figure without vertices is not redrawn.
TEST_F(PointerDrag, AnEmptyFigureCommitsNothing) {
    const int seg = Figure({});
    const int before = Redraws();
    form->Pick().Ymode = 1;
    form->Pick().Sno = form->Pick().SCclNo = 0;
    form->Pick().segno = seg;
    form->Pick().DragCommit(10, 10);
    EXPECT_EQ(Redraws(), before);
}

} // namespace

namespace {

using PointerGestureEnd = GraphPointerTest;

// Esc and a focus loss end a drag under way as a second button does, with the highlight gone;
// a switch to the zoom tool, which shows the screen as it is, takes the placing marker away.
TEST_F(PointerGestureEnd, EscFocusLossAndModeChangeLeaveNoMark) {
    Point(P, pkPoint, QStringLiteral("2"), QStringLiteral("3"));
    Redraw();
    auto screenShowsLayer = [this] { return form->Area().GPaint->ScreenImage() == LImage[0].Image(); };
    ASSERT_TRUE(screenShowsLayer());
    ASSERT_FALSE(form->isActiveWindow());
    const std::function<void()> ends[] = {
        [this] { QTest::keyClick(form.get(), Qt::Key_Escape); },
        [this] {
            QEvent e(QEvent::ActivationChange);
            QApplication::sendEvent(form.get(), &e);
        },
    };
    for (const auto& end : ends) {
        ProjectModified = false;
        Move(Pixel(2, 3));
        Press(Pixel(2, 3));
        Move(Pixel(3, 3));
        end();
        EXPECT_FALSE(GraphAreaForm().NowMouseDown);
        EXPECT_TRUE(ProjectModified);
        EXPECT_EQ(PntFunctions[P].px.TextType, QStringLiteral("3.00"));
        EXPECT_TRUE(screenShowsLayer());
        Release(Pixel(3, 3));
        Move(Pixel(2, 3)); // the point is back under the pointer for the next round
        PntFunctions[P].px.TextType = QStringLiteral("2");
        CompileFormulaText(PntFunctions[P].px, P);
        SyncPointFunctionText(PntFunctions[P], true);
        Redraw();
    }

    // A press that picks and is released without a move takes its highlight away.
    Move(Pixel(2, 3));
    Press(Pixel(2, 3));
    EXPECT_FALSE(screenShowsLayer());
    Release(Pixel(2, 3));
    EXPECT_TRUE(screenShowsLayer());

    form->SetMode(TGraphMode::Plot);
    Move(Pixel(-4, -4));
    EXPECT_FALSE(screenShowsLayer());
    form->SetMode(TGraphMode::Zoom);
    EXPECT_TRUE(screenShowsLayer());
}

} // namespace
