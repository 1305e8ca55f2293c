/*
 * Implements the definite-integral window. ComputeIntegrals integrates each visible, defined
 * function 1..MaxYfx between two limit formulas by five-node Gauss quadrature over a chosen number
 * of slices, optionally minus a subtracted function and optionally in absolute value. The limits,
 * slice count, shaded and subtracted function and the area mode all live in the shared Iinterval;
 * the window edits them and redraws the document. showIvalue does nothing while Recalc is false,
 * and RB1Click and Rc1Click use that to redraw without recomputing. ToggleIntegralWindow keeps at
 * most one window through FormIvalue, and the constructor installs Dialogs() hooks that the
 * destructor removes.
 */
#include "dialogs/integral_window.h"

#include "core/dialog_services.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/graph_window_services.h"
#include "core/message_dialog.h"
#include "core/number_utils.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "datapanel/row_image.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/value_window_parts.h"
#include "document/document_redraw.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/eval_stop.h"
#include "engine/evaluator.h"
#include "engine/formula_number.h"
#include "engine/gauss_tables.h"
#include "engine/token_codes.h"
#include "links/graph_window_requests.h"
#include "platform/input_state.h"
#include "render/change_tracking.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QToolButton>

#include <cmath>

namespace {

// MaxSlices caps the slice count Edit10 accepts; Nodes is the number of Gauss nodes per slice,
// indexed 1..Nodes in GaussNodes and GaussWeights.
constexpr int MaxSlices = 200;
constexpr int Nodes = 5;
// Where a row of an undefined function is moved: out of sight.
constexpr int OutOfSight = -300;

// The cast assumes FormIvalue holds a TFormIvalue, as ToggleIntegralWindow stores it; null while
// no window exists.
TFormIvalue* OpenIntegralWindow() {
    return static_cast<TFormIvalue*>(FormIvalue.data());
}

// The limit lines and the shading follow the tool button.
void SetIntegralButton(bool Down) {
    SetGraphToolDown(TGraphToolButton::sbIvalue, &GraphWindowServices::sbIvalueDown, Down);
}

// A function counts as defined when its compiled form is not empty.
bool Defined(int n) {
    return !YfxFunctions[n].equation.ExecType.empty();
}

// A function number from the document: 0 (none) where it lies outside y1..y20.
int FunctionNo(int n) {
    // Out-of-range numbers such as 0 or a negative one give 0, which indexes row 0, the "none"
    // row.
    return n >= 1 && n <= MaxYfx ? n : 0;
}

// F's value at x, 0 where undefined; a stopped evaluation sets Stopped.
Extended RealPartAt(const TTarvikfunction& F, Extended x, bool& Stopped) {
    // Stopped is only ever set, never cleared, so one flag collects the outcome of many calls.
    TValue r = EmptyValue(1);
    if (EvaluateAtX(F, RealValue(x), false, 0, r) == EvalOutcome::Stopped) Stopped = true;
    return r.effective ? r.value : 0;
}

void Redraw() {
    RedrawDocument();
}

QLabel* NewLabel(const QString& Text, QWidget* Parent, const char* Name) {
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->adjustSize();
    return l;
}

} // namespace

