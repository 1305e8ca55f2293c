// The user's actions that compute a formula, each with a formula that would take minutes: a tap
// of Esc stops the computation, and so does a close of the graph window, whose question comes once
// the work is over; either way the lesson, its modified flag, its undo history and what the
// action's window shows stay as they were. Two stops have tests of their own, as they do not fit
// this frame: the opening's drawing replaces the lesson and is started with the program's windows
// (LongFormulaStop.ATapOrACloseDuringTheOpeningEndsTheComputation, the desktop opening tests), and
// the reading of a picture computes no formula
// (BackgroundPicture.EscOrACloseStopsTheReadingOfAPicture,
// ProjectLifecycle.AStoppedPictureReadingAtAnOpeningShowsNoBackground).
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "datapanel/param_panel.h"
#include "datapanel/prm_list.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/integral_window.h"
#include "dialogs/value_window.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/eval_stop.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/tool_palette.h"
#include "links/row_editors.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"
#include "platform/input_state.h"
#include "platform/modal_dialogs.h"
#include "script/macro_compile.h"
#include "script/table_model.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"
#include "tests/support/stored_state.h"
#include "tests/support/tap_during_evaluation.h"
#include "tests/ui/drag_document.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <tuple>

namespace {

// Its value, were it stored or shown, would be 1 however the sum ends.
const QString Slow = QStringLiteral("max(Sum(k,1,1000000000,k),1)");

enum class Stop { Tap, Close };

class StopEverywhere;

struct Row {
    const char* name;
    // Brings the windows to where the action starts, its formula typed.
    std::function<void(StopEverywhere&)> prepare;
    // The action; it returns once its work has ended.
    std::function<void(StopEverywhere&)> act;
    // The widget with the keyboard focus during the action: the tap goes there.
    std::function<QWidget*(StopEverywhere&)> focus;
    // What the action's window shows of what was typed or pasted.
    std::function<QString(StopEverywhere&)> seen;
};

class StopEverywhere : public ProgramWindows,
                       public ::testing::WithParamInterface<std::tuple<int, Stop>> {
public:
    using ProgramWindows::console;
    using ProgramWindows::graph;

    void TearDown() override {
        SetModalRunner(nullptr);
        CloseDocForm();
        ProgramWindows::TearDown();
    }

    // The formula keypad's send of the slow formula, from inside the keypad's modal run.
    void SendFromKeypad(const std::function<void()>& open) {
        SetModalRunner([this](QDialog&) {
            Keypad()->Editcalc->setText(Slow);
            Keypad()->BtnSendToClick();
            keypadText = Keypad()->Editcalc->text();
            return 0;
        });
        open();
    }

    // The note window on its table page, the grid holding rows 5 6 and 1 2.
    TdocForm& TablePage() {
        RowEditors().ShowDocForm();
        TdocForm& w = *NoteWindow();
        w.pagecontrol1->setCurrentWidget(w.TabSheet2);
        grid = w.StringGrid1;
        for (int c = 1; c <= 2; ++c) {
            grid->Model().SetText(c, 1, QStringLiteral(" %1").arg(4 + c));
            grid->Model().SetText(c, 2, QStringLiteral(" %1").arg(c));
        }
        grid->setFocus();
        return w;
    }
    QWidget* GridFocus() const {
        return grid->Editor() ? static_cast<QWidget*>(grid->Editor()) : grid;
    }
    void TypeIntoCell(int Col, int Row, const QString& Text) {
        grid->SetCurrent(Col, Row);
        for (const QChar ch : Text) QTest::keyClicks(GridFocus(), ch);
    }
    // The cells as the grid shows them, the open editor over its cell.
    QString Cells() const {
        QStringList cells;
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c)
                cells << (grid->Editor() && c == grid->Col() && r == grid->Row()
                              ? QStringLiteral("editing ") + grid->Editor()->text()
                              : grid->Model().Text(c, r));
        return cells.join(u'|');
    }
    // The note window stays open with the table as it was and the typed formula in its editor.
    QString TypedCell() const {
        return NoteWindow() && NoteWindow()->isVisible() ? Cells() : QStringLiteral("closed");
    }

    QLineEdit* ParameterEdit() const { return console->Params->PrmList[1]->Ebox; }

    // The keypad as a calculator: open with the typed formula, the result box and the picture.
    static QString Calculator() {
        const TCalcForm& k = *Keypad();
        if (!k.isVisible()) return QStringLiteral("closed");
        const QImage& picture = k.Picture().Image();
        return k.Editcalc->text() + u'|' + k.EditCheck->text() + u'|' +
               QString::number(qHashBits(picture.constBits(), std::size_t(picture.sizeInBytes())));
    }

