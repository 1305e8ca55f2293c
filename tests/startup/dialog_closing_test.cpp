// Every dialog and tool window of the program closed each way it offers (OK, its cancel or close
// button, Esc, the window's close box, a click elsewhere), with real key and mouse events:
// afterwards, the event loop run, the window is hidden, the document holds what that way leaves
// (stored, put back or deleted), and opening the window again shows exactly one of it.
#include "coords/scale.h"
#include "core/data_table.h"
#include "core/document_options.h"
#include "core/message_form.h"
#include "core/registry_settings.h"
#include "core/segment_records.h"
#include "core/template_records.h"
#include "core/undo_stores.h"
#include "datapanel/object_rows.h"
#include "datapanel/row_image.h"
#include "datapanel/row_lists.h"
#include "datapanel/version_form.h"
#include "dialogs/calc_form.h"
#include "dialogs/cfx_property.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/dprint_form.h"
#include "dialogs/integral_window.h"
#include "dialogs/options_dialog.h"
#include "dialogs/point_dialog.h"
#include "dialogs/segment_dialog.h"
#include "dialogs/set_color_form.h"
#include "dialogs/value_window.h"
#include "engine/compiler.h"
#include "graphwindow/paint_box.h"
#include "notes/doc_form.h"
#include "notes/gwizard.h"
#include "platform/printer.h"
#include "render/segment_list.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/scripted_messages.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The event loop once round, deferred deletes included.
void RunEventLoop() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class T> int Shown() {
    RunEventLoop();
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<T*>(w) && w->isVisible()) ++n;
    return n;
}

// The ways a user closes a window.
void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}
void Esc(QWidget& w) {
    QWidget* focus = w.focusWidget();
    QTest::keyClick(focus ? focus : &w, Qt::Key_Escape);
}
// A click on a check box's box.
void Tick(QCheckBox* b) {
    QStyleOptionButton o;
    o.initFrom(b);
    QTest::mouseClick(b, Qt::LeftButton, {},
                      b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, b).center());
}
// The window manager's close box: a close request to the window.
void CloseBox(QWidget& w) {
    ASSERT_NE(w.windowHandle(), nullptr);
    w.windowHandle()->close();
}

enum class TWay { Ok, Cancel, Esc, CloseBox };

const char* Name(TWay way) {
    switch (way) {
    case TWay::Ok: return "OK";
    case TWay::Cancel: return "cancel button";
    case TWay::Esc: return "Esc";
    case TWay::CloseBox: return "close box";
    }
    return "";
}

constexpr TWay AllWays[] = {TWay::Ok, TWay::Cancel, TWay::Esc, TWay::CloseBox};

// Closes w the given way, with ok and cancel its buttons for those two ways.
void Close(TWay way, QWidget& w, QAbstractButton* ok, QAbstractButton* cancel) {
    switch (way) {
    case TWay::Ok: Click(ok); break;
    case TWay::Cancel: Click(cancel); break;
    case TWay::Esc: Esc(w); break;
    case TWay::CloseBox: CloseBox(w); break;
    }
}

class DialogClosing : public ProgramWindows {
protected:
    void SetUp() override {
        ProgramWindows::SetUp();
        TEquationFunction y = DefaultEquation;
        y.equation.TextType = QStringLiteral("x");
        ASSERT_TRUE(CompileFormulaText(y.equation, KindExplicit));
        SetYfxData(1, y);
        ProjectModified = false;
        ASSERT_TRUE(pdf.isValid());
        messages.emplace(mrOk);
    }
    void TearDown() override {
        messages.reset();
        Printer().SetPdfOutput(QString());
        ProgramWindows::TearDown();
    }