// Gives nullopt when either limit has no value or the slice count is below 1; otherwise one entry
// per function number, empty where an evaluation stopped.
std::optional<TIntegrals> ComputeIntegrals() {
    const Tinterval& I = Iinterval;
    if (!I.Svalue.effective || !I.Evalue.effective || I.SliceNo < 1) return std::nullopt;
    const int slices = I.SliceNo;
    // Half the width of one slice; negative when the upper limit is below the lower.
    const Extended h = (I.Evalue.value - I.Svalue.value) / slices / 2;
    const int subtracted = FunctionNo(I.SFuncno);
    // The nodes and the subtracted function's values, shared by all twenty functions.
    std::vector<Extended> x(static_cast<std::size_t>(slices) * Nodes);
    std::vector<Extended> g(x.size(), 0);
    // A stopped evaluation counts as 0 in the sum: an integral it took part in is none.
    bool subtractedStopped = false;
    for (int k = 0; k < slices; ++k) {
        // The centre of slice k: with the numbers above, k = 0 gives 0 + 1 * 0.5 = 0.5 and k = 1
        // gives 0 + 3 * 0.5 = 1.5.
        const Extended c = I.Svalue.value + (2 * k + 1) * h;
        for (int j = 1; j <= Nodes; ++j) {
            // The flat index k * Nodes + (j - 1) lets at % Nodes + 1 recover j when the weights
            // are applied below.
            const std::size_t at = static_cast<std::size_t>(k) * Nodes + (j - 1);
            x[at] = h * GaussNodes[j] + c;
            // With no subtracted function g stays 0 everywhere, so the integral is of f alone.
            if (subtracted != 0)
                g[at] = RealPartAt(YfxFunctions[subtracted].equation, x[at], subtractedStopped);
        }
    }
    // Index 0 is never filled; rows are indexed by function number.
    TIntegrals integrals(MaxYfx + 1, Extended(0));
    for (int n = 1; n <= MaxYfx; ++n) {
        const TEquationFunction& f = YfxFunctions[n];
        // Undefined and hidden functions keep 0 here.
        if (!Defined(n) || !f.visible) continue;
        bool stopped = false;
        Extended S = 0;
        for (std::size_t at = 0; at < x.size(); ++at) {
            Extended d = RealPartAt(f.equation, x[at], stopped) - g[at];
            // In area mode each node takes |f - g|, so stretches where f lies below g add to the
            // sum instead of cancelling.
            if (I.AreaQ) d = std::fabs(d);
            S += GaussWeights[static_cast<int>(at % Nodes) + 1] * d;
        }
        // An empty entry is later shown as "---".
        if (subtractedStopped || stopped)
            integrals[static_cast<std::size_t>(n)].reset();
        else
            integrals[static_cast<std::size_t>(n)] = S * h;
    }
    return integrals;
}

QString IntegralText(std::optional<Extended> V) {
    // An empty, infinite or NaN value shows as "---".
    return V && std::isfinite(*V) ? FormatFixed(*V, 15, 14, DecimalSep) : QStringLiteral("---");
}

