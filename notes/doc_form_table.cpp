// The note window's table page: a working copy of the document table in a string grid, its
// in-place editing with entries evaluated on commit, and its way back into the table.
#include "notes/doc_form.h"

#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "dialogs/calc_form.h"
#include "dialogs/value_window_parts.h"
#include "engine/formula_typesetter.h"
#include "engine/token_table.h"
#include "notes/table_grid.h"
#include "platform/bitmap.h"
#include "render/change_tracking.h"
#include "script/table_cells.h"
#include "script/table_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This is the design size in pixels of a column and of the formula strip's height. It is scaled
// where used and doubled in presentation mode.
constexpr int DesignColumnWidth = 60;

} // namespace

// Lays out the formula strip above the grid and routes the grid's keys, clicks and editor writes
// to this form. The grid's model stays empty until SetupTablePage runs at the first show.
void TdocForm::BuildTablePage() {
    panelTabletop = new QWidget(TabSheet2);
    panelTabletop->setObjectName(QStringLiteral("panelTabletop"));
    Panel5 = new QWidget(panelTabletop);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel4 = new QWidget(panelTabletop);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    imgFn = new QLabel(Panel5);
    imgFn->setObjectName(QStringLiteral("imgFn"));
    imgFn->setCursor(Qt::PointingHandCursor);
    imgFn->setMinimumSize(1, 1);
    // The Ignored policy lets the label shrink with its panel instead of holding the pixmap's
    // size. eventFilter redraws the image at each resize.
    imgFn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imgFn->installEventFilter(this);
    auto* p5 = new QVBoxLayout(Panel5);
    p5->setContentsMargins(0, 0, 0, 0);
    p5->addWidget(imgFn);
    auto* top = new QHBoxLayout(panelTabletop);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(Panel5, 1);
    top->addWidget(Panel4);

    StringGrid1 = new TStringGrid(TabSheet2);
    auto* v = new QVBoxLayout(TabSheet2);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(panelTabletop);
    v->addWidget(StringGrid1, 1);

    TStringGrid& g = *StringGrid1;
    g.KeyDown = [this](QKeyEvent* e) { return StringGrid1KeyDown(e); };
    g.Click = [this] { StringGrid1Click(); };
    g.DblClick = [this] { StringGrid1DblClick(); };
    // Every editor write records its cell for EvaluateTypedCell. Only a write that changed the
    // text marks the table changed, and it marks the cell edited only when it is the cell whose
    // old text Esc restores.
    g.Model().EditorWrote = [this](int Col, int Row, bool Changed) {
        LastCOl = Col;
        LastRow = Row;
        if (!Changed) return;
        tableChanged = true;
        if (Col == colB && Row == rowB) cellEdited = true;
    };
    BuildTableTools();
    // A script's change of table cells updates only that rectangle of the grid, so pending edits
    // elsewhere in the grid stay.
    cellsObserver = std::make_unique<TDocumentObserver>([this](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::TableCells)
            ShowTableCells(n.cells.Row1, n.cells.Col1, n.cells.Row2, n.cells.Col2);
    });
}

int TdocForm::TableSizeFactor() const {
    return PresentationMode ? 2 : 1;
}

void TdocForm::SetupTablePage() {
    const int f = TableSizeFactor();
    const int height = Scaled(DesignColumnWidth);
    // In presentation mode the strip is twice the scaled height less 4; at a scale giving 60 that
    // is 116.
    panelTabletop->setFixedHeight(f == 2 ? 2 * height - 4 : height);

    TStringGrid& g = *StringGrid1;
    QFont font = g.font();
    font.setPixelSize(FontPixels(FormulaTextSize() + 1));
    g.setFont(font);
    g.horizontalHeader()->setFont(font);
    g.verticalHeader()->setFont(font);
    g.Model().Load();
    const int defaultWidth = Scaled(DesignColumnWidth) * f;
    QHeaderView& columns = *g.horizontalHeader();
    columns.setDefaultSectionSize(defaultWidth);
    g.verticalHeader()->setFixedWidth(defaultWidth);
    g.verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 8);
    // ColumnWidth holds design widths. Each is scaled and multiplied by the factor, and only those
    // differing from the default get their own section size. Section i-1 shows table column i.
    for (int i = 1; i <= g.Model().Cols() && i <= ColumnWidth.High(); ++i) {
        const int w = Scaled(static_cast<Extended>(ColumnWidth[i]) * f);
        if (w != defaultWidth) columns.resizeSection(i - 1, w);
    }

    // Starts at the cell kept from the last close, capped at the table size.
    g.SetCurrent(std::min<int>(NoteGridCol, ColumnNo), std::min<int>(NoteGridRow, RowNo));
    StartTableEditing();
    // Because this starts true, the first apply always marks names and values changed and redraws.
    tableChanged = true;
    LayOutTableButtons();
    DrawTableFunctionImage();
}

