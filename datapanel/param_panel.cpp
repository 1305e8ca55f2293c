/*
 * TParamPanel runs the 14 parameter rows, numbered 1..14 as in Parameters. The constructor builds
 * the rows, wires their signals and this object's event filter, and installs four lambdas into
 * MainConsole()'s service table; the destructor puts the defaults back. Document notices reach
 * TakeNotice, which refreshes texts and row placement. A typed value is marked pending in
 * MainConsole().Prmchanged, with slot 0 meaning that some row is pending. Enter, leaving the edit
 * or SetAllParam applies it, and a computation stopped by Esc or F1 is recorded in PrmStopped so
 * it waits for Enter. ShowParamRows decides which rows show and where, and PrmsorderList then
 * drives keyboard movement between them.
 */
#include "datapanel/param_panel.h"

#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "datapanel/panel_layout.h"
#include "datapanel/param_keypad.h"
#include "datapanel/param_repeat.h"
#include "datapanel/row_places.h"
#include "document/document_redraw.h"
#include "document/panel_state.h"
#include "document/param_steps.h"
#include "document/param_values.h"
#include "document/row_order.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/dependency_queries.h"
#include "engine/eval_stop.h"
#include "engine/formula_typesetter.h"
#include "engine/number_text.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "platform/input_state.h"
#include "render/change_tracking.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include <vector>

namespace {

// Background behind the definition picture drawn by ShowDefinition.
constexpr TColor kDefinitionBack = 0xE0E0FF;

// ValueText8 re-shows values after an apply or a rejected text, and in ShowParameter; ValueText15
// fills the edits in SetparameterDisp and the step texts.
QString ValueText8(Extended v) { return FormatGeneral(v, 8, DecimalSep); }
QString ValueText15(Extended v) { return FormatGeneral(v, 15, DecimalSep); }

// Restores an entry of the service table to its harmless default.
template <typename F> void RestoreService(F DataPanelServices::*entry) {
    // A default-constructed table holds each entry's default; copying the member from it removes
    // the lambda that captured this panel, so a call after the panel is gone does not reach it.
    static const DataPanelServices none;
    MainConsole().*entry = none.*entry;
}

} // namespace

TParamPanel::TParamPanel(QWidget* panel, QAbstractButton* afterImageButton, bool* nowParamDraw)
    : QObject(panel), panel(panel), afterImageButton(afterImageButton) {
    // Repeat must exist before the loop below, because Connect hands every row to Repeat->Attach.
    Repeat = std::make_unique<TParamRepeat>(nowParamDraw ? *nowParamDraw : ownNowParamDraw);
    // Before a step button starts repeating, Repeat applies the row's step text through this.
    Repeat->ApplyStepText = [this](int i) { StepEntered(i); };
    // Rows use indexes 1..14 to match Parameters; slot 0 of the 15-entry arrays belongs to no row.
    for (int i = 1; i <= 14; ++i) {
        PrmList[i] = std::make_unique<TPrmList>(panel, i);
        Connect(*PrmList[i]);
    }
    ApplyFontSize();

    DataPanelServices& s = MainConsole();
    s.SetAllParam = [this] { SetAllParam(); };
    s.ShowParamText = [this](int i, const QString& text) {
        // Indexes outside 1..14 are ignored, as they are in ParamTextApplied.
        if (i >= 1 && i <= 14) PrmList[i]->Ebox->setText(text);
    };
    s.TrySetParam = [](int i, Extended value) { return TrySetParam(i, value); };
    s.ParamTextApplied = [this](int i) {
        if (i >= 1 && i <= 14) SetValueColour(i, false);
    };
    // As the last member, observer is destroyed first, so no notice reaches the rows while they
    // are being torn down.
    observer =
        std::make_unique<TDocumentObserver>([this](const TDocumentNotice& n) { TakeNotice(n); });
}

TParamPanel::~TParamPanel() {
    RestoreService(&DataPanelServices::SetAllParam);
    RestoreService(&DataPanelServices::ShowParamText);
    RestoreService(&DataPanelServices::TrySetParam);
    RestoreService(&DataPanelServices::ParamTextApplied);
}