TFormIvalue::TFormIvalue(QWidget* Parent)
    : TDialogBase(IvalueFormOffset, TDialogAnchor::GraphWindow, Parent),
      EImage(new TRowImage(this)), SImage(new TRowImage(this)),
      sbEX(NewLabel(QStringLiteral("上限"), this, "sbEX")),
      sbSX(NewLabel(QStringLiteral("下限"), this, "sbSX")), Panel6(new QWidget(this)),
      Label1(NewLabel(QStringLiteral("表示"), Panel6, "Label1")),
      Label2(NewLabel(QStringLiteral("差"), Panel6, "Label2")),
      Label3(NewLabel(QStringLiteral("積分値"), Panel6, "Label3")), Panel1(new QWidget(Panel6)),
      Panel2(new QWidget(Panel6)), Panel5(new QWidget(this)), Btnarea1(new QToolButton(Panel5)),
      Btnarea2(new QToolButton(Panel5)), Label4(NewLabel(QStringLiteral("区画数"), Panel5, "Label4")),
      Edit10(new QLineEdit(QStringLiteral("10"), Panel5)), pmupper(new QMenu(this)),
      pmlower(new QMenu(this)) {
    setObjectName(QStringLiteral("FormIvalue"));
    // Closing deletes the window, which also clears the FormIvalue pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック")));
    setWindowTitle(QStringLiteral("定積分"));
    for (QLabel* l : {sbEX, sbSX, Label1, Label2, Label3, Label4}) l->adjustSize();
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel1->setToolTip(QStringLiteral("関数の積分領域をグラフ表示"));
    Panel2->setToolTip(QStringLiteral("指定した関数との差を積分"));

    // The design, in design pixels until the form is scaled: the two limits at the top, the
    // column titles and the rows in Panel6, the mode buttons and the slice count in Panel5.
    Panel1->setGeometry(PresentationMode ? 70 : 40, 22, 40, 100);
    // Wide enough for a negative number with 15 digits in the value column.
    Panel6->setGeometry(4, 0, PresentationMode ? 450 : 277, 120);
    // The right margin equals the left one: in normal mode 4 + 277 + 4 = 285.
    const int clientWidth = Panel6->x() + Panel6->width() + 4;
    Panel2->setGeometry(Panel1->x() + 44, Panel1->y(), 40, 100);
    const int imageLeft = 36;
    // Each limit image is three formula text heights tall.
    const int imageHeight = 3 * FormulaTextSize();
    EImage->SetBounds(imageLeft, 4, clientWidth - imageLeft - 4, imageHeight);
    SImage->SetBounds(imageLeft, EImage->y() + EImage->height(), clientWidth - imageLeft - 4,
                      imageHeight);
    for (TRowImage* image : {EImage, SImage}) {
        image->setMouseTracking(true);
        // The filter updates each image's tooltip with its limit's value as the pointer moves over
        // it.
        image->installEventFilter(this);
        image->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    EImage->setObjectName(QStringLiteral("EImage"));
    SImage->setObjectName(QStringLiteral("SImage"));
    // EImage edits the upper limit, SImage the lower one.
    EImage->OnClick = [this] { SImageClick(true); };
    SImage->OnClick = [this] { SImageClick(false); };
    Label1->move(Panel1->x() + 4, 4);
    Label2->move(Panel2->x() + 4, 4);
    Label3->move(Panel2->x() + 52, 4);
    Panel5->setGeometry(4, 0, Panel6->width(), 30);
    Btnarea1->setObjectName(QStringLiteral("Btnarea1"));
    Btnarea2->setObjectName(QStringLiteral("Btnarea2"));
    Btnarea1->setText(QStringLiteral("∫"));
    Btnarea2->setText(QStringLiteral("|∫|"));
    Btnarea1->setToolTip(QStringLiteral("定積分"));
    Btnarea2->setToolTip(QStringLiteral("面積"));
    auto* modes = new QButtonGroup(this);
    for (QToolButton* b : {Btnarea1, Btnarea2}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        modes->addButton(b);
    }
    Btnarea1->setGeometry(4, 3, 28, 24);
    Btnarea2->setGeometry(34, 3, 28, 24);
    Btnarea1->setChecked(true);
    Label4->move(80, 8);
    Edit10->setObjectName(QStringLiteral("Edit10"));
    Edit10->setToolTip(QStringLiteral("定積分の区画数"));
    Edit10->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit10));
    Edit10->setGeometry(Label4->x() + Label4->width() + 6, 4, 48, 22);
    // The height is temporary; PlaceRows fixes the final size from the rows.
    resize(clientWidth, 300);

    // Widgets made after this line miss this scaling pass and are sized with Scaled() directly.
    ScaleFormControls(this);

    const QFont rowFont = TimesFont(FormulaTextSize());
    const int radioW = Scaled(16), radioH = Scaled(17);
    // Row 0 is the "none" choice: its value edit is hidden and its shading button disabled, but
    // its subtraction button selects no subtracted function.
    for (int n = 0; n <= MaxYfx; ++n) {
        TIntegralList& row = ValueList[n];
        row.VEdit = new QLineEdit(Panel6);
        row.VEdit->setFont(rowFont);
        row.VEdit->setReadOnly(true);
        row.VEdit->move(Label3->x() - 4, 0);
        row.VEdit->setVisible(n != 0);
        row.Letter = new QLabel(n == 0 ? QStringLiteral(" 0") : QStringLiteral(" y%1").arg(n),
                                Panel6);
        row.Letter->setFont(rowFont);
        row.Letter->adjustSize();
        row.Letter->move(Scaled(8), 0);
        row.Dbtn = new QRadioButton(Panel1);
        row.Dbtn->setGeometry(Scaled(12), 0, radioW, radioH);
        row.Dbtn->setEnabled(n != 0);
        connect(row.Dbtn, &QRadioButton::clicked, this, [this, n] { RB1Click(n); });
        row.Sbtn = new QRadioButton(Panel2);
        row.Sbtn->setGeometry(Scaled(12), 0, radioW, radioH);
        connect(row.Sbtn, &QRadioButton::clicked, this, [this, n] { Rc1Click(n); });
    }
    // Each edit fills one row's pitch; the radio buttons stand level with their row's edit.
    const int pitch = Pitch();
    for (int n = 0; n <= MaxYfx; ++n) {
        TIntegralList& row = ValueList[n];
        row.VEdit->resize(Panel6->width() - row.VEdit->x() - 4, pitch);
        // hosei centres a radio button of height radioH in one row's pitch: a pitch of 20 and
        // radioH of 17 give Panel2's top minus (20 - 17) / 2, that is minus 1.
        row.hosei = Panel2->y() - (pitch - radioH) / 2;
    }

    // The rows start just below the lower-limit image.
    Panel6->move(Panel6->x(), SImage->y() + SImage->height() + 4);
    sbSX->move(Scaled(4), SImage->y() + SImage->height() / 2 - sbSX->height() / 2);
    sbEX->move(Scaled(4), EImage->y() + EImage->height() / 2 - sbEX->height() / 2);

    // Each item puts its caption in as the limit's formula.
    for (const char* caption : {"1", "2", "Pi/2", "Pi", "b", "q"}) {
        const QString text = QString::fromLatin1(caption);
        connect(pmupper->addAction(text), &QAction::triggered, this, [this, text] { Pi3Click(text); });
    }
    for (const char* caption : {"-1", "0", "1", "-Pi/2", "-Pi", "a", "p"}) {
        const QString text = QString::fromLatin1(caption);
        connect(pmlower->addAction(text), &QAction::triggered, this, [this, text] { p1Click(text); });
    }
    connect(EImage, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmupper->popup(EImage->mapToGlobal(at)); });
    connect(SImage, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmlower->popup(SImage->mapToGlobal(at)); });
    connect(Btnarea1, &QToolButton::clicked, this, [this] { Btnarea1Click(); });
    connect(Btnarea2, &QToolButton::clicked, this, [this] { Btnarea2Click(); });
    connect(Edit10, &QLineEdit::editingFinished, this, [this] { Edit10Exit(); });

    // The hooks look the window up through FormIvalue when called rather than capturing this, so
    // they find nothing once the window is gone.
    Dialogs().IntegralWindowExists = [] { return OpenIntegralWindow() != nullptr; };
    Dialogs().showIvalue = [] {
        if (TFormIvalue* w = OpenIntegralWindow()) w->showIvalue();
    };
    // Places the rows without values; showIvalue fills them in.
    PlaceRows(nullptr);
}

