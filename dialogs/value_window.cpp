/*
 * Builds and runs the dialog that evaluates six functions at one x, where x comes from its own
 * formula. The constructor places the x formula image above a splitter. The splitter has typeset
 * function images on the left and read-only value fields on the right. The constructor also
 * installs dialog services, so other code can ask whether the window exists or is visible and can
 * request new values. On show, the functions and the x formula are compiled and typeset, and x is
 * evaluated into YvalueValue; each activation and each showYvalue service call recomputes the six
 * values from it. Closing releases the tool button, redraws the document and clears FormYValue,
 * and the destructor puts the default services back.
 */
#include "dialogs/value_window.h"

#include "core/dialog_services.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/graph_window_services.h"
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
#include "engine/evaluator.h"
#include "links/graph_window_requests.h"
#include "platform/input_state.h"
#include "platform/extended.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace {

constexpr TColor PanelColor = 0xCFCFCF;

// The single window through the global FormYValue, or null when there is none; closeEvent and the
// destructor clear that global.
TFormYValue* OpenValueWindow() {
    return static_cast<TFormYValue*>(FormYValue.data());
}

// The value line follows the tool button.
void SetValueButton(bool Down) {
    SetGraphToolDown(TGraphToolButton::sbYvalue, &GraphWindowServices::sbYvalueDown, Down);
}

} // namespace

// Example: an effective value of 2.5 shows as 2.500000000000, with DecimalSep as the separator,
// and an undefined value shows ---.
QString ValueWindowText(const TValue& V) {
    return V.effective ? FormatFixed(V.value, 14, 12, DecimalSep) : QStringLiteral("---");
}

TFormYValue::TFormYValue(QWidget* Parent)
    : TDialogBase(YvalueFormOffset, TDialogAnchor::Screen, Parent), xImage(new TRowImage(this)),
      sbX(new QLabel(QStringLiteral("x="), this)), Panel3(new QWidget(this)),
      ScrollBox1(new QScrollArea), Splitter1(new QSplitter(Qt::Horizontal, Panel3)),
      Panel2(new QWidget) {
    setObjectName(QStringLiteral("FormYValue"));
    // The window deletes itself on close, so every close runs the destructor and ToggleValueWindow
    // builds a new window the next time.
    setAttribute(Qt::WA_DeleteOnClose);
    // A row is 2.5 times the formula text size, through Scaled; a size of 12 gives 30 before
    // scaling.
    Cheight = Scaled(FormulaTextSize() * 2.5L);
    MinWidth = PresentationMode ? 400 : 220;

    // The design: the x formula across the top, below it the rows' images, a splitter and the
    // rows' values. Sizes are design pixels until the form is scaled.
    const int designWidth = MinWidth + 100;
    // Outside presentation mode the design width is 220 + 100 = 320.
    resize(designWidth, 200);
    xImage->setObjectName(QStringLiteral("xImage"));
    // The image starts at 30 so the "x=" label fits at its left, keeps an 8 pixel right margin,
    // and is 3.2 text sizes tall.
    xImage->SetBounds(30, 4, designWidth - 30 - 8, RoundChecked(FormulaTextSize() * 3.2L));
    xImage->setMouseTracking(true);
    // Mouse moves and entries over the image refresh its hint through eventFilter.
    xImage->installEventFilter(this);
    xImage->OnClick = [this] { xImageClick(); };
    sbX->setObjectName(QStringLiteral("sbX"));
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(4, xImage->y() + xImage->height() + 4, designWidth - 8, 100);
    auto* fill = new QHBoxLayout(Panel3);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Splitter1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidget(new QWidget);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    SetPanelColour(ScrollBox1->widget(), PanelColor);
    SetPanelColour(ScrollBox1->viewport(), PanelColor);
    SetPanelColour(Panel2, PanelColor);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be dragged down to nothing.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(ScrollBox1);
    Splitter1->addWidget(Panel2);
    // With a design width of 320 the images get 128 and the values 184.
    Splitter1->setSizes({designWidth * 2 / 5, designWidth * 3 / 5 - 8});
    // Resizes of Panel2 are caught so the value fields can widen with it.
    Panel2->installEventFilter(this);

    // The design geometry above is scaled here; what follows uses Cheight and FontPixels, which
    // already carry the scale.
    ScaleFormControls(this);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    setFont(f);
    QFont xf = sbX->font();
    xf.setPixelSize(FontPixels(FormulaTextSize()));
    sbX->setFont(xf);
    sbX->adjustSize();
    // Places the label 4 pixels left of the x image, centred on it vertically.
    sbX->move(xImage->x() - sbX->width() - 4, xImage->y() + (xImage->height() - sbX->height()) / 2);
    setWindowTitle(QStringLiteral("関数値"));

    const QFont valueFont = TimesFont(FormulaTextSize());
    QWidget* images = ScrollBox1->widget();
    // The images' area is 804 wide, so long formulas scroll sideways; it is six rows plus 3 tall.
    images->resize(4 + 800, Cheight * 6 + 3);
    for (int i = 1; i <= 6; ++i) {
        TValueList& row = ValueList[i];
        row.VImage = new TRowImage(images);
        row.VImage->SetBounds(4, 0, 800, Cheight);
        row.VImage->setToolTip(QStringLiteral("関数の入力・訂正"));
        // i is captured by value, so each image opens the keypad on its own row.
        row.VImage->OnClick = [this, i] { Image1Click(i); };
        row.VEdit = new QLineEdit(Panel2);
        row.VEdit->setFont(valueFont);
        row.VEdit->setReadOnly(true);
        row.VEdit->setGeometry(20, 0, 100, Cheight);
        row.Letter = new QLabel(QStringLiteral("="), Panel2);
        row.Letter->setFont(valueFont);
        row.Letter->adjustSize();
        row.Letter->move(4, 0);
        // Row i shows entry i of YvalueFunctions until Func is changed.
        row.Func = i;
        // Row i's top is Cheight × (i − 1) + 3; with Cheight 30, row 3 starts at 63.
        row.SetTop(Cheight * (i - 1) + 3);
    }
    // Room for the six rows and the images' horizontal scroll bar.
    Panel3->setFixedHeight(Scaled(10) + ScrollBox1->horizontalScrollBar()->sizeHint().height() +
                           6 * Cheight);
    // The services look the window up through FormYValue instead of capturing this, so once the
    // global is cleared they answer false or do nothing.
    Dialogs().ValueWindowExists = [] { return OpenValueWindow() != nullptr; };
    Dialogs().ValueWindowVisible = [] {
        const TFormYValue* w = OpenValueWindow();
        return w && w->isVisible();
    };
    Dialogs().showYvalue = [] {
        if (TFormYValue* w = OpenValueWindow()) w->showYvalue();
    };
    // Cleared only now, so resize events during construction skip FormResize until every panel
    // exists.
    nowcreate = false;
    FormResize();
}