void TdocForm::StartTableEditing() {
    const TStringGrid& g = *StringGrid1;
    CellValue = g.Model().Text(g.Col(), g.Row());
    // With LastCOl and LastRow at 0, EvaluateTypedCell gets no editor write to evaluate. With colB
    // and rowB at 0, Esc has no old text to restore.
    colB = rowB = LastRow = LastCOl = 0;
    gridEditing = cellEdited = false;
    Bcell.Clear();
    SaveTableSnapshot();
}

void TdocForm::ShowTableAgain(int Col, int Row) {
    TStringGrid& g = *StringGrid1;
    // An open editor holds the cell's old text, which its close would write back.
    g.CloseEditor();
    g.Model().Load();
    // Clamped into 1..ColumnNo and 1..RowNo, and never below 1 even for an empty table. For
    // example, column 9 in a 5-column table becomes 5.
    g.SetCurrent(std::clamp<int>(Col, 1, std::max<int>(ColumnNo, 1)),
                 std::clamp<int>(Row, 1, std::max<int>(RowNo, 1)));
    StartTableEditing();
    DrawTableFunctionImage();
}

// This is the inverse of SetupTablePage's scaling: the section width is divided by the factor,
// then unscaled. Integer division drops any remainder, so 121 pixels at factor 2 gives 60 before
// unscaling.
void TdocForm::StoreColumnWidths() {
    const int f = TableSizeFactor();
    const QHeaderView& columns = *StringGrid1->horizontalHeader();
    for (int i = 1; i <= StringGrid1->Model().Cols() && i <= ColumnWidth.High(); ++i)
        ColumnWidth[i] = Unscaled(columns.sectionSize(i - 1) / f);
}

void TdocForm::DrawTableFunctionImage() {
    // Skipped while the label has no area. Otherwise the bitmap is made at the label's exact size.
    if (imgFn->width() <= 0 || imgFn->height() <= 0) return;
    TBitmap b(imgFn->width(), imgFn->height());
    DrawFormulaImage(b, FormulaTextSize(), TableFunction.DispType, false, true, QString(), clWhite);
    imgFn->setPixmap(QPixmap::fromImage(b.Image()));
}

void TdocForm::setCells(int ACol, int ARow, const QString& vstr) {
    StringGrid1->Model().SetText(ACol, ARow, GridCellText(vstr));
}

QString TdocForm::getCells(int ACol, int ARow) const {
    return GridCellEntry(StringGrid1->Model().Text(ACol, ARow));
}

// The rectangle is clipped to start at 1 and, row by row, to both the grid's and GTable's bounds.
// Put writes without notifying, and one Changed call follows for the rectangle.
void TdocForm::ShowTableCells(int Row1, int Col1, int Row2, int Col2) {
    TTableModel& m = StringGrid1->Model();
    Row1 = std::max(Row1, 1);
    Col1 = std::max(Col1, 1);
    Row2 = std::min({Row2, m.Rows(), static_cast<int>(GTable.High())});
    for (int r = Row1; r <= Row2; ++r) {
        const int last = std::min({Col2, m.Cols(), static_cast<int>(GTable[r].High())});
        for (int c = Col1; c <= last; ++c) m.Put(c, r, GridCellText(GTable[r][c].str));
    }
    m.Changed(Col1, Row1, Col2, Row2);
}

// Every evaluation of the page goes through here, so each stop arms StopKeysTakeNothingBack.
TEntryResult TdocForm::EvaluateEntry(const QString& S, int ACol, int ARow, TCellEntry& Out,
                                     TGridInTable* Shared) {
    const TEntryResult result = EvaluateCellText(StringGrid1->Model(), S, ACol, ARow, Out, Shared);
    if (result == TEntryResult::Stopped) StopKeysTakeNothingBack();
    return result;
}

void TdocForm::StopKeysTakeNothingBack() {
    // While this is set, StringGrid1KeyDown swallows Esc and F1, so the keys that stopped the
    // evaluation do not restore CellValue.
    stopKeysToCome = true;
    // Posted after the held-back presses, so it runs once they have come.
    QMetaObject::invokeMethod(this, [this] { stopKeysToCome = false; }, Qt::QueuedConnection);
}