TFormIvalue::~TFormIvalue() {
    // Cleared here so that OpenIntegralWindow and the hooks stop finding this window before the
    // QObject base destructor would clear the pointer.
    if (FormIvalue == this) FormIvalue = nullptr;
    // A default-constructed DialogServices supplies the hooks' default values.
    const DialogServices none;
    Dialogs().IntegralWindowExists = none.IntegralWindowExists;
    Dialogs().showIvalue = none.showIvalue;
}

int TFormIvalue::Pitch() const {
    // Every row uses the same font, so row 1's label height serves for all rows.
    return ValueList[1].Letter->height() + 2;
}

// Rows stack by the number of defined functions up to n, so undefined ones leave no gap. With a
// pitch of 20 and y1 and y3 defined, row 1 sits at Panel2's top and row 3 at top + 20; row 0 goes
// one pitch below the last, at top + 40.
int TFormIvalue::IntegralRowTop(int n) const {
    const int pitch = Pitch();
    int count = 0;
    for (int i = 1; i <= (n == 0 ? MaxYfx : n); ++i)
        if (Defined(i)) ++count;
    return Panel2->y() - pitch + pitch * count + (n == 0 ? pitch : 0);
}

void TFormIvalue::showIvalue() {
    // While Recalc is false the rows keep their values.
    if (!Recalc) return;
    // A function that takes minutes stops at a tap of Esc or F1 or a window closing.
    const AbortKeyWatch abortKeys;
    const std::optional<TIntegrals> integrals = ComputeIntegrals();
    // Without both limits or a slice count every row shows "---".
    if (!integrals) {
        for (int n = 0; n <= MaxYfx; ++n) ValueList[n].VEdit->setText(QStringLiteral("---"));
        PlaceRows(nullptr);
        return;
    }
    PlaceRows(&*integrals);
}