TFormYValue::~TFormYValue() {
    // The global is cleared only while it still names this window, so a newer window is never
    // lost.
    if (FormYValue == this) FormYValue = nullptr;
    // A default DialogServices gives the behaviour for when no value window exists.
    const DialogServices none;
    Dialogs().ValueWindowExists = none.ValueWindowExists;
    Dialogs().ValueWindowVisible = none.ValueWindowVisible;
    Dialogs().showYvalue = none.showYvalue;
}

void TFormYValue::ShowFunction() {
    for (int i = 1; i <= 6; ++i) {
        TValueList& row = ValueList[i];
        TTarvikfunction& F = YvalueFunctions[row.Func];
        CompileFormulaText(F, KindExplicit);
        TypesetInto(*row.VImage, F);
    }
}

void TFormYValue::ShowVx() {
    // The x formula has no variable, so the 0 passed as x does not matter; only the result in
    // YvalueValue is kept.
    CompileFormulaText(YvalueFunction, KindExpression);
    TypesetInto(*xImage, YvalueFunction);
    // A formula that takes minutes stops at a tap of Esc or F1 or a window closing.
    const AbortKeyWatch abortKeys;
    UndefinedWhenStopped(EvaluateAtX(YvalueFunction, RealValue(0), false, 0, YvalueValue));
}

void TFormYValue::showYvalue() {
    // One watch covers all six evaluations, so a stop ends the whole loop's long work.
    const AbortKeyWatch abortKeys;
    for (int i = 1; i <= 6; ++i) {
        TValueList& row = ValueList[i];
        const TTarvikfunction& F = YvalueFunctions[row.Func];
        TValue r = EmptyValue(1);
        // What a stop left unfinished shows no number; the next request computes it again.
        if (!F.ExecType.empty()) UndefinedWhenStopped(EvaluateAtX(F, YvalueValue, false, 0, r));
        row.VEdit->setText(ValueWindowText(r));
        // The number is read from its start.
        row.VEdit->setCursorPosition(0);
    }
}

