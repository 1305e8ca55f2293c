/*
 * Builds and runs the note window. Its four tab pages hold working copies of the document's
 * sticker lines, script lines, data table and plain note. The pages are filled from MemoLines and
 * SimpleMemoLines, and the applied* snapshots let the window tell whether edits are pending. An
 * apply compiles the sticker and script lines as one list, copies the working sticker style into
 * the document's globals, then writes the grid into the table; OK also closes the window. A
 * document observer refills pages without pending edits after notes are read or an undo/redo.
 * Closing stores the size, page and grid cell into globals.
 */
#include "notes/doc_form.h"

#include "core/data_table.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/notes_services.h"
#include "core/number_utils.h"
#include "core/start_globals.h"
#include "core/text_utils.h"
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/picker_hover.h"
#include "dialogs/set_color_form.h"
#include "dialogs/value_window_parts.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "document/project_writer.h"
#include "engine/token_table.h"
#include "links/markup_menu_link.h"
#include "links/project_hooks.h"
#include "links/row_editors.h"
#include "notes/table_grid.h"
#include "platform/hidden_dialogs.h"
#include "render/change_tracking.h"
#include "script/macro_compile.h"
#include "script/note_storage.h"
#include "script/sticker_host.h"
#include "script/sticker_layout.h"
#include "script/sticker_parse.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// These are kept across windows: FormCloseQuery writes them on every close, and the next window
// reads them at its first show. The grid values are never below 1 because FormCloseQuery clamps
// them there, matching the 1-based table loops in this code.
int NotePageIndex = 0;
int NoteGridCol = 1;
int NoteGridRow = 1;