void TFormIvalue::PlaceRows(const TIntegrals* Integrals) {
    const int pitch = Pitch();
    ValueList[0].SetTop(IntegralRowTop(0));
    // The panels end below row 0.
    const int bottom = IntegralRowTop(0) + pitch;
    for (int n = 1; n <= MaxYfx; ++n) {
        TIntegralList& row = ValueList[n];
        if (!Defined(n)) {
            // Undefined rows are moved out of sight rather than hidden.
            row.SetTop(OutOfSight);
            continue;
        }
        row.SetTop(IntegralRowTop(n));
        // Without values only the rows' places change.
        if (!Integrals) continue;
        if (!YfxFunctions[n].visible) {
            // A hidden function's row is hidden and reads 0.
            row.Hide();
            row.VEdit->setText(QStringLiteral("0"));
        } else {
            row.VEdit->setText(IntegralText((*Integrals)[static_cast<std::size_t>(n)]));
            row.Show();
        }
        // The number is read from its start.
        row.VEdit->setCursorPosition(0);
    }
    // The panels and the window follow the rows, so the window's fixed height grows and shrinks
    // with the number of defined functions.
    Panel6->resize(Panel6->width(), bottom + 4);
    Panel1->resize(Panel1->width(), bottom - Panel1->y() - 2);
    Panel2->resize(Panel2->width(), Panel1->height());
    Panel5->move(Panel5->x(), Panel6->y() + Panel6->height() + 8);
    setFixedSize(width(), Panel5->y() + Panel5->height() + 8);
}

void TFormIvalue::Typeset(bool Upper) {
    TypesetInto(Upper ? *EImage : *SImage, Upper ? Iinterval.Efunc : Iinterval.Sfunc);
}

void TFormIvalue::ShowIx() {
    // A limit that takes minutes stops at a tap of Esc or F1 or a window closing.
    const AbortKeyWatch abortKeys;
    // Lower limit first, then upper: each is compiled, typeset and evaluated at x = 0 into Svalue
    // or Evalue, and UndefinedWhenStopped takes the outcome of the evaluation.
    for (const bool upper : {false, true}) {
        TTarvikfunction& F = upper ? Iinterval.Efunc : Iinterval.Sfunc;
        CompileFormulaText(F, KindExpression);
        Typeset(upper);
        UndefinedWhenStopped(
            EvaluateAtX(F, RealValue(0), false, 0, upper ? Iinterval.Evalue : Iinterval.Svalue));
    }
}

void TFormIvalue::SImageClick(bool Upper) {
    TCalcForm* k = Keypad();
    if (!k) return;
    // The keypad call may let the window close and be deleted; the guarded pointer notices and the
    // rest is skipped.
    const QPointer<TFormIvalue> self(this);
    // Set while the keypad edits a limit so that SetIntervalS and SetIntervalE ignore drags
    // meanwhile.
    OnchangeEnabled = true;
    QLabel* label = Upper ? sbEX : sbSX;
    k->SetFunction(label->text(), FormulaSizeBase, label->font(),
                   Upper ? Iinterval.Efunc : Iinterval.Sfunc, Upper ? EImage : SImage,
                   KindExpression, BackgroundColor, 0);
    if (!self) return;
    ShowIx();
    OnchangeEnabled = false;
    Redraw();
    NotifyObjects(TRowKind::Param);
}

void TFormIvalue::SetLimitText(bool Upper, const QString& Text) {
    TTarvikfunction& F = Upper ? Iinterval.Efunc : Iinterval.Sfunc;
    // Only compiled and typeset here; the redraw evaluates it.
    F.TextType = Text;
    CompileFormulaText(F, KindExpression);
    Typeset(Upper);
    OnchangeEnabled = false;
    // The redraw evaluates the limits anew.
    Redraw();
    NotifyObjects(TRowKind::Param);
}

void TFormIvalue::Pi3Click(const QString& Caption) {
    SetLimitText(true, Caption);
}

void TFormIvalue::p1Click(const QString& Caption) {
    SetLimitText(false, Caption);
}

void TFormIvalue::SetIntervalS(Extended x) {
    // While a limit is being edited in the keypad, a drag of it is ignored.
    if (OnchangeEnabled) return;
    Iinterval.Svalue = RealValue(x);
    // Written without an exponent: a formula reads "E" as the point E.
    Iinterval.Sfunc.TextType = FormulaNumberText(x);
    ShowIx();
    Redraw();
}

void TFormIvalue::SetIntervalE(Extended x) {
    if (OnchangeEnabled) return;
    Iinterval.Evalue = RealValue(x);
    Iinterval.Efunc.TextType = FormulaNumberText(x);
    ShowIx();
    Redraw();
}

bool TFormIvalue::Sdraggable() const {
    // A limit can be dragged only while the window is shown and the limit is a visible constant.
    return isVisible() && IsConstantFunction(Iinterval.Sfunc) && Iinterval.Sfunc.visible;
}

bool TFormIvalue::Edraggable() const {
    return isVisible() && IsConstantFunction(Iinterval.Efunc) && Iinterval.Efunc.visible;
}