void TParamPanel::TakeNotice(const TDocumentNotice& n) {
    switch (n.change) {
    case TDocumentChange::Objects:
        // Object notices about other row kinds are not for this panel.
        if (n.kind != TRowKind::Param) break;
        // A reload (RefreshAllPanels after a load or an undo) rebuilds the values shown as well.
        if (MainConsole().DocReloading) SetparameterDisp();
        ShowParamRows();
        break;
    case TDocumentChange::Parameters: SetparameterDisp(); break;
    case TDocumentChange::ParameterValues: ShowParameter(); break;
    case TDocumentChange::ParameterStep:
        if (n.index >= 1 && n.index <= 14)
            PrmList[n.index]->Cbdelta->setText(ValueText15(Parameters[n.index].Delta));
        break;
    case TDocumentChange::AfterImageSwitch:
        // A checked button means after-images are off.
        if (afterImageButton) afterImageButton->setChecked(!CanAImg);
        break;
    default: break;
    }
}

// Each row is placed here by its index; ShowParamRows later places shown rows by their display
// place.
int TParamPanel::ApplyFontSize(int RowWidth) {
    metrics = PrmRowMetrics(panel->font(), RowWidth);
    for (int i = 1; i <= 14; ++i) {
        TPrmList& row = *PrmList[i];
        row.Btop = PrmRowTop(i, metrics.height);
        row.Layout(metrics);
    }
    return metrics.height;
}

void TParamPanel::Connect(TPrmList& row) {
    // i is captured by value so that each lambda belongs to its own row.
    const int i = row.Index();
    connect(row.Ebox, &QLineEdit::textEdited, this, [this, i] { ValueEdited(i); });
    // A stop concerns the text it computed: another text, typed or shown, is applied as any.
    connect(row.Ebox, &QLineEdit::textChanged, this,
            [i] { MainConsole().PrmStopped[std::size_t(i)] = false; });
    // A new step text clears the stop mark, so leaving the box computes it again.
    connect(row.Cbdelta, &QLineEdit::textChanged, this,
            [this, i] { stepStopped[std::size_t(i)] = false; });
    connect(row.Letter, &QToolButton::clicked, this, [this, i] { LetterClick(i); });
    Repeat->Attach(row);
    connect(row.btndelta, &QToolButton::clicked, this, [this, i] { StepModeClick(i); });
    connect(row.btnDup, &QToolButton::clicked, this, [this, i] { StepSizeClick(i, true); });
    connect(row.BtnDDwn, &QToolButton::clicked, this, [this, i] { StepSizeClick(i, false); });
    // A right click on the value edit opens the RowMenu callback instead of the edit's own menu.
    row.Ebox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(row.Ebox, &QLineEdit::customContextMenuRequested, this,
            [this, i](const QPoint& pos) { RowMenu(i, PrmList[i]->Ebox->mapToGlobal(pos)); });
    // Both edits send their keys, focus loss and double clicks to eventFilter, which finds the row
    // through RowOf.
    row.Ebox->installEventFilter(this);
    row.Cbdelta->installEventFilter(this);
}

// Returns 0 for any object that is not a row's edit, and eventFilter then passes the event on
// untouched.
int TParamPanel::RowOf(QObject* control) const {
    for (int i = 1; i <= 14; ++i)
        if (PrmList[i]->Ebox == control || PrmList[i]->Cbdelta == control) return i;
    return 0;
}