    // Runs Open, which shows a modal dialog of type T and returns once it has closed; meanwhile
    // Act closes it with real events. A dialog still shown after Act fails the test and is
    // hidden, which ends its modal loop.
    template <class T>
    void WhileModal(const std::function<void()>& Open, const std::function<void(T&)>& Act) {
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            acted = true;
            const QPointer<T> guard(d);
            Act(*d);
            QCoreApplication::processEvents();
            if (guard && guard->isVisible()) {
                ADD_FAILURE() << "the dialog is still shown";
                guard->hide();
            }
        });
        Open();
        EXPECT_TRUE(acted);
    }

    QWidget* Row(TYfxList2& r) const { return r.YImage; }
    // A click on the graph at the world point (x, y).
    void GraphClick(Extended x, Extended y) const {
        const QPoint p(MainScale->x.WtoV(x), MainScale->y.WtoV(y));
        QMouseEvent move(QEvent::MouseMove, p, graph->Area().GPaint->mapToGlobal(p), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(graph->Area().GPaint, &move);
        QTest::mouseClick(graph->Area().GPaint, Qt::LeftButton, {}, p);
    }

    // The note window from the Edit menu, on its table page.
    TdocForm* OpenTablePage() const {
        console->nEditMemo->trigger();
        TdocForm* note = NoteWindow();
        if (note) note->pagecontrol1->setCurrentWidget(note->TabSheet2);
        return note;
    }

    // The figure dialog on a new figure AB, alone and right of the screen, which keeps the
    // picker clear of it: the pointer is over nothing else.
    TSegProperty* OpenFigureAlone() {
        constexpr int FigurePanel = 8;
        Click(console->AddButton[FigurePanel]);
        TSegProperty* d = OpenSegmentDialog();
        if (!d) return nullptr;
        QTest::keyClicks(d->Edit2, QStringLiteral("AB"));
        graph->hide();
        console->hide();
        d->move(2000, 100);
        RunEventLoop();
        return d;
    }

    QTemporaryDir pdf;
    // Messages are answered with OK, except where a test shows the message dialog itself.
    std::optional<ScriptedMessages> messages;
};

// The point dialog from a point row: OK keeps what a click on the graph stored, every other way
// puts the point back.
TEST_F(DialogClosing, PointDialog) {
    const TPointFunction before = PntFunctions[A];
    for (TWay way : AllWays) {
        SCOPED_TRACE(Name(way));
        QTest::mouseClick(Row(console->Rows->PntLIst[A]), Qt::LeftButton);
        TPntProperty* d = OpenPointDialog();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(graph->CurrentMode(), TGraphMode::Plot);
        GraphClick(-2, -2);
        ASSERT_NE(PntFunctions[A].px.TextType, before.px.TextType);
        Close(way, *d, d->BtnOK, d->btncancel);
        EXPECT_EQ(Shown<TPntProperty>(), 0);
        EXPECT_EQ(OpenPointDialog(), nullptr);
        EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);
        if (way == TWay::Ok)
            EXPECT_NE(PntFunctions[A].px.TextType, before.px.TextType);
        else
            EXPECT_EQ(PntFunctions[A].px.TextType, before.px.TextType);
        PntFunctions[A] = before;
    }
    QTest::mouseClick(Row(console->Rows->PntLIst[A]), Qt::LeftButton);
    QTest::mouseClick(Row(console->Rows->PntLIst[B]), Qt::LeftButton); // one at a time
    EXPECT_EQ(Shown<TPntProperty>(), 1);
}

// Only a change makes the project count as changed: moving, resizing, maximising and restoring
// the windows, and opening a dialog and closing it without a change each way that discards,
// leave it unchanged, with nothing new to undo; opening another project then asks nothing.
TEST_F(DialogClosing, LookingAndArrangingLeaveTheProjectUnchanged) {
    const int undoEntries = BackUpData.lastpt;
    graph->move(graph->x() + 40, graph->y() + 30);
    graph->resize(graph->width() - 80, graph->height() - 60);
    console->move(console->x() + 20, console->y());
    graph->showMaximized();
    RunEventLoop();
    graph->showNormal();
    RunEventLoop();
    EXPECT_FALSE(ProjectModified);
    for (TWay way : {TWay::Cancel, TWay::Esc, TWay::CloseBox}) {
        SCOPED_TRACE(Name(way));
        QTest::mouseClick(Row(console->Rows->PntLIst[A]), Qt::LeftButton);
        TPntProperty* point = OpenPointDialog();
        ASSERT_NE(point, nullptr);
        Close(way, *point, point->BtnOK, point->btncancel);
        EXPECT_FALSE(ProjectModified) << "point dialog";
        QTest::mouseClick(Row(console->Rows->YfxList[1]), Qt::LeftButton);
        auto* function = dynamic_cast<TCfxProperty*>(CfxProperty.data());
        ASSERT_NE(function, nullptr);
        Close(way, *function, function->BtnOK, function->btncancel);
        EXPECT_FALSE(ProjectModified) << "function dialog";
        WhileModal<TDetailForm>([this] { console->menuoption->trigger(); },
                                [way](TDetailForm& d) { Close(way, d, d.BtnOk, d.btnCancel); });
        EXPECT_FALSE(ProjectModified) << "options dialog";
        EXPECT_EQ(BackUpData.lastpt, undoEntries);
        RunEventLoop();
    }
    EXPECT_TRUE(NothingToUndo());
    // A point moved by a click on the graph while its dialog is open is put back, which is a
    // change of its own; also when the click moved it only across. First the point is placed by
    // a click, so that its y reads as a click writes it.
    QTest::mouseClick(Row(console->Rows->PntLIst[A]), Qt::LeftButton);
    TPntProperty* placed = OpenPointDialog();
    ASSERT_NE(placed, nullptr);
    GraphClick(1, 1);
    Click(placed->BtnOK);
    RunEventLoop();
    const TPointFunction before = PntFunctions[A];
    for (Extended y : {-2.0L, 1.0L}) {
        SCOPED_TRACE(double(y));
        QTest::mouseClick(Row(console->Rows->PntLIst[A]), Qt::LeftButton);
        TPntProperty* point = OpenPointDialog();
        ASSERT_NE(point, nullptr);
        GraphClick(-2, y);
        ASSERT_NE(PntFunctions[A].px.TextType, before.px.TextType);
        ASSERT_EQ(PntFunctions[A].Py.TextType == before.Py.TextType, y == 1);
        Esc(*point);
        EXPECT_EQ(PntFunctions[A].px.TextType, before.px.TextType);
        EXPECT_EQ(PntFunctions[A].pV.TextType, before.pV.TextType);
        RunEventLoop();
    }
    EXPECT_TRUE(ProjectModified);
}