void TFormIvalue::RB1Click(int n) {
    // DFuncno picks the shaded function.
    Iinterval.DFuncno = n;
    // Only the shading follows; the integrals stay.
    Recalc = false;
    Redraw();
    Recalc = true;
}

void TFormIvalue::Rc1Click(int n) {
    // The subtracted function changes every integral, so the values are recomputed after the
    // guarded redraw.
    Iinterval.SFuncno = n;
    Recalc = false;
    Redraw();
    Recalc = true;
    showIvalue();
}

void TFormIvalue::Btnarea1Click() {
    // Unlike the radio buttons, no Recalc guard surrounds this redraw.
    Iinterval.AreaQ = false;
    Redraw();
}

void TFormIvalue::Btnarea2Click() {
    Iinterval.AreaQ = true;
    Redraw();
}

void TFormIvalue::Edit10Exit() {
    // The error box below takes the focus, which finishes the edit again; the flag keeps that from
    // running this a second time.
    if (checkingSlices) return;
    const QScopedValueRollback<bool> busy(checkingSlices, true);
    std::int32_t n = Iinterval.SliceNo;
    if (!ValidateIntEdit(*Edit10, n)) return;
    // Only 1..200 are accepted: 0 or 250 brings the error box and puts the current count back; the
    // validator admits digits only, so no sign can be typed.
    if (n >= 1 && n <= MaxSlices) {
        Iinterval.SliceNo = n;
        // Formulas that integrate follow the new count.
        MarkNamesChanged(std::u16string(1, tk::Intgr));
        MarkValuesChanged();
        Redraw();
        return;
    }
    MsgBox(QStringLiteral("区画数は200以下の自然数です"), TMsgDlgType::mtError, mbOK);
    Edit10->setText(QString::number(Iinterval.SliceNo));
}

void TFormIvalue::SImageMouseMove() {
    // The tooltip reads the limit's current value at each move or entry.
    SImage->setToolTip(NumberHint(Iinterval.Svalue));
}

void TFormIvalue::EImageMouseMove() {
    EImage->setToolTip(NumberHint(Iinterval.Evalue));
}

void TFormIvalue::showEvent(QShowEvent* e) {
    // The controls are filled from Iinterval before the base class places and shows the window.
    OnchangeEnabled = false;
    Recalc = true;
    const TIntegralList& shaded = ValueList[FunctionNo(Iinterval.DFuncno)];
    // Row 0's shading button is disabled, so with no shaded function the shading buttons stay as
    // they are.
    if (shaded.Dbtn->isEnabled()) shaded.Dbtn->setChecked(true);
    ValueList[FunctionNo(Iinterval.SFuncno)].Sbtn->setChecked(true);
    (Iinterval.AreaQ ? Btnarea2 : Btnarea1)->setChecked(true);
    Edit10->setText(QString::number(Iinterval.SliceNo));
    ShowIx();
    TDialogBase::showEvent(e);
    // The redraw follows the showing so the graph shows the limits and shading.
    Redraw();
}

void TFormIvalue::closeEvent(QCloseEvent* e) {
    TDialogBase::closeEvent(e);
    // Only a close that went through turns the tool button off.
    if (!e->isAccepted()) return;
    SetIntegralButton(false);
    Redraw();
    // Cleared at once rather than at deletion, so a toggle right after opens a new window.
    if (FormIvalue == this) FormIvalue = nullptr;
}

void TFormIvalue::keyPressEvent(QKeyEvent* e) {
    // The window has no cancel button: Esc does not close it.
    if (e->key() == Qt::Key_Escape) return;
    TDialogBase::keyPressEvent(e);
}

bool TFormIvalue::eventFilter(QObject* watched, QEvent* e) {
    // Both move and entry refresh the tooltip; the base filter then takes pointer focus on entry.
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        if (watched == SImage) SImageMouseMove();
        if (watched == EImage) EImageMouseMove();
    }
    return TDialogBase::eventFilter(watched, e);
}

// An open window is closed and so deleted; otherwise a new one is made and stored in FormIvalue
// before it is shown, so its showing and the hooks find it.
void ToggleIntegralWindow() {
    if (TFormIvalue* w = OpenIntegralWindow()) {
        w->close();
        return;
    }
    auto* w = new TFormIvalue;
    FormIvalue = w;
    SetIntegralButton(true);
    w->show();
}