bool TParamPanel::eventFilter(QObject* watched, QEvent* event) {
    const int i = RowOf(watched);
    if (i == 0) return false;
    TPrmList& row = *PrmList[i];
    const bool value = watched == row.Ebox;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (value)
                ValueEntered(i);
            else
                StepEntered(i);
            // Returning true keeps the Enter key from reaching the line edit.
            return true;
        }
        // Alt+Left or Alt+Right changes the value by one step; Alt+Up or Alt+Down moves between
        // shown rows.
        if (value && k->modifiers().testFlag(Qt::AltModifier) &&
            (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Up ||
             k->key() == Qt::Key_Down)) {
            MoveFocus(i, k->key());
            return true;
        }
        return false;
    }
    case QEvent::FocusOut:
        if (value)
            ValueLeft(i);
        else if (!stepStopped[std::size_t(i)])
            StepEntered(i);
        // Returning false lets the edit handle its own loss of focus as well.
        return false;
    case QEvent::MouseButtonDblClick:
        if (value) {
            if (row.DoubleClickOn()) ValueDoubleClick(i);
        } else {
            StepDoubleClick(i);
        }
        // The double click is consumed in both edits, so the edit's own double-click handling does
        // not run.
        return true;
    default: return false;
    }
}

void TParamPanel::SetValueColour(int i, bool pending) {
    SetTextColour(*PrmList[i]->Ebox, pending);
}

// Blue marks a text not yet applied (or a stopped one); black marks one that matches what was
// applied.
void TParamPanel::SetTextColour(QLineEdit& e, bool pending) {
    QPalette p = e.palette();
    p.setColor(QPalette::Text, pending ? QColor(Qt::blue) : QColor(Qt::black));
    e.setPalette(p);
}

// Slot 0 lets SetAllParam return at once when no row is pending; it is recomputed there once rows
// are applied.
void TParamPanel::ValueEdited(int i) {
    auto& changed = MainConsole().Prmchanged;
    changed[std::size_t(i)] = true;
    changed[0] = true;
    SetValueColour(i, true);
}

// Rows go back to their index places with no display place, and PrmsorderList and the count are
// emptied.
void TParamPanel::Reset() {
    for (int i = 1; i <= 14; ++i) {
        TPrmList& row = *PrmList[i];
        row.SetTop(PrmRowTop(i, metrics.height));
        row.sorder = 0;
        row.Hide();
        row.ImgDef->clear();
    }
    PrmsorderList.fill(0);
    count = 0;
}

// In the first pass, a used parameter with no place in rows.order is appended and an unused one is
// removed. The second pass takes each row's place from RowPlaces and shows or hides the row.
// Finally SetPrmListSorder packs the shown rows into places 1..count, and the tops follow those
// places.
void TParamPanel::ShowParamRows() {
    auto& rows = PanelState.ParamRows;
    std::vector<bool> used(14);
    for (int i = 1; i <= 14; ++i) {
        // A row is used only if the parameter can have a row and its token appears in use.
        const bool u = ParamCanHaveRow(i) && ParamIsUsed(ParamTokenCodes[i]);
        used[std::size_t(i - 1)] = u;
        // An order value of 0 means the parameter has no place in the list.
        if (u && rows.order[i] == 0)
            AppendToOrder(rows, i);
        else if (!u && rows.order[i] > 0)
            RemoveFromOrder(rows, i);
    }
    const TRowPlaces places = RowPlaces(RowSlots(rows, used));
    count = 0;
    for (int i = 1; i <= 14; ++i) {
        TPrmList& row = *PrmList[i];
        row.sorder = places.sorder[std::size_t(i - 1)];
        if (used[std::size_t(i - 1)] && rows.DataVisible[i]) {
            ++count;
            // Only a hidden row is shown, so a row already on screen keeps its current look.
            if (row.Letter->isHidden()) row.Show();
        } else {
            row.Hide();
            // A parameter whose row is not shown is set back to variable.
            Parameters[i].variable = true;
        }
    }
    SetPrmListSorder();
    for (int i = 1; i <= 14; ++i) PrmList[i]->SetTop(PrmRowTop(PrmList[i]->sorder, metrics.height));
    // Lets the panel's height follow the new count.
    Rearrange();
    panel->repaint();
}