// A point's dialog closed without a change, each way, marks that point as the one plotting by
// click starts its search for a free letter from, as storing it does: after A, B is in use and
// the click plots C, not the Q that follows the point stored before. The dialog of a free
// letter closed without a point leaves the search where it was.
TEST_F(DialogClosing, PlottingGoesOnFromAPointWhoseDialogClosedUnchanged) {
    constexpr int P = 1, Q = 2, C = 10, E = 12;
    TPointFunction p = PntFunctions[A];
    p.Caption = QStringLiteral("P");
    const auto plotted = [&](const std::function<void()>& open, TWay way) {
        SetPntData(P, p);
        open();
        TPntProperty* d = OpenPointDialog();
        if (!d) return 0;
        Close(way, *d, d->BtnOK, d->btncancel);
        RunEventLoop();
        QTest::mouseClick(graph->Palette().tbplot, Qt::LeftButton);
        EXPECT_EQ(graph->CurrentMode(), TGraphMode::Plot);
        GraphClick(-3, 2);
        QTest::mouseClick(graph->Palette().tbplot, Qt::LeftButton);
        int n = 0;
        for (int k : {Q, C, E})
            if (PntFunctions[k].kind != pkEmpty) {
                EXPECT_EQ(n, 0) << k;
                n = k;
                SetPntData(k, DefaultPoint);
            }
        return n;
    };
    const auto rowOfA = [this] {
        QTest::mouseClick(Row(console->Rows->PntLIst[A]), Qt::LeftButton);
    };
    for (TWay way : AllWays) EXPECT_EQ(plotted(rowOfA, way), C) << Name(way);
    for (TWay way : {TWay::Cancel, TWay::Esc})
        EXPECT_EQ(plotted([this] { console->SBP[E]->click(); }, way), Q) << Name(way);
}

// The connected-figure dialog from the figure panel's button, on a new figure AB: OK keeps it,
// every other way deletes it.
TEST_F(DialogClosing, ConnectedFigureDialog) {
    constexpr int FigurePanel = 8;
    const int before = SegmentItems.lastno;
    for (TWay way : AllWays) {
        SCOPED_TRACE(Name(way));
        Click(console->AddButton[FigurePanel]);
        TSegProperty* d = OpenSegmentDialog();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        QTest::keyClicks(d->Edit2, QStringLiteral("AB"));
        ASSERT_EQ(SegmentItems.lastno, before + 1);
        Close(way, *d, d->BtnOK, d->btncancel);
        EXPECT_EQ(Shown<TSegProperty>(), 0);
        EXPECT_EQ(OpenSegmentDialog(), nullptr);
        EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);
        if (way == TWay::Ok) {
            ASSERT_EQ(SegmentItems.lastno, before + 1);
            EXPECT_EQ(SegmentItems.Data[before + 1].vertex[1], A);
            EXPECT_EQ(SegmentItems.Data[before + 1].vertex[2], B);
            Segments.DeleteItem(before + 1);
        } else {
            EXPECT_EQ(SegmentItems.lastno, before);
        }
    }
    Click(console->AddButton[FigurePanel]);
    EXPECT_EQ(Shown<TSegProperty>(), 1);
}