namespace {

// TabHighlighted tests a tab by comparing its colour with this value, so marking and testing must
// use the same constant.
constexpr TColor HighlightedTabColour = 0xFF0000; // blue
// Sizes the sticker text may take; 4 or less is ignored, and the size is kept in a byte.
constexpr int SmallestTextSize = 5;
// ApplyNoteText clamps a larger number down instead of rejecting it: 300 becomes 255. A size of 4
// or less keeps the previous mlsize.
constexpr int LargestTextSize = 255;

// A page's lines as a memo holds them: none for an empty page.
QStringList PageLines(const QPlainTextEdit& Memo) {
    const QString text = Memo.toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo maps to an empty list.
    // For example, "a\nb" gives two lines, and a trailing newline gives a final empty line.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// This is the inverse of PageLines: an empty list clears the memo, and lines round-trip unchanged.
void SetPageLines(QPlainTextEdit& Memo, const QStringList& Lines) {
    Memo.setPlainText(Lines.join(u'\n'));
}

// Reads the document table, not the grid, within RowNo by ColumnNo from index 1. It also stops at
// GTable's real sizes, so a table shorter than RowNo or ColumnNo is not read past its end. Returns
// true at the first non-empty cell text.
bool TableHoldsSomething() {
    for (int r = 1; r <= RowNo && r < static_cast<int>(GTable.size()); ++r)
        for (int c = 1; c <= ColumnNo && c < static_cast<int>(GTable[r].size()); ++c)
            if (!GTable[r][c].str.isEmpty()) return true;
    return false;
}

QLabel* NewLabel(const char* Text, const char* Name, QWidget* Parent) {
    auto* l = new QLabel(QString::fromUtf8(Text), Parent);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
}

// Makes a fixed-size button for the sticker style pickers. Its face is painted later by the colour
// form's Set* calls in TakeStickerStyle.
QToolButton* NewStyleButton(const char* Name, QWidget* Parent) {
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setAutoRaise(true);
    b->setFixedSize(38, 26);
    return b;
}

} // namespace

// The order here matters. The memos are created before BuildStickerPage lays Memo1 out and before
// the script menu binds to Memo2. The pages are filled only after every widget exists, and the
// snapshots are taken after TakeStickerStyle has set the size box. The grid is not loaded here but
// in SetupTablePage at the first show.
TdocForm::TdocForm(QWidget* Parent)
    : TDialogBase(DocFormOffset, TDialogAnchor::GraphWindow, Parent),
      pagecontrol1(new QTabWidget(this)), MemoSheet(new QWidget), TabSheet1(new QWidget),
      TabSheet2(new QWidget), simplememosheet(new QWidget) {
    setObjectName(QStringLiteral("docForm"));
    // The window is destroyed when closed. The destructor then clears docForm, and the next
    // ShowDocForm builds a fresh window from the document.
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window of the program: the window manager keeps it above the program's windows,
    // and another program's window may come over it.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    setWindowTitle(QStringLiteral("ノート"));
    setSizeGripEnabled(true);
    // docForm is the single-instance pointer read by ShowDocForm, NoteWindow and CloseDocForm.
    docForm = this;

    pagecontrol1->setObjectName(QStringLiteral("pagecontrol1"));
    MemoSheet->setObjectName(QStringLiteral("MemoSheet"));
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    simplememosheet->setObjectName(QStringLiteral("simplememosheet"));
    pagecontrol1->addTab(MemoSheet, QStringLiteral("ステッカー"));
    pagecontrol1->addTab(TabSheet1, QStringLiteral("スクリプト"));
    pagecontrol1->addTab(TabSheet2, QStringLiteral("テーブル"));
    pagecontrol1->addTab(simplememosheet, QStringLiteral("メモ"));
    // Every page switch re-marks the tabs, so the marks follow content typed since the last
    // switch.
    connect(pagecontrol1, &QTabWidget::currentChanged, this, [this] { pagecontrol1Change(); });

    Memo1 = NewMemo(MemoSheet, "Memo1", StickerPageColour);
    Memo2 = NewMemo(TabSheet1, "Memo2", ScriptPageColour);
    SimpleMemo01 = NewMemo(simplememosheet, "SimpleMemo01", clWhite);
    // Only the family set here lasts: showEvent replaces the pixel size of all three memos at the
    // first show.
    for (QPlainTextEdit* m : {Memo1, SimpleMemo01}) m->setFont(QFont(SctickerEditFont));
    Memo2->setFont(QFont(ScriptEditFont));
    for (QWidget* page : {TabSheet1, simplememosheet}) {
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(page == TabSheet1 ? Memo2 : SimpleMemo01);
    }
    // BuildStickerPage needs Memo1 and creates cbTextSize, which TakeStickerStyle below writes
    // into. BuildScriptMenu binds its edit actions to Memo2.
    BuildStickerPage();
    BuildTablePage();
    AttachMarkupMenu(Memo1, NoteEditTarget);
    BuildButtons();
    BuildScriptMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pagecontrol1, 1);
    layout->addWidget(PanelOk);

    resize(DocFormSize);

    // MemoLines holds the stickers and the script in one list. SplitNoteList separates them for
    // the two pages, and ApplyNoteText joins them back with BuildNoteList.
    const TNotePages pages = SplitNoteList(MemoLines);
    SetPageLines(*Memo1, pages.Stickers);
    SetPageLines(*Memo2, pages.Script);
    SetPageLines(*SimpleMemo01, SimpleMemoLines);
    // TakeStickerStyle sets the size box before KeepAppliedNotes snapshots it, so a freshly opened
    // window holds no edits. The plain note's snapshot is taken separately because
    // KeepAppliedNotes does not cover it.
    TakeStickerStyle();
    KeepAppliedNotes();
    appliedPlainNote = SimpleMemo01->toPlainText();
    // DocumentReplacing records which pages held edits against the old document. NotesRead then
    // refills only the other pages, and DocumentReplaced drops the record. The record is needed
    // because the table check loads the document's current table, which the replacement has
    // already changed.
    notesObserver = std::make_unique<TDocumentObserver>([this](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::DocumentReplacing) editsBeforeReplacing = PagesWithEdits();
        if (n.change == TDocumentChange::NotesRead) ShowDocumentNotes();
        if (n.change == TDocumentChange::DocumentReplaced) editsBeforeReplacing.reset();
    });
}