// Hidden rows keep the place RowPlaces gave them; shown rows are renumbered in list order. For
// example, if ShownRowsByPlace returns {7, 3, 0, …}, row 7 gets place 1 and row 3 gets place 2.
void TParamPanel::SetPrmListSorder() {
    std::array<bool, 15> shown{};
    std::array<int, 15> sorder{};
    for (int i = 1; i <= 14; ++i) {
        // A row counts as shown when its Letter button is not hidden.
        shown[std::size_t(i)] = !PrmList[i]->Letter->isHidden();
        sorder[std::size_t(i)] = PrmList[i]->sorder;
    }
    PrmsorderList = ShownRowsByPlace(shown, sorder);
    // The shown rows take the places of the list, so no two of them share a place.
    for (int k = 1; k <= 14; ++k)
        if (PrmsorderList[std::size_t(k)] > 0) PrmList[PrmsorderList[std::size_t(k)]]->sorder = k;
}

// Only a parameter that is defined by a formula gets a picture; otherwise the image is left as it
// is, and Reset is what clears it. The bitmap is at least 1×1, so a label that has not been sized
// still gives a valid picture. The text drawn is an equals token followed by the definition's
// display text.
void TParamPanel::ShowDefinition(int i) {
    TPrmList& row = *PrmList[i];
    const Tparam& p = Parameters[i];
    if (!p.Defmode) return;
    TBitmap picture(std::max(row.ImgDef->width(), 1), std::max(row.ImgDef->height(), 1));
    std::u16string text(1, tk::Eq);
    text += p.Defprm.DispType;
    DrawFormulaImage(picture, FormulaTextSize(), text, false, false, QString(), kDefinitionBack);
    row.ImgDef->setPixmap(QPixmap::fromImage(picture.Image()));
}

// Fills all 14 rows from Parameters, hidden ones included. Only a row already shown switches
// between Show and disabled according to its variable flag, the same way LetterClick does.
void TParamPanel::SetparameterDisp() {
    for (int i = 1; i <= 14; ++i) {
        TPrmList& row = *PrmList[i];
        const Tparam& p = Parameters[i];
        row.Ebox->setText(ValueText15(p.value));
        row.Letter->setChecked(!p.variable);
        row.btndelta->setText(p.Dsum ? QStringLiteral("+") : QStringLiteral("×"));
        row.Cbdelta->setText(ValueText15(p.Delta));
        ShowDefinition(i);
        if (!row.Letter->isHidden()) {
            if (p.variable)
                row.Show();
            else
                row.disabled();
        }
    }
    if (afterImageButton) afterImageButton->setChecked(!CanAImg);
}

void TParamPanel::paramInit() {
    ResetParameters();
    // The order matters: the interval is reset before RepeatIntervalReset lets the speed bar read
    // it, and SetparameterDisp comes last.
    RepeatInterval = RepeatIntervalBase;
    RepeatIntervalReset();
    SetparameterDisp();
}

void TParamPanel::paramInitPlus() {
    paramInit();
    std::u16string names;
    // Marks every parameter name and the values as changed, so that whatever depends on them is
    // brought up to date before the redraw.
    for (int i = 1; i <= 14; ++i) names += ParamTokenCodes[i];
    MarkNamesChanged(names);
    MarkValuesChanged();
    RedrawDocument();
}

// Returns true only when the parameter's value changed. Evaluation starts from the current value.
// A stopped evaluation returns false and leaves Prmchanged set, and ValueEntered relies on that to
// tell a stopped text from an applied one.
bool TParamPanel::ApplyParamText(int i) {
    if (i < 1 || i > 14) return false;
    Extended v = Parameters[i].value;
    QString text = PrmList[i]->Ebox->text();
    bool ok = false;
    bool stopped = false;
    {
        // A formula that takes long stops at a tap of Esc or F1 or a window closing.
        const AbortKeyWatch abortKeys;
        const EvalStopNotice notice;
        ok = EvaluateNumberText(text, v, true);
        stopped = notice.Stopped();
    }
    // A stopped evaluation leaves the value and the typed text, still to be applied.
    MainConsole().PrmStopped[std::size_t(i)] = stopped;
    if (stopped) return false;
    const bool changed = SetParamIfChanged(i, v);
    // A text that is no number leaves the value; the edit shows the value again.
    if (!ok) PrmList[i]->Ebox->setText(ValueText8(Parameters[i].value));
    // Clearing the pending mark is how SetAllParam and ValueEntered learn that the text was dealt
    // with.
    MainConsole().Prmchanged[std::size_t(i)] = false;
    SetValueColour(i, false);
    return changed;
}