// An empty entry commits as nothing. A value or text result is written, and a second result S2
// goes into the cell to its right. After a failure or a stop, false tells the caller to keep the
// cell in editing.
bool TdocForm::CommitCell(int ACol, int ARow, const QString& Text) {
    const QString text = Text.isEmpty() ? StringGrid1->Model().Text(ACol, ARow) : Text;
    if (text.isEmpty()) {
        cellEdited = false;
        return true;
    }
    TCellEntry e;
    switch (EvaluateEntry(text, ACol, ARow, e)) {
    case TEntryResult::Value:
    case TEntryResult::Text:
        setCells(ACol, ARow, e.S);
        tableChanged = true;
        if (!e.S2.isEmpty()) setCells(ACol + 1, ARow, e.S2);
        cellEdited = false;
        return true;
    case TEntryResult::Failed:
    case TEntryResult::Stopped: break;
    }
    // The cell stays in editing with its typed text.
    if (colB > 0 && rowB > 0) StringGrid1->SetCurrent(colB, rowB);
    return false;
}

bool TdocForm::StringGrid1KeyDown(QKeyEvent* e) {
    TStringGrid& g = *StringGrid1;
    const int col = g.Col(), row = g.Row();
    if (col == 0 || row == 0) return false;
    // The key stopped an evaluation; the edit it cut short stays.
    if (stopKeysToCome && (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F1)) return true;
    // The first key on a cell after editing ended, or on another cell, records the cell's text in
    // CellValue as what Esc restores.
    if (!gridEditing || col != colB || row != rowB) {
        CellValue = g.Model().Text(col, row);
        colB = col;
        rowB = row;
        gridEditing = true;
        cellEdited = false;
    }
    // The keypad flag is removed, so Ctrl with a keypad key counts as plain Ctrl.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // In the open editor these keys edit its text.
    if (mods == Qt::ControlModifier && !g.Editor()) {
        switch (e->key()) {
        case Qt::Key_A: g.Select(TGridRect{1, 1, g.Model().Cols(), g.Model().Rows()}); return true;
        case Qt::Key_C: CopySelectedCells(false); return true;
        case Qt::Key_X: CopySelectedCells(true); return true;
        case Qt::Key_V: PasteCells(); return true;
        case Qt::Key_Z: UndoTableEdit(); return true;
        default: return false;
        }
    }
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The editor is flushed into the model first, so CommitCell evaluates the typed text. A
        // failed commit consumes the key and the cursor stays on the cell.
        g.FlushEditor();
        // Only an edited cell is committed: moving over a stored text leaves it as it is.
        if (cellEdited && !CommitCell(col, row, QString())) return true;
        g.CloseEditor();
        // The committed entry is the cell's text now: a later Esc on the cell takes back only
        // an edit begun after it, also when a click comes back to the cell.
        gridEditing = false;
        // Return moves down, except on the last row, where the cursor stays. The other keys take
        // the grid's default move.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (row < g.Model().Rows()) g.SetCurrent(col, row + 1);
        } else {
            g.DefaultKey(e);
        }
        return true;
    }
    case Qt::Key_F2:
        gridEditing = true;
        g.OpenEditor();
        return true;
    case Qt::Key_Escape:
        g.CloseEditor();
        // Restores the text recorded when editing of (colB, rowB) began, even after the cursor has
        // moved away. With no such cell, Esc only closes the editor.
        if (colB > 0 && rowB > 0) g.Model().SetText(colB, rowB, CellValue);
        gridEditing = false;
        cellEdited = false;
        return true;
    case Qt::Key_Delete:
        // In the open editor Delete removes a character.
        if (g.Editor()) return false;
        DeleteSelectedCells();
        return true;
    default: return false;
    }
}

// A click on the cell already in editing does nothing. Leaving an edited cell commits it first;
// only a successful leave saves a snapshot for UndoTableEdit.
void TdocForm::StringGrid1Click() {
    TStringGrid& g = *StringGrid1;
    if (g.Col() == colB && g.Row() == rowB) return;
    if (colB > 0 && rowB > 0) {
        if (cellEdited && !CommitCell(colB, rowB, QString())) {
            // The failing entry stays in editing, as after a key.
            g.OpenEditor();
            return;
        }
        SaveTableSnapshot();
    }
    g.CloseEditor();
    gridEditing = false;
}