// The function dialog from y1's row: OK stores the ticked after-image box, every other way leaves
// y1 as it was.
TEST_F(DialogClosing, FunctionDialog) {
    for (TWay way : AllWays) {
        SCOPED_TRACE(Name(way));
        QTest::mouseClick(Row(console->Rows->YfxList[1]), Qt::LeftButton);
        auto* d = dynamic_cast<TCfxProperty*>(CfxProperty.data());
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->isVisible());
        Tick(d->CBAI);
        ASSERT_TRUE(d->CBAI->isChecked());
        Close(way, *d, d->BtnOK, d->btncancel);
        EXPECT_EQ(Shown<TCfxProperty>(), 0);
        EXPECT_TRUE(CfxProperty.isNull());
        EXPECT_TRUE(console->isEnabled());
        EXPECT_EQ(YfxFunctions[1].AImage, way == TWay::Ok);
        YfxFunctions[1].AImage = false;
    }
    QTest::mouseClick(Row(console->Rows->YfxList[1]), Qt::LeftButton);
    QTest::mouseClick(Row(console->Rows->YfxList[1]), Qt::LeftButton);
    EXPECT_EQ(Shown<TCfxProperty>(), 1);
}

// The keypad on a new user function: sending stores the formula; Esc, answered with OK, and the
// close box store nothing. The keypad has no cancel button.
TEST_F(DialogClosing, Keypad) {
    constexpr int UserPanel = 6;
    for (TWay way : {TWay::Ok, TWay::Esc, TWay::CloseBox}) {
        SCOPED_TRACE(Name(way));
        UserFunctions[1] = BlankFunction;
        WhileModal<TCalcForm>([this] { Click(console->AddButton[UserPanel]); },
                              [way](TCalcForm& k) {
                                  QTest::keyClicks(k.Editcalc, QStringLiteral("x+1"));
                                  Close(way, k, k.btnSendTo, nullptr);
                              });
        EXPECT_EQ(Shown<TCalcForm>(), 0);
        EXPECT_EQ(UserFunctions[1].TextType.isEmpty(), way != TWay::Ok);
    }
    EXPECT_EQ(messages->shown, QStringList{QStringLiteral("入力を中断します")});
    int shown = 0;
    WhileModal<TCalcForm>([this] { Click(console->AddButton[UserPanel]); },
                          [&shown](TCalcForm& k) {
                              shown = Shown<TCalcForm>();
                              Click(k.btnSendTo);
                          });
    EXPECT_EQ(shown, 1);
}

// The options dialog from the Edit menu: OK applies a changed box, every other way discards it.
TEST_F(DialogClosing, OptionsDialog) {
    const bool before = SegmentShowSync;
    for (TWay way : AllWays) {
        SCOPED_TRACE(Name(way));
        WhileModal<TDetailForm>([this] { console->menuoption->trigger(); },
                                [way](TDetailForm& d) {
                                    d.pagecontrol1->setCurrentWidget(d.graphsheet);
                                    Tick(d.cbShowSync);
                                    Close(way, d, d.BtnOk, d.btnCancel);
                                });
        EXPECT_EQ(Shown<TDetailForm>(), 0);
        EXPECT_EQ(SegmentShowSync, way == TWay::Ok ? !before : before);
        SegmentShowSync = before;
    }
}

// The print dialog from the File menu: OK prints, the other ways print nothing; each ends the
// graph window's tool mode.
TEST_F(DialogClosing, PrintDialog) {
    for (TWay way : AllWays) {
        SCOPED_TRACE(Name(way));
        const QString file = pdf.filePath(QString::fromLatin1(Name(way)) + QStringLiteral(".pdf"));
        Printer().SetPdfOutput(file);
        PrintMode = 10;
        PrintScale = 20;
        graph->SetMode(TGraphMode::Zoom);
        WhileModal<TDprint>([this] { console->nprint->trigger(); },
                            [way](TDprint& d) { Close(way, d, d.btnOK, d.cancelBtn); });
        EXPECT_EQ(Shown<TDprint>(), 0);
        EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);
        EXPECT_EQ(QFileInfo::exists(file), way == TWay::Ok);
    }
}