// Each pending row is applied unless its last computation was stopped; a row that stays pending
// keeps slot 0 set. For example, if rows 2 and 5 are pending and row 5 was stopped, row 2 is
// applied and cleared while row 5 is skipped, so left becomes true and slot 0 stays set.
void TParamPanel::SetAllParam() {
    auto& pending = MainConsole().Prmchanged;
    if (!pending[0]) return;
    bool left = false;
    for (int i = 1; i <= 14; ++i) {
        if (!pending[std::size_t(i)]) continue;
        if (!MainConsole().PrmStopped[std::size_t(i)]) ApplyParamText(i);
        left = left || pending[std::size_t(i)];
    }
    pending[0] = left;
}

void TParamPanel::ShowParameter() {
    // setText does not emit textEdited, so the rows are not marked pending; a text that changes
    // does clear that row's PrmStopped through the textChanged connection.
    for (int i = 1; i <= 14; ++i) PrmList[i]->Ebox->setText(ValueText8(Parameters[i].value));
}

// Out-of-range ids are ignored. The ParameterStep case of TakeNotice rewrites the step text when
// the notice comes back.
void TParamPanel::SetStep(int id, Extended d) {
    if (id < 1 || id > 14) return;
    SetParamStep(id, d);
    NotifyDocument(TDocumentChange::ParameterStep, id);
}

void TParamPanel::FocusFirstRow() {
    // Does nothing if any value edit already has the focus.
    for (int i = 1; i <= 14; ++i)
        if (PrmList[i]->Ebox->hasFocus()) return;
    // Rebuilt first so that place 1 belongs to the row shown at the top now.
    SetPrmListSorder();
    if (PrmsorderList[1] > 0) PrmList[PrmsorderList[1]]->Ebox->setFocus();
}

void TParamPanel::ValueEntered(int i) {
    // The guard stops this handler from running again while a message moves the focus, which would
    // otherwise reach ValueLeft and call back here.
    if (handling) return;
    handling = true;
    auto& pending = MainConsole().Prmchanged;
    bool changed = false;
    // Only an edited text is applied: the text shows the value rounded, and reading it back
    // would move the value.
    if (pending[std::size_t(i)]) {
        changed = ApplyParamText(i);
        // Stopped: nothing else is applied now.
        if (pending[std::size_t(i)]) {
            handling = false;
            return;
        }
    }
    // SetAllParam reports nothing, so the values are compared before and after it to decide
    // whether to redraw, which happens at most once.
    std::array<Extended, 15> before{};
    for (int k = 1; k <= 14; ++k) before[std::size_t(k)] = Parameters[k].value;
    SetAllParam();
    for (int k = 1; k <= 14; ++k) changed = changed || before[std::size_t(k)] != Parameters[k].value;
    if (changed) RedrawDocument();
    handling = false;
}

void TParamPanel::ValueLeft(int i) {
    // A stopped text is not computed again when the edit loses focus; only Enter retries it.
    if (!MainConsole().PrmStopped[std::size_t(i)]) ValueEntered(i);
}

void TParamPanel::StepEntered(int i) {
    // Same re-entry guard as ValueEntered.
    if (handling) return;
    handling = true;
    Extended d = Parameters[i].Delta;
    QString text = PrmList[i]->Cbdelta->text();
    bool stopped = false;
    {
        // A formula that takes long stops at a tap of Esc or F1 or a window closing.
        const AbortKeyWatch abortKeys;
        const EvalStopNotice notice;
        EvaluateNumberText(text, d, true);
        stopped = notice.Stopped();
    }
    // A stopped formula stays typed and marked, the step as it was; leaving the box does not
    // compute it again, Enter does.
    stepStopped[std::size_t(i)] = stopped;
    // The box stays blue while its text waits; it turns black once the step is set.
    SetTextColour(*PrmList[i]->Cbdelta, stopped);
    if (!stopped) SetStep(i, d);
    handling = false;
}