// A double click with no open editor starts editing the cell. With the editor open, it runs the
// keypad on the editor's text. The keypad's run can outlive this window or the editor, so both
// guarded pointers are checked afterwards, and HoldEditor is set only while it runs.
void TdocForm::StringGrid1DblClick() {
    TStringGrid& g = *StringGrid1;
    const int col = g.Col(), row = g.Row();
    if (col == 0 || row == 0) return;
    QLineEdit* editor = g.Editor();
    if (!gridEditing || !editor) {
        // A commit ended the last edit: Esc takes back only this one.
        if (!gridEditing || col != colB || row != rowB) {
            CellValue = g.Model().Text(col, row);
            colB = col;
            rowB = row;
            cellEdited = false;
        }
        gridEditing = true;
        g.OpenEditor();
        return;
    }
    TCalcForm* keypad = Keypad();
    if (!keypad) return;
    CellRowValue = RealValue(row);
    CellColValue = RealValue(col);
    TValue x, y, z, w;
    CellReferenceValues(g.Model(), col, row, x, y, z, w);
    QFont font(g.font().family());
    font.setPointSize(FormulaTextSize() + 1);
    const QPointer<TdocForm> self = this;
    const QPointer<QLineEdit> edit = editor;
    g.HoldEditor = true;
    keypad->SetTextFunction(QString(), font, x, y, z, w, editor, TStringGrid::GridColor);
    if (!self) return;
    g.HoldEditor = false;
    if (!edit) return;
    // A successful commit closes the editor. A snapshot is saved either way, and (colB, rowB)
    // point at this cell for a later Esc.
    if (CommitCell(col, row, edit->text())) g.CloseEditor();
    SaveTableSnapshot();
    colB = col;
    rowB = row;
}

// Empties every cell in the selection, notifies once, and saves a snapshot so Ctrl+Z can bring the
// cells back.
void TdocForm::DeleteSelectedCells() {
    TTableModel& m = StringGrid1->Model();
    const TGridRect s = StringGrid1->Selection();
    for (int r = s.Top; r <= s.Bottom; ++r)
        for (int c = s.Left; c <= s.Right; ++c) m.Put(c, r, QString());
    m.Changed(s.Left, s.Top, s.Right, s.Bottom);
    tableChanged = true;
    SaveTableSnapshot();
}

// The editor is flushed first, so the last typed cell is evaluated as it shows. A last cell
// outside the model or the document table gives a TTypedCell at column 0, which StoreGridToTable
// never matches. Only a stop gives no value.
std::optional<TdocForm::TTypedCell> TdocForm::EvaluateTypedCell() {
    StringGrid1->FlushEditor();
    const TTableModel& m = StringGrid1->Model();
    TTypedCell typed;
    if (!m.Holds(LastCOl, LastRow) || LastCOl > ColumnNo || LastRow > RowNo) return typed;
    typed.Col = LastCOl;
    typed.Row = LastRow;
    typed.Result = EvaluateEntry(m.Text(LastCOl, LastRow), LastCOl, LastRow, typed.Entry);
    if (typed.Result == TEntryResult::Stopped) return std::nullopt;
    return typed;
}

// Only the overlap of the grid and the document table is written. Each cell's number value and
// entry text go in through SetCell. The typed cell uses its evaluation instead, with an empty
// value when the result is not a number. A second value S2 fills the next column, and c is
// advanced past it: a typed cell at column 3 writes 3 and 4, then the loop resumes at 5.
void TdocForm::StoreGridToTable(const TTypedCell& Typed) {
    const TTableModel& m = StringGrid1->Model();
    const int rows = std::min<int>(m.Rows(), RowNo);
    const int cols = std::min<int>(m.Cols(), ColumnNo);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            if (c == Typed.Col && r == Typed.Row) {
                const TCellEntry& e = Typed.Entry;
                const bool ok = Typed.Result == TEntryResult::Value;
                SetCell(r, c, ok ? RealValue(e.V1) : EmptyValue(1), getCells(c, r));
                if (ok && !e.S2.isEmpty()) SetCell(r, ++c, RealValue(e.V2), QString());
                continue;
            }
            SetCell(r, c, CellNumberValue(m, c, r), getCells(c, r));
        }
}

// First compares an open editor's text with the cell's stored entry. Then it compares all grid
// texts with a freshly loaded copy of the document table, so the result follows GTable's current
// state.
bool TdocForm::TableHoldsEdits() const {
    // The grid is filled at the first show.
    if (!shownOnce) return false;
    const TStringGrid& g = *StringGrid1;
    if (const QLineEdit* e = g.Editor(); e && e->text() != getCells(g.Col(), g.Row())) return true;
    TTableModel held;
    held.Load();
    return held.Texts() != g.Model().Texts();
}

// The :: qualifier calls the free function of the same name instead of recursing into this member.
void TdocForm::CopyGridToTable() {
    ::CopyGridToTable(StringGrid1->Model());
}