// The note window from the Edit menu: OK applies the typed note, the cancel button and the close
// box discard it, and Esc leaves the window open with what was typed.
TEST_F(DialogClosing, NoteWindow) {
    SimpleMemoLines.clear();
    for (TWay way : AllWays) {
        SCOPED_TRACE(Name(way));
        console->nEditMemo->trigger();
        const QPointer<TdocForm> w = NoteWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        w->pagecontrol1->setCurrentWidget(w->simplememosheet);
        w->SimpleMemo01->setFocus();
        QTest::keyClicks(w->SimpleMemo01, QStringLiteral("memo"));
        Close(way, *w, w->BtnOK, w->btncancel);
        if (way == TWay::Esc) {
            EXPECT_EQ(Shown<TdocForm>(), 1);
            ASSERT_FALSE(w.isNull());
            EXPECT_EQ(w->SimpleMemo01->toPlainText(), QStringLiteral("memo"));
            CloseBox(*w);
        }
        EXPECT_EQ(Shown<TdocForm>(), 0);
        EXPECT_EQ(NoteWindow(), nullptr);
        EXPECT_EQ(SimpleMemoLines,
                  way == TWay::Ok ? QStringList{QStringLiteral("memo")} : QStringList{});
        SimpleMemoLines.clear();
    }
    console->nEditMemo->trigger();
    console->nEditMemo->trigger();
    EXPECT_EQ(Shown<TdocForm>(), 1);
}

// The value and integral windows: their tool button closes them again, and so does the close
// box; Esc does not, as they have no cancel button. Closed, the button is released.
TEST_F(DialogClosing, ValueAndIntegralWindows) {
    struct Window {
        const char* name;
        QToolButton* button;
        std::function<QWidget*()> open;
    };
    const Window windows[] = {
        {"value", graph->Palette().sbYvalue, [] { return FormYValue.data(); }},
        {"integral", graph->Palette().sbIvalue, [] { return FormIvalue.data(); }},
    };
    for (const Window& w : windows) {
        for (bool byButton : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (byButton ? " by its button" : " by the close box"));
            Click(w.button);
            QWidget* window = w.open();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(window->isVisible());
            EXPECT_TRUE(w.button->isChecked());
            Esc(*window);
            RunEventLoop();
            EXPECT_TRUE(window->isVisible());
            if (byButton)
                Click(w.button);
            else
                CloseBox(*window);
            RunEventLoop();
            EXPECT_EQ(w.open(), nullptr);
            EXPECT_FALSE(w.button->isChecked());
        }
        Click(w.button);
        EXPECT_EQ(Shown<TFormYValue>() + Shown<TFormIvalue>(), 1);
        Click(w.button);
    }
}

// The scatter-plot wizard from the note window's table page: OK makes a point sequence in the
// first free slot and opens its point dialog, every other way makes nothing.
TEST_F(DialogClosing, ScatterPlotWizard) {
    constexpr int P = 1;
    TdocForm* note = OpenTablePage();
    ASSERT_NE(note, nullptr);
    for (TWay way : AllWays) {
        SCOPED_TRACE(Name(way));
        WhileModal<TGwizard1>([note] { Click(note->sbGraph); },
                              [way](TGwizard1& d) { Close(way, d, d.BtnOK, d.btncancel); });
        EXPECT_EQ(Shown<TGwizard1>(), 0);
        EXPECT_EQ(PntFunctions[P].kind, way == TWay::Ok ? pkPointSequence : pkEmpty);
        EXPECT_EQ(OpenPointDialog() != nullptr, way == TWay::Ok);
        if (TPntProperty* d = OpenPointDialog()) Click(d->btncancel);
        PntFunctions[P] = DefaultPoint;
        PntFunctions[P].Caption = QStringLiteral("P");
    }
}

// The about box from the help menu closes when another window takes the activation, as a click
// elsewhere gives it; a second one replaces the first.
TEST_F(DialogClosing, AboutBox) {
    graph->show();
    console->version1->trigger();
    ASSERT_EQ(Shown<Tversion>(), 1);
    EXPECT_TRUE(version->isActiveWindow());
    graph->activateWindow();
    EXPECT_EQ(Shown<Tversion>(), 0);
    console->version1->trigger();
    console->version1->trigger();
    EXPECT_EQ(Shown<Tversion>(), 1);
}