void TFormYValue::Image1Click(int i) {
    TCalcForm* k = Keypad();
    if (!k || i < 1 || i > 6) return;
    // SetFunction can return after this window has been closed and deleted, so the guard is
    // checked before any member is touched.
    const QPointer<TFormYValue> self(this);
    TValueList& row = ValueList[i];
    k->SetFunction(row.Letter->text(), FormulaTextSize(), row.Letter->font(),
                   YvalueFunctions[row.Func], row.VImage, KindExplicit, BackgroundColor, 0);
    if (!self) return;
    // After an edit all rows are recompiled and recomputed, not just row i.
    ShowFunction();
    showYvalue();
}

void TFormYValue::xImageClick() {
    TCalcForm* k = Keypad();
    if (!k) return;
    const QPointer<TFormYValue> self(this);
    // The x formula is edited at FormulaSizeBase, while the rows use FormulaTextSize.
    k->SetFunction(sbX->text(), FormulaSizeBase, sbX->font(), YvalueFunction, xImage,
                   KindExpression, BackgroundColor, 0);
    if (!self) return;
    // The values follow when the window is activated again, the line at the next redraw.
    ShowVx();
    NotifyObjects(TRowKind::Param);
}

void TFormYValue::xImageMouseMove() {
    // The hint is rebuilt on each move, so it always shows the latest YvalueValue.
    xImage->setToolTip(NumberHint(YvalueValue));
}

void TFormYValue::FormActivate() {
    // Notifies the parameter rows first, then recomputes, so the values read whatever changed
    // while another window was active.
    NotifyObjects(TRowKind::Param);
    showYvalue();
}

void TFormYValue::showEvent(QShowEvent* e) {
    // Compiles and evaluates x before the base show, then redraws so the graph draws its line at
    // the new x.
    ShowFunction();
    ShowVx();
    TDialogBase::showEvent(e);
    RedrawDocument();
}

void TFormYValue::closeEvent(QCloseEvent* e) {
    TDialogBase::closeEvent(e);
    // A refused close leaves the button, the line and the global as they were.
    if (!e->isAccepted()) return;
    SetValueButton(false);
    RedrawDocument();
    // The global is cleared before deletion, so the services and ToggleValueWindow see no window.
    if (FormYValue == this) FormYValue = nullptr;
}

void TFormYValue::resizeEvent(QResizeEvent* e) {
    TDialogBase::resizeEvent(e);
    FormResize();
}

void TFormYValue::FormResize() {
    if (nowcreate) return;
    setMinimumWidth(Scaled(MinWidth));
    // The height is fixed to the rows' panel plus a 4 pixel margin; only the width can be changed.
    setFixedHeight(Panel3->y() + Panel3->height() + 4);
    // Panel3 stretches to the window's width minus a 4 pixel right margin.
    Panel3->resize(width() - Panel3->x() - 4, Panel3->height());
}

void TFormYValue::Panel2Resize() {
    for (int i = 1; i <= 6; ++i) {
        QLineEdit* edit = ValueList[i].VEdit;
        // Each value field reaches to 4 pixels short of Panel2's right edge; std::max keeps the
        // width from going negative when the pane is narrow.
        if (edit) edit->resize(std::max(0, Panel2->width() - edit->x() - 4), edit->height());
    }
}

void TFormYValue::changeEvent(QEvent* e) {
    TDialogBase::changeEvent(e);
    // Runs only when the window gains activation, not when it loses it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFormYValue::keyPressEvent(QKeyEvent* e) {
    // The window has no cancel button: Esc does not close it.
    if (e->key() == Qt::Key_Escape) return;
    TDialogBase::keyPressEvent(e);
}

bool TFormYValue::eventFilter(QObject* watched, QEvent* e) {
    // Enter is watched as well, so the hint is set before the first move.
    if (watched == xImage && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter))
        xImageMouseMove();
    if (watched == Panel2 && e->type() == QEvent::Resize) Panel2Resize();
    // The base result is returned, so watched events still reach their widgets.
    return TDialogBase::eventFilter(watched, e);
}

void ToggleValueWindow() {
    if (QWidget* integral = FormIvalue.data()) {
        RedrawDocument();
        integral->close();
    }
    if (TFormYValue* w = OpenValueWindow()) {
        // Closing deletes the window, so a second press ends it.
        w->close();
        return;
    }
    auto* w = new TFormYValue;
    // Set before show, so the services and the redraw in showEvent find the window.
    FormYValue = w;
    SetValueButton(true);
    w->show();
}