// SwitchedStep recomputes the step for the new mode, and the button text shows the mode.
void TParamPanel::StepModeClick(int i) {
    Tparam& p = Parameters[i];
    p.Dsum = !p.Dsum;
    PrmList[i]->btndelta->setText(p.Dsum ? QStringLiteral("+") : QStringLiteral("×"));
    SetStep(i, SwitchedStep(p.Dsum, p.Delta));
}

void TParamPanel::StepSizeClick(int i, bool up) {
    const Extended delta = Parameters[i].Delta;
    // When StepSizeAbove or StepSizeBelow has no next size, the step stays as it is.
    if (const auto next = up ? StepSizeAbove(delta) : StepSizeBelow(delta)) SetStep(i, *next);
}

void TParamPanel::LetterClick(int i) {
    TPrmList& row = *PrmList[i];
    // A checked Letter fixes the parameter, so variable is the opposite of the button's state.
    Parameters[i].variable = !row.Letter->isChecked();
    if (Parameters[i].variable)
        row.Show();
    else
        row.disabled();
}

// With Left or Right the focus stays on the same row. With Up or Down it moves to the neighbouring
// shown place, and at either end it stays put. For example, with PrmsorderList {4, 9, 0, …} and i
// = 9, Up moves to row 4, while Down finds place 3 empty and stays on row 9.
void TParamPanel::MoveFocus(int i, int key) {
    int target = i;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        IncParameter(i, key == Qt::Key_Left ? -1 : 1, 1.0L);
    } else {
        int place = 0;
        for (int k = 1; k <= 14; ++k)
            if (PrmsorderList[std::size_t(k)] == i) place = k;
        const int next = key == Qt::Key_Up ? place - 1 : place + 1;
        if (place > 0 && next >= 1 && next <= 14 && PrmsorderList[std::size_t(next)] > 0)
            target = PrmsorderList[std::size_t(next)];
    }
    PrmList[target]->Ebox->setFocus();
}

void TParamPanel::ValueDoubleClick(int i) {
    TPrmList& row = *PrmList[i];
    // Keeps the whole record so a refused circular definition can be undone completely.
    const Tparam backup = Parameters[i];
    TTarvikfunction f;
    if (backup.Defmode) {
        f = backup.Defprm;
    } else {
        f.TextType = row.Ebox->text();
        CompileFormulaText(f, KindExpression);
    }
    Extended v = backup.value;
    ParamKeypad().SetPrmValue(*row.Letter, i, f, v, FromQColor(panel->palette().color(QPalette::Window)));

    Tparam& p = Parameters[i];
    // A formula that did not compile defines nothing.
    p.Defmode = !f.ExecType.empty() && !IsConstantFunction(f);
    bool refused = false;
    if (p.Defmode) {
        p.Defprm = f;
        if (CheckCircularReference(f)) {
            // Sets the old value through TrySetParam before restoring the record, then empties the
            // change sets the attempt marked.
            TrySetParam(i, backup.value);
            Parameters[i] = backup;
            ClearChangedSets();
            refused = true;
        }
    } else {
        // An empty or constant result removes any earlier definition; the value the keypad
        // returned is still taken.
        p.Defprm = BlankFunction;
    }
    // The value computed from a refused formula is not taken.
    if (!refused) SetParamIfChanged(i, v);
    // The rows are placed again because the new formula may make other parameters used or unused.
    ShowParamRows();
    SetparameterDisp();
    RedrawDocument();
}

void TParamPanel::StepDoubleClick(int i) {
    TPrmList& row = *PrmList[i];
    Extended d = Parameters[i].Delta;
    QFont font(QStringLiteral("Times New Roman"));
    font.setItalic(true);
    ParamKeypad().SetValuePlus(QStringLiteral("Stepsize="), font, d, row.Cbdelta,
                               FromQColor(panel->palette().color(QPalette::Window)));
    // Applied even when the keypad left d unchanged; SetStep then sets the same step again and
    // sends its notice.
    SetStep(i, d);
}