// Clears the pointer only when it still names this window, so destroying any other window leaves
// the current one reachable.
TdocForm::~TdocForm() {
    if (docForm == this) docForm = nullptr;
}

// With no wrapping, each line of the page stays one line on screen. The installed filter lets
// eventFilter turn a plain Tab into four spaces instead of moving focus.
QPlainTextEdit* TdocForm::NewMemo(QWidget* Page, const char* Name, TColor Colour) {
    auto* m = new QPlainTextEdit(Page);
    m->setObjectName(QString::fromLatin1(Name));
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = m->palette();
    p.setColor(QPalette::Base, ToQColor(Colour));
    m->setPalette(p);
    m->installEventFilter(this);
    return m;
}

void TdocForm::BuildStickerPage() {
    Panel2 = new QWidget(MemoSheet);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label1 = NewLabel("表示", "Label1", Panel2);
    Label4 = NewLabel("背景色", "Label4", Panel2);
    Label2 = NewLabel("文字色", "Label2", Panel2);
    Label3 = NewLabel("字サイズ", "Label3", Panel2);
    SBMemoPos = NewStyleButton("SBMemoPos", Panel2);
    SBBcolor = NewStyleButton("SBBcolor", Panel2);
    SBPcolor = NewStyleButton("SBPcolor", Panel2);
    cbTextSize = new QComboBox(Panel2);
    cbTextSize->setObjectName(QStringLiteral("cbTextSize"));
    cbTextSize->setEditable(true);
    // These sizes are only suggestions. The box is editable, and ApplyNoteText accepts any typed
    // number, rounding it and clamping it to 5..255.
    for (int size : {8, 9, 10, 11, 12, 13, 14, 16, 18, 21, 24, 28, 32, 36})
        cbTextSize->addItem(QString::number(size));
    // Typed sizes are not added to the list; they stay only as the edit text that ApplyNoteText
    // and PagesWithEdits read.
    cbTextSize->setInsertPolicy(QComboBox::NoInsert);
    auto* grid = new QGridLayout(Panel2);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(Label3, 0, 3);
    grid->addWidget(SBMemoPos, 1, 0);
    grid->addWidget(SBBcolor, 1, 1);
    grid->addWidget(SBPcolor, 1, 2);
    grid->addWidget(cbTextSize, 1, 3);
    // The stretch in the empty fifth column keeps the four controls packed at the left.
    grid->setColumnStretch(4, 1);
    auto* v = new QVBoxLayout(MemoSheet);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Memo1, 1);
    v->addWidget(Panel2);

    // A hover changes only the working values MemPos, MemBcolor and MemColor. Nothing reaches the
    // document until ApplyNoteText copies them into StickerStyle, StickerBGColorNo and
    // StickerColor. Without a colour form, the hover does nothing.
    OpenPickerOnHover(*SBMemoPos, [this] {
        if (FmSetColor) FmSetColor->GetMemoPosition(MemPos, *SBMemoPos);
    });
    OpenPickerOnHover(*SBBcolor, [this] {
        if (FmSetColor) FmSetColor->GetBGColor(MemBcolor, *SBBcolor);
    });
    OpenPickerOnHover(*SBPcolor, [this] {
        if (FmSetColor) FmSetColor->GetPenColor(MemColor, *SBPcolor);
    });
}