// The message dialog: "O K" agrees; "ｷｬﾝｾﾙ", Esc and the close box do not.
TEST_F(DialogClosing, MessageDialog) {
    messages.reset();
    for (TWay way : AllWays) {
        SCOPED_TRACE(Name(way));
        bool agreed = false;
        WhileModal<TMsgForm>(
            [&agreed] {
                agreed =
                    MsgBox(QStringLiteral("削除しますよ"), TMsgDlgType::mtWarning, mbOK | mbCancel);
            },
            [way](TMsgForm& m) { Close(way, m, m.Button1, m.Button2); });
        EXPECT_EQ(Shown<TMsgForm>(), 0);
        EXPECT_EQ(agreed, way == TWay::Ok);
    }
}

// The attribute picker over the figure dialog: a chosen colour goes into the figure at once; a
// right click, the pointer leaving it and its button, and a click elsewhere hide it and change
// nothing. Hovering again shows the one picker.
TEST_F(DialogClosing, AttributePicker) {
    TSegProperty* d = OpenFigureAlone();
    ASSERT_NE(d, nullptr);
    const int n = SegmentItems.lastno;
    const TColor before = SegmentItems.Data[n].Colorno;
    TFmSetColor& picker = *FmSetColor;
    QToolButton* red = picker.Button(QStringLiteral("sbc2"));
    struct Way {
        const char* name;
        std::function<void()> act;
        bool chosen;
    };
    // The pointer goes from the button into the picker before it acts there.
    const Way ways[] = {
        {"a colour clicked",
         [red] {
             QTest::mouseMove(red);
             Click(red);
         },
         true},
        {"a right click",
         [red] {
             QTest::mouseMove(red);
             QTest::mouseClick(red, Qt::RightButton);
         },
         false},
        {"the pointer off to another control", [d] { QTest::mouseMove(d->CBDrag); }, false},
        {"a click elsewhere",
         [red, d] {
             QTest::mouseMove(red);
             d->activateWindow();
         },
         false},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        QTest::mouseMove(d->Edit2);
        QTest::mouseMove(d->SBPcolor);
        ASSERT_TRUE(picker.isVisible());
        w.act();
        RunEventLoop();
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(SegmentItems.Data[n].Colorno, w.chosen ? picker.PenColorOf(2) : before);
        SegmentItems.Data[n].Colorno = before;
        d->FSeg.Colorno = before;
    }
    QTest::mouseMove(d->Edit2);
    QTest::mouseMove(d->SBPcolor);
    EXPECT_EQ(Shown<TFmSetColor>(), 1);
    Click(d->btncancel);
}

// A colour from the colour dialog behind "ユーザー設定" reaches the figure as soon as it is
// chosen, as every other pick does; the dialog's Cancel changes nothing.
TEST_F(DialogClosing, AUserColourReachesTheFigureAtOnce) {
    TSegProperty* d = OpenFigureAlone();
    ASSERT_NE(d, nullptr);
    const int n = SegmentItems.lastno;
    const TColor before = SegmentItems.Data[n].Colorno;
    constexpr TColor chosen = 0x123456;
    for (bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "chosen");
        SetColorChooser([cancelled](TColor& c, QWidget*) {
            if (!cancelled) c = chosen;
            return !cancelled;
        });
        QTest::mouseMove(d->Edit2);
        QTest::mouseMove(d->SBPcolor);
        QToolButton* user = FmSetColor->Button(QStringLiteral("sbcUsr"));
        QTest::mouseMove(user);
        Click(user);
        EXPECT_EQ(SegmentItems.Data[n].Colorno, cancelled ? before : chosen);
    }
    SetColorChooser(nullptr);
    Click(d->BtnOK);
    EXPECT_EQ(SegmentItems.Data[n].Colorno, chosen);
}

// The scatter-plot wizard's new point sequence carries its letter as its label: while its point
// dialog is open, and after that dialog's cancel.
TEST_F(DialogClosing, TheWizardsSequenceIsLabelledWithItsLetter) {
    constexpr int P = 1;
    TdocForm* note = OpenTablePage();
    ASSERT_NE(note, nullptr);
    WhileModal<TGwizard1>([note] { Click(note->sbGraph); }, [](TGwizard1& d) { Click(d.BtnOK); });
    TPntProperty* d = OpenPointDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(PntFunctions[P].Caption, QStringLiteral("P"));
    EXPECT_EQ(d->Edit1->currentText(), QStringLiteral("P"));
    Click(d->btncancel);
    EXPECT_EQ(PntFunctions[P].kind, pkPointSequence);
    EXPECT_EQ(PntFunctions[P].Caption, QStringLiteral("P"));
}

} // namespace
