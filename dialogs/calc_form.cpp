/*
 * A formula keypad dialog: the line edit Editcalc is lexed after each change into display tokens,
 * which are drawn into a preview picture shown by EqualImage. Key buttons on four tab pages, and
 * the arrow, BS and Del buttons, each take Line(), change it through a keypad-line helper, and
 * write it back with SetLine(), which relexes and redraws once. The changing flag keeps these
 * programmatic writes from also triggering the textChanged handler. The constructor lets other
 * code set EditCheck's text and reach the preview picture through two dialog services, and the
 * destructor puts back their defaults. An event filter handles Shift+click menus, Enter and Escape
 * in the edit, dragging the preview sideways, and showing key hints.
 */
#include "dialogs/calc_form.h"

#include "core/dialog_services.h"
#include "core/message_dialog.h"
#include "core/numeric.h"
#include "core/registry_settings.h"
#include "core/ui_scale.h"
#include "core/value_modes.h"
#include "core/window_offsets.h"
#include "dialogs/calc_trace.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/keypad_keys.h"
#include "dialogs/keypad_preview.h"
#include "engine/lexer.h"
#include "links/markup_menu_link.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page a key stands on: numbers and operators, parameters and points, user functions,
// geometry.
int PageOf(const QString& Name) {
    // The prefixes are tested before the geometry table, so a name starting with "sbp", "snpnt" or
    // "sbf" never reaches page 3. For example, "sbf3" lands on page 2, and an unknown name lands
    // on page 0.
    if (Name.startsWith(QStringLiteral("sbp")) || Name.startsWith(QStringLiteral("snpnt")))
        return 1;
    if (Name.startsWith(QStringLiteral("sbf"))) return 2;
    for (const GeometryKey& g : GeometryKeys)
        if (Name == QString::fromLatin1(g.key)) return 3;
    return 0;
}

// Keys fill their page row by row: the key with count 7 goes to row 7/6 = 1, column 7%6 = 1.
constexpr int KeyColumns = 6;

} // namespace