void TdocForm::BuildButtons() {
    PanelOk = new QWidget(this);
    PanelOk->setObjectName(QStringLiteral("PanelOk"));
    BtnOK = new QPushButton(QStringLiteral("O K"), PanelOk);
    btnApl = new QPushButton(QStringLiteral("適用"), PanelOk);
    btncancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), PanelOk);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    btnApl->setObjectName(QStringLiteral("btnApl"));
    btncancel->setObjectName(QStringLiteral("btncancel"));
    auto* h = new QHBoxLayout(PanelOk);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    for (QPushButton* b : {BtnOK, btnApl, btncancel}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        // With no focus and no auto-default, Return typed in a memo or the grid does not press any
        // of these buttons.
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
    }
    connect(BtnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnApl, &QPushButton::clicked, this, [this] { BtnAplClick(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { BtnCalcelClick(); });
}

// Setup that needs the final widgets and the current formula text size runs once, at the first
// show; later shows only pass through. The tab is first set to 0 so Memo1 can take the focus, then
// moved to the page kept from the last close, clamped to the tabs (a stored 7 gives page 3).
void TdocForm::showEvent(QShowEvent* e) {
    TDialogBase::showEvent(e);
    if (shownOnce) return;
    shownOnce = true;
    for (QPlainTextEdit* m : {Memo1, Memo2, SimpleMemo01}) {
        QFont f = m->font();
        f.setPixelSize(FontPixels(FormulaTextSize() + 1));
        m->setFont(f);
    }
    // This loads the grid. TableHoldsEdits and ShowDocumentNotes test shownOnce because the grid
    // is empty before this point.
    SetupTablePage();
    // Called directly because setCurrentIndex emits currentChanged only when the index really
    // changes.
    pagecontrol1Change();
    pagecontrol1->setCurrentIndex(0);
    Memo1->setFocus();
    pagecontrol1->setCurrentIndex(std::clamp(NotePageIndex, 0, pagecontrol1->count() - 1));
}

// Marks tabs by content, not by pending edits. A memo tab is coloured when its memo is non-empty,
// and the table tab when the document table holds any text; other tabs get the default colour
// back. filled is indexed by tab position, so its order must match the addTab order in the
// constructor.
void TdocForm::pagecontrol1Change() {
    const bool filled[] = {!Memo1->document()->isEmpty(), !Memo2->document()->isEmpty(),
                           TableHoldsSomething(), !SimpleMemo01->document()->isEmpty()};
    QTabBar* bar = pagecontrol1->tabBar();
    for (int i = 0; i < pagecontrol1->count(); ++i)
        bar->setTabTextColor(i, filled[i] ? ToQColor(HighlightedTabColour) : QColor());
}

bool TdocForm::TabHighlighted(int Page) const {
    return pagecontrol1->tabBar()->tabTextColor(Page) == ToQColor(HighlightedTabColour);
}

// The Set* calls only repaint the three buttons. Without a colour form, the working fields are
// still set, but the buttons keep their old look.
void TdocForm::TakeStickerStyle() {
    MemColor = StickerColor;
    MemBcolor = StickerBGColorNo;
    MemPos = StickerStyle;
    mlsize = StickerSize;
    cbTextSize->setEditText(QString::number(mlsize));
    if (FmSetColor) {
        FmSetColor->SetPenColor(MemColor, *SBPcolor);
        FmSetColor->SetBGColor(MemBcolor, *SBBcolor);
        FmSetColor->SetMemoPosition(MemPos, *SBMemoPos);
    }
}

// The sticker page counts its text, the size box and the three style values against their
// snapshots. Each other page compares only its own content.
TdocForm::TPagesWithEdits TdocForm::PagesWithEdits() const {
    TPagesWithEdits e;
    e.Stickers = Memo1->toPlainText() != appliedStickers ||
                 cbTextSize->currentText() != appliedTextSize || MemColor != appliedColor ||
                 MemBcolor != appliedBcolor || MemPos != appliedPos;
    e.Script = Memo2->toPlainText() != appliedScript;
    e.Table = TableHoldsEdits();
    e.PlainNote = SimpleMemo01->toPlainText() != appliedPlainNote;
    return e;
}

// Uses the edit state recorded when a replacement began, or computes it now if there is none. The
// record is consumed, so it serves one refresh only. Each page without edits is refilled and its
// snapshot retaken, so it reports no edits afterwards; a page with edits keeps both its text and
// its old snapshot.
void TdocForm::ShowDocumentNotes() {
    const TPagesWithEdits kept = editsBeforeReplacing.value_or(PagesWithEdits());
    editsBeforeReplacing.reset();
    const TNotePages pages = SplitNoteList(MemoLines);
    if (!kept.Stickers) {
        SetPageLines(*Memo1, pages.Stickers);
        TakeStickerStyle();
        appliedStickers = Memo1->toPlainText();
        appliedTextSize = cbTextSize->currentText();
        appliedColor = MemColor;
        appliedBcolor = MemBcolor;
        appliedPos = MemPos;
    }
    if (!kept.Script) {
        SetPageLines(*Memo2, pages.Script);
        appliedScript = Memo2->toPlainText();
    }
    if (!kept.PlainNote) {
        SetPageLines(*SimpleMemo01, SimpleMemoLines);
        appliedPlainNote = SimpleMemo01->toPlainText();
    }
    // The grid is filled at the first show.
    if (!kept.Table && shownOnce) ShowTableAgain(StringGrid1->Col(), StringGrid1->Row());
    // Refilled pages may have become empty or filled, so the tab marks are redone.
    pagecontrol1Change();
}

// The size is read first, then the joined note list is compiled. On a compile failure nothing of
// the style or lines is stored, and CompileDocumentScripts rebuilds the script store from the
// unchanged MemoLines. On success, an undo entry is pushed only if the list differs from
// MemoLines.
bool TdocForm::ApplyNoteText() {
    QString size = cbTextSize->currentText();
    std::int32_t n = mlsize;
    // A size that rounds to a number is applied when it is at least 5: "12.4" gives 12 and "300"
    // gives 255. "3", or a text that is not a number, leaves mlsize as it was.
    if (StrToRoundedInt(size, n)) {
        if (n >= SmallestTextSize) mlsize = std::min(n, LargestTextSize);
    } else {
        cbTextSize->setEditText(size);
    }

    const QStringList list = BuildNoteList(PageLines(*Memo1), PageLines(*Memo2));
    if (!CompileMacroText(list)) {
        CompileDocumentScripts();
        return false;
    }
    if (!SameStringList(list, MemoLines)) PushUndo();
    StickerColor = MemColor;
    StickerBGColorNo = MemBcolor;
    StickerStyle = MemPos;
    // mlsize only ever holds a value taken from StickerSize or one clamped to 5..255, so the byte
    // cast keeps it intact.
    StickerSize = static_cast<std::uint8_t>(mlsize);
    // An empty list goes through ClearMacroAndMemos instead of being stored as an empty MemoLines.
    if (list.isEmpty())
        ClearMacroAndMemos();
    else
        MemoLines = list;
    // The stickers are rebuilt from the stored lines, laid out and redrawn. The project is marked
    // modified even when the list did not change.
    ParseMemo(MemoLines);
    LayoutStickers(StickerHost().Images);
    Notes().RefreshStickers(true);
    ProjectModified = true;
    // The sticker and script pages now report no edits. ApplyNoteWindow retakes the plain note's
    // snapshot.
    KeepAppliedNotes();
    return true;
}

// Leaves appliedPlainNote alone; each caller sets it next to this call.
void TdocForm::KeepAppliedNotes() {
    appliedStickers = Memo1->toPlainText();
    appliedScript = Memo2->toPlainText();
    appliedTextSize = cbTextSize->currentText();
    appliedColor = MemColor;
    appliedBcolor = MemBcolor;
    appliedPos = MemPos;
}

// Read through ProjectHooks().NoteEditsPending. The table part is false before the first show.
bool TdocForm::HoldsEdits() const {
    return Memo1->toPlainText() != appliedStickers || Memo2->toPlainText() != appliedScript ||
           SimpleMemo01->toPlainText() != appliedPlainNote ||
           cbTextSize->currentText() != appliedTextSize || TableHoldsEdits();
}

// The plain note is stored even when the script fails to compile; the table is stored only on
// success. The name and value marks and the redraw run only when tableChanged shows the grid
// changed since the last store, and the flag is cleared afterwards.
bool TdocForm::ApplyNoteWindow(const TTypedCell& Typed) {
    const bool ok = ApplyNoteText();
    SimpleMemoLines = PageLines(*SimpleMemo01);
    appliedPlainNote = SimpleMemo01->toPlainText();
    if (!ok) return false;
    StoreGridToTable(Typed);
    if (tableChanged) {
        MarkNamesChanged(TableTokenCodes);
        MarkValuesChanged();
        RedrawDocument();
        tableChanged = false;
    }
    return true;
}

void TdocForm::btnOKClick() {
    // Stopped, the window stays open with the typed cell, and the document has changed nothing.
    const std::optional<TTypedCell> typed = EvaluateTypedCell();
    if (!typed) return;
    // This undo entry is pushed before the apply. If the script fails to compile, the window stays
    // open with its edits.
    PushUndo();
    ProjectModified = true;
    if (ApplyNoteWindow(*typed)) close();
}

void TdocForm::BtnAplClick() {
    const std::optional<TTypedCell> typed = EvaluateTypedCell();
    if (!typed) return;
    // Whatever the apply changes, the table and the style included, one undo takes back.
    TstringData before;
    // The whole project text is captured before the apply, so PushUndoIfChanged can compare
    // afterwards and push at most one entry. The window stays open whether or not the script
    // compiled.
    BuildProjectText(before);
    ProjectModified = true;
    ApplyNoteWindow(*typed);
    PushUndoIfChanged(before);
}

void TdocForm::BtnCalcelClick() {
    close();
}

// Stores what the next window restores: the unscaled size, the tab index, and the grid cell at
// least 1. It also drops the table snapshots, resets CellColValue and CellRowValue to an empty
// value, and sets the graph editing mode back to normal.
void TdocForm::FormCloseQuery() {
    DocFormSize = QSize(Unscaled(width()), Unscaled(height()));
    Bcell.Clear();
    NotePageIndex = pagecontrol1->currentIndex();
    NoteGridCol = std::max(StringGrid1->Col(), 1);
    NoteGridRow = std::max(StringGrid1->Row(), 1);
    StoreColumnWidths();
    CellColValue = EmptyValue(1);
    CellRowValue = EmptyValue(1);
    RowEditors().SetMode(TGraphMode::Normal);
}

void TdocForm::closeEvent(QCloseEvent* e) {
    if (!closing) {
        // The flag makes the close steps run once per window, even when closeEvent arrives more
        // than once.
        closing = true;
        FormCloseQuery();
    }
    TDialogBase::closeEvent(e);
}

void TdocForm::keyPressEvent(QKeyEvent* e) {
    // Esc belongs to the editors (a table cell takes its old text back); it never discards the
    // pages' edits by closing the window.
    if (e->key() == Qt::Key_Escape) return;
    TDialogBase::keyPressEvent(e);
}

// imgFn is redrawn at every resize because its image is made at the label's current size; a press
// on it opens the keypad and is consumed. In the three memos, a Tab with no modifier other than
// keypad inserts four spaces and is consumed, while Shift+Tab or Ctrl+Tab pass on.
bool TdocForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == imgFn && e->type() == QEvent::Resize) DrawTableFunctionImage();
    if (watched == imgFn && e->type() == QEvent::MouseButtonPress) {
        imgFnClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress &&
        (watched == Memo1 || watched == Memo2 || watched == SimpleMemo01)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & ~Qt::KeypadModifier)) {
            static_cast<QPlainTextEdit*>(watched)->insertPlainText(QStringLiteral("    "));
            return true;
        }
    }
    return TDialogBase::eventFilter(watched, e);
}

void ShowDocForm() {
    // The new window is not kept in a local: the constructor stores itself in docForm, which
    // BringToFront then uses.
    if (!docForm) new TdocForm;
    BringToFront(*docForm);
}

TdocForm* NoteWindow() {
    // dynamic_cast gives null when docForm is null or names another kind of window.
    return dynamic_cast<TdocForm*>(docForm.data());
}

void CloseDocForm() {
    if (docForm) docForm->close();
}

// Registers the entries in the hook tables. NoteEditsPending reports false when no note window is
// open.
void LinkNoteWindow() {
    RowEditors().ShowDocForm = ShowDocForm;
    ProjectHooks().CloseNoteWindow = CloseDocForm;
    ProjectHooks().NoteEditsPending = [] {
        const TdocForm* w = NoteWindow();
        return w && w->HoldsEdits();
    };
}