    // A value or integral window's row: whether it shows a number, and which.
    static QString NumberIn(const QLineEdit& Row) {
        const QString t = Row.text();
        return t.isEmpty() || t == QStringLiteral("---") ? QStringLiteral("no number") : t;
    }
    static TFormYValue* ValueWindow() { return static_cast<TFormYValue*>(FormYValue.data()); }
    static TFormIvalue* IntegralWindow() { return static_cast<TFormIvalue*>(FormIvalue.data()); }
    // Function n, shown or not, typed after the window opened: the window has not computed it.
    static void Yfx(int n, const QString& text, bool visible) {
        TEquationFunction& y = YfxFunctions[n];
        y.equation.TextType = text;
        ASSERT_TRUE(CompileFormulaText(y.equation, KindExplicit));
        y.visible = visible;
    }
    void Activate(QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // P (0, 2) kept on a circle of radius 2 that is slow to compute, picked and pressed.
    static constexpr int P = 1;
    void PressPOnASlowCircle() {
        DragDocument::Point(P, pkPoint, QStringLiteral("0"), QStringLiteral("2"));
        ASSERT_TRUE(DragDocument::KeepOnASlowCircle(QChar('P')));
        DragDocument::Redraw();
        const QPoint from = DragDocument::Pixel(0, 2);
        SendMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        ASSERT_EQ(graph->Pick().Sno, P);
        SendMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    }
    void SendMouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* area = graph->Area().GPaint;
        QMouseEvent e(type, p, area->mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
    static QString PlaceOfP() {
        return PntFunctions[P].px.TextType + u'|' + PntFunctions[P].Py.TextType;
    }

    // y2 the slow formula, shown in no drawing: only what asks for the curve under the pointer
    // computes it.
    void SlowCurveUnderThePointer() {
        TEquationFunction& y2 = YfxFunctions[2];
        y2.equation.TextType = Slow;
        ASSERT_TRUE(CompileFormulaText(y2.equation, KindExplicit));
        y2.visible = true;
        graph->Palette().sbShowEquation->setChecked(true);
    }
    QPoint Pointer() const {
        const QWidget* area = graph->Area().GPaint;
        return QPoint(area->width() / 4, area->height() / 2);
    }

    QString keypadText;
    Extended field = 1;
    QLineEdit fieldEdit;
    TStringGrid* grid = nullptr;
};

// A row on the note window's table page: the tap goes to the grid or its open editor, and the
// cells are looked at as the grid shows them.
Row TableRow(const char* name, std::function<void(StopEverywhere&)> prepare,
             std::function<void(StopEverywhere&)> act) {
    return {name, std::move(prepare), std::move(act),
            [](StopEverywhere& t) { return t.GridFocus(); },
            [](StopEverywhere& t) { return t.TypedCell(); }};
}

const Row Rows[] = {
    {"KeypadSendIntoAParameter", [](StopEverywhere& t) { t.keypadText = Slow; },
     [](StopEverywhere& t) {
         t.SendFromKeypad([&t] { QTest::mouseDClick(t.ParameterEdit(), Qt::LeftButton); });
     },
     [](StopEverywhere&) -> QWidget* { return Keypad(); },
     [](StopEverywhere& t) { return t.keypadText; }},
    {"KeypadSendIntoANumberField",
     [](StopEverywhere& t) {
         t.keypadText = Slow;
         t.fieldEdit.setText(QStringLiteral("1"));
     },
     [](StopEverywhere& t) {
         t.SendFromKeypad([&t] {
             Keypad()->SetValuePlus(QStringLiteral("x"), t.fieldEdit.font(), t.field, &t.fieldEdit,
                                    0);
         });
     },
     [](StopEverywhere&) -> QWidget* { return Keypad(); },
     [](StopEverywhere& t) {
         return t.keypadText + u'|' + t.fieldEdit.text() + u'|' + QString::number(double(t.field));
     }},
    TableRow(
        "CellEnteredWithEnter",
        [](StopEverywhere& t) {
            t.TablePage();
            t.TypeIntoCell(1, 1, u'=' + Slow);
        },
        [](StopEverywhere& t) { QTest::keyClick(t.GridFocus(), Qt::Key_Return); }),
    TableRow(
        "OkAfterAStoppedApply",
        [](StopEverywhere& t) {
            TdocForm& w = t.TablePage();
            t.TypeIntoCell(1, 1, u'=' + Slow);
            QWidget* focus = t.GridFocus();
            EXPECT_TRUE(TapDuringEvaluation(focus, Qt::Key_Escape, 10,
                                            [&w] { QTest::mouseClick(w.btnApl, Qt::LeftButton); }));
        },
        [](StopEverywhere&) { QTest::mouseClick(NoteWindow()->BtnOK, Qt::LeftButton); }),
    TableRow(
        "Ok",
        [](StopEverywhere& t) {
            t.TablePage();
            t.TypeIntoCell(1, 1, u'=' + Slow);
        },
        [](StopEverywhere&) { QTest::mouseClick(NoteWindow()->BtnOK, Qt::LeftButton); }),
    TableRow(
        "Paste",
        [](StopEverywhere& t) {
            t.TablePage();
            t.grid->SetCurrent(1, 2);
            QGuiApplication::clipboard()->setText(u'=' + Slow + QStringLiteral("\t8"));
        },
        [](StopEverywhere& t) { QTest::keyClick(t.GridFocus(), Qt::Key_V, Qt::ControlModifier); }),
    TableRow(
        "Calculate",
        [](StopEverywhere& t) {
            t.TablePage();
            TableFunction.TextType = Slow;
            ASSERT_TRUE(CompileFormulaText(TableFunction, KindUserFunction));
            t.grid->Select(TGridRect{1, 1, 2, 2});
        },
        [](StopEverywhere&) { QTest::mouseClick(NoteWindow()->sbCalc, Qt::LeftButton); }),
    {"KeypadCalculate",
     [](StopEverywhere&) {
         Keypad()->ToggleCalculator();
         Keypad()->Editcalc->setText(Slow);
     },
     [](StopEverywhere&) {
         QTest::mouseClick(Keypad()->findChild<QPushButton*>(QStringLiteral("BtnCalc")),
                           Qt::LeftButton);
     },
     [](StopEverywhere&) -> QWidget* { return Keypad()->Editcalc; },
     [](StopEverywhere&) { return StopEverywhere::Calculator(); }},
    {"TypedParameter",
     [](StopEverywhere& t) {
         t.ParameterEdit()->setFocus();
         t.ParameterEdit()->selectAll();
         QTest::keyClicks(t.ParameterEdit(), Slow);
     },
     [](StopEverywhere& t) { QTest::keyClick(t.ParameterEdit(), Qt::Key_Return); },
     [](StopEverywhere& t) -> QWidget* { return t.ParameterEdit(); },
     [](StopEverywhere& t) { return t.ParameterEdit()->text(); }},
    {"ScriptLine",
     [](StopEverywhere& t) {
         t.console->show();
         MemoLines = {QStringLiteral("#// store"), QStringLiteral("#a := ") + Slow};
         ASSERT_TRUE(CompileMacroText(MemoLines));
     },
     [](StopEverywhere& t) { QTest::mouseClick(t.console->SBScript[0], Qt::LeftButton); },
     [](StopEverywhere& t) -> QWidget* { return t.console->SBScript[0]; },
     [](StopEverywhere& t) { return t.ParameterEdit()->text(); }},
    {"HitTestOfAMove", [](StopEverywhere& t) { t.SlowCurveUnderThePointer(); },
     [](StopEverywhere& t) {
         QWidget* area = t.graph->Area().GPaint;
         const QPoint p = t.Pointer();
         QMouseEvent move(QEvent::MouseMove, p, area->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
         QApplication::sendEvent(area, &move);
     },
     [](StopEverywhere& t) -> QWidget* { return t.graph; },
     [](StopEverywhere&) { return QString(); }},
    {"RightClick", [](StopEverywhere& t) { t.SlowCurveUnderThePointer(); },
     [](StopEverywhere& t) {
         QWidget* area = t.graph->Area().GPaint;
         const QPoint p = t.Pointer();
         QTest::mousePress(area, Qt::RightButton, {}, p);
         QContextMenuEvent menu(QContextMenuEvent::Mouse, p, area->mapToGlobal(p));
         QApplication::sendEvent(area, &menu);
         QTest::mouseRelease(area, Qt::RightButton, {}, p);
         if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
     },
     [](StopEverywhere& t) -> QWidget* { return t.graph; },
     [](StopEverywhere&) { return QString(); }},
    // The value window comes to the front and computes its rows, y1 among them.
    {"ValueWindow",
     [](StopEverywhere& t) {
         ToggleValueWindow();
         ASSERT_NE(StopEverywhere::ValueWindow(), nullptr);
         t.Activate(t.graph);
         StopEverywhere::Yfx(1, Slow, false);
     },
     [](StopEverywhere& t) { t.Activate(StopEverywhere::ValueWindow()); },
     [](StopEverywhere&) -> QWidget* { return StopEverywhere::ValueWindow(); },
     [](StopEverywhere&) {
         return StopEverywhere::NumberIn(*StopEverywhere::ValueWindow()->ValueList[1].VEdit);
     }},
    // ∫ computes the integral of y1 = 1 less y2, which only the integral computes.
    {"IntegralWindow",
     [](StopEverywhere&) {
         ToggleIntegralWindow();
         ASSERT_NE(StopEverywhere::IntegralWindow(), nullptr);
         StopEverywhere::Yfx(1, QStringLiteral("1"), true);
         StopEverywhere::Yfx(2, Slow, false);
         Iinterval.SFuncno = 2;
     },
     [](StopEverywhere&) {
         QTest::mouseClick(StopEverywhere::IntegralWindow()->Btnarea1, Qt::LeftButton);
     },
     [](StopEverywhere&) -> QWidget* { return StopEverywhere::IntegralWindow(); },
     [](StopEverywhere&) {
         return StopEverywhere::NumberIn(*StopEverywhere::IntegralWindow()->ValueList[1].VEdit);
     }},
    // P dragged along its circle: the move's revision computes the circle.
    {"Drag", [](StopEverywhere& t) { t.PressPOnASlowCircle(); },
     [](StopEverywhere& t) {
         t.SendMouse(QEvent::MouseMove, DragDocument::Pixel(2.5L, 0), Qt::NoButton, Qt::LeftButton);
     },
     [](StopEverywhere& t) -> QWidget* { return t.graph; },
     [](StopEverywhere&) { return StopEverywhere::PlaceOfP(); }},
};

TEST_P(StopEverywhere, TheActionsComputationStopsAndStoresNothing) {
    const Row& row = Rows[std::get<0>(GetParam())];
    const Stop stop = std::get<1>(GetParam());
    graph->show();
    row.prepare(*this);
    // A changed lesson: the close asks whether to end, and Cancel keeps the program.
    ProjectModified = true;
    const StoredState before = StoredNow();
    const QString seenBefore = row.seen(*this);
    QStringList asked;
    bool came = false;
    bool askedDuringWork = false;
    // The question of a close keeps the program; a script's question whether to stop, stops it.
    const QString quit = QStringLiteral("このまま終了してもよろしいですか");
    SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
        asked << s;
        if (s != quit) return mrOk;
        askedDuringWork |= eval_stop::Depth > 0 || AbortKeyWatched();
        return mrCancel;
    });
    {
        FakeClock clock;
        clock.AdvanceOnEachLook(10, [&](std::uint64_t) {
            if (came || eval_stop::Depth == 0) return;
            came = true;
            if (stop == Stop::Tap) {
                QWidget* focus = row.focus(*this);
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(focus, new QKeyEvent(t, Qt::Key_Escape, {}));
            } else {
                QTimer::singleShot(0, graph, [g = graph] { g->close(); });
            }
        });
        const HangGuard guard(std::string(row.name) + "'s computation");
        row.act(*this);
        clock.AdvanceOnEachLook(0);
    }
    ASSERT_TRUE(came) << "nothing was computed";
    EXPECT_EQ(StoredNow(), before) << StoredDifference(StoredNow(), before);
    EXPECT_EQ(row.seen(*this).toStdString(), seenBefore.toStdString());
    // What the action held back comes, and a close comes again: then it asks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(askedDuringWork);
    SetMsgBoxResponder(nullptr);
    EXPECT_EQ(asked.count(quit), stop == Stop::Close ? 1 : 0) << asked.join(u'|').toStdString();
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(StoredNow(), before) << StoredDifference(StoredNow(), before);
    EXPECT_EQ(row.seen(*this).toStdString(), seenBefore.toStdString());
    ForgetEvalStops();
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<int, Stop>>& info) {
    return std::string(Rows[std::get<0>(info.param)].name) +
           (std::get<1>(info.param) == Stop::Tap ? "Tap" : "Close");
}

INSTANTIATE_TEST_SUITE_P(, StopEverywhere,
                         ::testing::Combine(::testing::Range(0, int(std::size(Rows))),
                                            ::testing::Values(Stop::Tap, Stop::Close)),
                         RowName);

} // namespace