// LfontHeight is 2.5 times the scaled formula size, rounded. Storing this in CalcForm lets
// Keypad() find the form.
TCalcForm::TCalcForm(QWidget* Parent)
    : TDialogBase(CalcFormOffset, TDialogAnchor::GraphWindow, Parent),
      Editcalc(new QLineEdit(this)), EditCheck(new QLineEdit(this)),
      LblFunction(new QLabel(this)), EqualImage(nullptr), PanelImage(new QWidget(this)),
      sbShowArea(new QToolButton(this)), btnSendTo(new QPushButton(this)),
      Pages(new QTabWidget(this)), hintbar(new QLabel(this)), Memo2(new QPlainTextEdit(this)),
      LfontHeight(static_cast<int>(Round(Scaled(FormulaSizeBase) * 2.5L))) {
    setObjectName(QStringLiteral("CalcForm"));
    CalcForm = this;
    setWindowTitle(QStringLiteral("関数電卓"));
    setModal(false);
    Editcalc->setObjectName(QStringLiteral("Editcalc"));
    // Input methods are off, so each key press reaches the filter as a plain character for the
    // brake check.
    Editcalc->setAttribute(Qt::WA_InputMethodEnabled, false);
    Editcalc->installEventFilter(this);
    AttachMarkupMenu(Editcalc, KeypadEditTarget);
    EditCheck->setObjectName(QStringLiteral("EditCheck"));
    EditCheck->setReadOnly(true);
    PanelImage->setObjectName(QStringLiteral("PanelImage"));
    // The panel is two pixels taller than the picture, and the image sits at (1,1), which leaves a
    // one-pixel margin.
    PanelImage->setFixedHeight(picture.Height() + 2);
    PanelImage->setAutoFillBackground(true);
    EqualImage = new QLabel(PanelImage);
    EqualImage->setObjectName(QStringLiteral("EqualImage"));
    EqualImage->setGeometry(1, 1, picture.Width(), picture.Height());
    EqualImage->installEventFilter(this);
    LblFunction->setObjectName(QStringLiteral("LblFunction"));
    sbShowArea->setObjectName(QStringLiteral("sbShowArea"));
    sbShowArea->setCheckable(true);
    sbShowArea->setChecked(FunctionArea);
    // No key button takes focus, so Editcalc keeps its caret and selection while keys are clicked.
    sbShowArea->setFocusPolicy(Qt::NoFocus);
    connect(sbShowArea, &QToolButton::clicked, this, [this](bool Down) {
        FunctionArea = Down;
        EditCalcChange();
    });
    btnSendTo->setObjectName(QStringLiteral("btnSendTo"));
    btnSendTo->setFocusPolicy(Qt::NoFocus);
    // With autoDefault off, Enter never clicks a button; keyPressEvent and the filter turn Enter
    // into a send.
    btnSendTo->setAutoDefault(false);
    connect(btnSendTo, &QPushButton::clicked, this, &TCalcForm::BtnSendToClick);
    hintbar->setObjectName(QStringLiteral("hintbar"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copy1 = PopupMenu1->addAction(QStringLiteral("Copy"), this, &TCalcForm::CopyResult);
    Copy1->setObjectName(QStringLiteral("Copy1"));
    PanelImage->installEventFilter(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    // The trace memo stays hidden unless Alt is held when the form opens; see ApplyShowModifiers.
    Memo2->hide();

    auto* calc = new QPushButton(QStringLiteral("計算"), this);
    calc->setObjectName(QStringLiteral("BtnCalc"));
    connect(calc, &QPushButton::clicked, this, &TCalcForm::Calculate);
    auto* copy = new QPushButton(QStringLiteral("Copy"), this);
    copy->setObjectName(QStringLiteral("BtnCopy"));
    connect(copy, &QPushButton::clicked, this, &TCalcForm::CopyResult);
    auto* bs = new QPushButton(QStringLiteral("BS"), this);
    bs->setObjectName(QStringLiteral("BtnBS"));
    connect(bs, &QPushButton::clicked, this, &TCalcForm::BackSpace);
    auto* del = new QPushButton(QStringLiteral("Del"), this);
    del->setObjectName(QStringLiteral("BtnDel"));
    connect(del, &QPushButton::clicked, this, &TCalcForm::DeleteKey);
    auto* left = new QPushButton(QStringLiteral("←"), this);
    // The arrow buttons move the caret by one step through MoveCaret, and SetLine then redraws.
    connect(left, &QPushButton::clicked, this, [this] {
        KeypadLine l = Line();
        MoveCaret(l, -1);
        SetLine(l);
    });
    auto* right = new QPushButton(QStringLiteral("→"), this);
    connect(right, &QPushButton::clicked, this, [this] {
        KeypadLine l = Line();
        MoveCaret(l, 1);
        SetLine(l);
    });

    auto* result = new QHBoxLayout;
    result->addWidget(calc);
    result->addWidget(EditCheck, 1);
    result->addWidget(copy);
    auto* editing = new QHBoxLayout;
    for (QPushButton* b : {left, right, bs, del, btnSendTo}) {
        b->setAutoDefault(false);
        editing->addWidget(b);
    }
    for (QPushButton* b : {calc, copy}) b->setAutoDefault(false);
    auto* label = new QVBoxLayout;
    label->addWidget(LblFunction, 1);
    label->addWidget(sbShowArea, 0, Qt::AlignLeft);
    auto* preview = new QHBoxLayout;
    preview->addLayout(label);
    preview->addWidget(PanelImage, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Editcalc);
    layout->addLayout(preview);
    layout->addLayout(result);
    layout->addLayout(editing);
    layout->addWidget(Pages, 1);
    layout->addWidget(hintbar);
    layout->addWidget(Memo2, 1);
    BuildPages();
    // The fixed size makes the dialog follow its layout. ApplyShowModifiers lifts this while Alt
    // is held.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // SetLine and EditCalcChange set changing around their own writes, so only user typing reaches
    // this handler.
    connect(Editcalc, &QLineEdit::textChanged, this, [this] {
        if (!changing) EditCalcChange();
    });
    ConnectCalcTrace(*Memo2);
    Dialogs().SetCalcResultText = [this](const QString& s) { EditCheck->setText(s); };
    Dialogs().CalcEqualImage = [this] { return &picture; };
    HintsFollowMenu(this);
    Init();
    EnableVariableButtons(false, false, false);
    EditCalcChange();
}

// Putting back the defaults from an empty DialogServices keeps the services from calling into the
// destroyed form.
TCalcForm::~TCalcForm() {
    const DialogServices none;
    DisconnectCalcTrace();
    Dialogs().SetCalcResultText = none.SetCalcResultText;
    Dialogs().CalcEqualImage = none.CalcEqualImage;
}

// Each key becomes a button named after its key, and a click presses that key by name. The caption
// falls back to the trimmed key text. A leading '|' is dropped from the hint, so "|abc" becomes
// "abc".
void TCalcForm::BuildPages() {
    static const char* const titles[] = {"関数1", "関数2", "関数3", "関数4"};
    QGridLayout* grids[4];
    int counts[4] = {};
    for (int p = 0; p < 4; ++p) {
        auto* page = new QWidget(Pages);
        grids[p] = new QGridLayout(page);
        grids[p]->setSpacing(1);
        Pages->addTab(page, QString::fromUtf8(titles[p]));
    }
    keys = KeypadKeyTable();
    for (const KeypadKey& k : keys) {
        const int p = PageOf(k.name);
        auto* b = new QPushButton(k.caption.isEmpty() ? k.text.trimmed() : k.caption,
                                  Pages->widget(p));
        b->setObjectName(k.name);
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("hint", k.hint.startsWith(u'|') ? k.hint.mid(1) : k.hint);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, name = k.name] { PressKey(name); });
        grids[p]->addWidget(b, counts[p] / KeyColumns, counts[p] % KeyColumns);
        ++counts[p];
    }
}

// Without a selection, selStart is the caret and the length is 0. With one, they are the
// selection's start and length.
KeypadLine TCalcForm::Line() const {
    KeypadLine l{Editcalc->text(), Editcalc->cursorPosition(), 0};
    if (Editcalc->hasSelectedText()) {
        l.selStart = Editcalc->selectionStart();
        l.selLength = static_cast<int>(Editcalc->selectedText().size());
    }
    return l;
}

// A positive length restores the selection; otherwise the caret goes to selStart. The final
// EditCalcChange is the single relex for the change.
void TCalcForm::SetLine(const KeypadLine& L) {
    changing = true;
    Editcalc->setText(L.text);
    if (L.selLength > 0)
        Editcalc->setSelection(L.selStart, L.selLength);
    else
        Editcalc->setCursorPosition(L.selStart);
    changing = false;
    EditCalcChange();
}

// The lexer may rewrite the line. When it does, the new text is written back under the guard with
// the caret at l.selStart, before the preview is drawn and the image is moved by the drawn width.
void TCalcForm::EditCalcChange() {
    EditCheck->clear();
    KeypadLine l = Line();
    std::u16string tokens;
    LexKeypadLine(l, Cfunction.TextType, tokens, brake);
    Cfunction.DispType = tokens;
    if (l.text != Editcalc->text()) {
        changing = true;
        Editcalc->setText(l.text);
        Editcalc->setCursorPosition(l.selStart);
        changing = false;
    }
    rightEnd = DrawKeypadPreview(picture, tokens).rightEnd;
    EqualImage->move(PreviewLeftAfterDraw(PanelImage->width(), EqualImage->x(), rightEnd),
                     EqualImage->y());
    ShowPicture();
}

void TCalcForm::ShowPicture() {
    EqualImage->setPixmap(QPixmap::fromImage(picture.Image()));
}

// An unknown name changes nothing and returns false.
bool TCalcForm::PressKey(const QString& Name) {
    const KeypadKey* k = FindKeypadKey(keys, Name);
    if (!k) return false;
    KeypadLine l = Line();
    PressKeypadKey(l, *k);
    SetLine(l);
    return true;
}

void TCalcForm::BackSpace() {
    KeypadLine l = Line();
    DeleteAtCaret(l, true);
    SetLine(l);
}

void TCalcForm::DeleteKey() {
    KeypadLine l = Line();
    DeleteAtCaret(l, false);
    SetLine(l);
}

// The preview is redrawn only when the calculation reports success.
void TCalcForm::Calculate() {
    if (CalculateKeypadFormula(Cfunction, Sources)) ShowPicture();
}

void TCalcForm::CopyResult() {
    QGuiApplication::clipboard()->setText(EditCheck->text());
}

// Closing through CloseKeypad also resets the line and the target. Opening shows the form without
// a modal run.
void TCalcForm::ToggleCalculator() {
    if (isVisible()) {
        CloseKeypad();
        return;
    }
    show();
    Editcalc->setFocus();
}

// Each key's visibility is decided from its object name and the mode.
void TCalcForm::ApplyComplexMode(bool ComplexMode) {
    for (QPushButton* b : Pages->findChildren<QPushButton*>())
        b->setVisible(KeypadKeyVisible(b->objectName(), ComplexMode));
}

// Alt held at show time fills and shows the trace memo, lifts the fixed size and adds a size grip.
// Without Alt the layout becomes fixed again.
void TCalcForm::ApplyShowModifiers(Qt::KeyboardModifiers Modifiers) {
    const bool sizeable = Modifiers.testFlag(Qt::AltModifier);
    if (sizeable) FillCalcTraceMemo(*Memo2);
    Memo2->setVisible(sizeable);
    layout()->setSizeConstraint(sizeable ? QLayout::SetDefaultConstraint
                                         : QLayout::SetFixedSize);
    setSizeGripEnabled(sizeable);
    if (sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

// When a panel row height is known, the picture becomes Scaled(40) plus that height, and both the
// panel and the image follow. The send button's caption depends on whether the label has text and
// on FIdentity.
void TCalcForm::showEvent(QShowEvent* e) {
    ApplyShowModifiers(QGuiApplication::queryKeyboardModifiers());
    if (PanelRowHeight > 0) {
        picture.SetSize(picture.Width(), Scaled(40) + PanelRowHeight);
        PanelImage->setFixedHeight(picture.Height() + 2);
        EqualImage->resize(picture.Width(), picture.Height());
    }
    QFont f = LblFunction->font();
    f.setPixelSize(std::max(1, LfontHeight));
    LblFunction->setFont(f);
    if (auto* log = findChild<QPushButton*>(QStringLiteral("SBLog")))
        log->setProperty("hint", LocaliseHint(LogKeyHint(LogMode)));
    ApplyComplexMode(ComplexMode);
    sbShowArea->setChecked(FunctionArea);
    EditCalcChange();
    btnSendTo->setText(SendKeyCaption(!LblFunction->text().isEmpty(), FIdentity));
    TDialogBase::showEvent(e);
    Editcalc->setFocus();
}

// Cancel returns false and keeps the line; OK closes and resets.
bool TCalcForm::AskCancel() {
    if (!MsgBox(QStringLiteral("入力を中断します"), TMsgDlgType::mtWarning, mbOK | mbCancel))
        return false;
    CloseKeypad();
    return true;
}

// Resetting here clears the target, so ShowModalOver sees an empty target after a window close.
void TCalcForm::closeEvent(QCloseEvent* e) {
    ResetKeypad();
    TDialogBase::closeEvent(e);
}

// Escape is handled before the base class, so QDialog's own reject on Escape never runs.
void TCalcForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        AskCancel();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BtnSendToClick();
        return;
    }
    TDialogBase::keyPressEvent(e);
}

// Shift+press on the edit sends it a context-menu event at the click, which opens the edit's own
// menu. On the preview it opens PopupMenu1 instead.
bool TCalcForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->modifiers().testFlag(Qt::ShiftModifier) &&
        (watched == Editcalc || watched == EqualImage || watched == PanelImage)) {
        // Shift+click opens the edit's own context menu, or the preview's menu.
        const auto* m = static_cast<QMouseEvent*>(e);
        if (watched == Editcalc) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, m->position().toPoint(),
                                   m->globalPosition().toPoint(), m->modifiers());
            QCoreApplication::sendEvent(Editcalc, &menu);
        } else {
            PopupMenu1->popup(m->globalPosition().toPoint());
        }
        return true;
    }
    if (watched == Editcalc && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            AskCancel();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            BtnSendToClick();
            return true;
        }
        // A single typed character may be swallowed by brake, so it never reaches the edit.
        if (k->text().size() == 1 && brake.SwallowKey(k->text().front())) return true;
    } else if (watched == EqualImage) {
        // A press records the global x and the image's left edge. Each move passes the offset to
        // DragPreviewLeft: a press at 500 with the left edge at 10, then a move to 530, gives
        // DragPreviewLeft(10, 30, panel width, image width).
        const auto x = [e] {
            return static_cast<QMouseEvent*>(e)->globalPosition().toPoint().x();
        };
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            dragging = true;
            dragX = x();
            dragPanelX = EqualImage->x();
            return true;
        case QEvent::MouseMove:
            if (dragging)
                EqualImage->move(DragPreviewLeft(dragPanelX,
                                                 x() - dragX,
                                                 PanelImage->width(), EqualImage->width()),
                                 EqualImage->y());
            return dragging;
        case QEvent::MouseButtonRelease: dragging = false; return true;
        default: break;
        }
    } else if (e->type() == QEvent::Enter) {
        const QVariant hint = watched->property("hint");
        if (hint.isValid()) hintbar->setText(hint.toString());
    } else if (e->type() == QEvent::Leave && watched->property("hint").isValid()) {
        // Off the keys the bar shows no key's hint.
        hintbar->clear();
    }
    return TDialogBase::eventFilter(watched, e);
}

// Returns null when CalcForm holds no TCalcForm.
TCalcForm* Keypad() {
    return dynamic_cast<TCalcForm*>(CalcForm.data());
}
