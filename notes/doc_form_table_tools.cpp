// The table page's tools: undo snapshots, the clipboard, row and column moves, the table
// formula with its calculation, the menu and buttons, and the scatter-plot wizard's start.
#include "notes/doc_form.h"

#include "core/data_table.h"
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/message_dialog.h"
#include "core/ui_scale.h"
#include "dialogs/calc_form.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "engine/compiler.h"
#include "engine/eval_stop.h"
#include "engine/evaluator.h"
#include "engine/token_table.h"
#include "links/row_editors.h"
#include "notes/gwizard.h"
#include "notes/table_clipboard.h"
#include "notes/table_grid.h"
#include "platform/input_state.h"
#include "platform/modal_dialogs.h"
#include "render/change_tracking.h"
#include "script/table_cells.h"
#include "script/table_model.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// The digits of a calculated cell.
constexpr int CalcDigits = 15;
// Unscaled side of each tool button; after Scaled() the icon and its glyph pixmap are 12 pixels
// smaller than the button.
constexpr int ButtonSize = 52;

// Gives an empty string when the clipboard has no mime data or no text, so callers need no check
// of their own.
QString ClipboardText() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    return clip && clip->hasText() ? clip->text() : QString();
}

bool ClipboardHoldsText() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    return clip && clip->hasText();
}

// An ineffective result gives an empty cell; Second picks Ivalue over value, and the number is
// written with 15 significant digits before GridCellText shapes it.
QString ValueText(const TValue& R, bool Second) {
    if (!R.effective) return QString();
    return GridCellText(FormatGeneral(Second ? R.Ivalue : R.value, CalcDigits));
}

// The buttons' glyphs, drawn at their size.
QIcon Glyph(int Kind) {
    // s matches the icon size set in LayOutTableButtons (button side minus 12), so the pixmap is
    // drawn at the size it is shown; the pen is s/16 wide but never under 1 pixel.
    const int s = Scaled(ButtonSize) - 12;
    QPixmap p(s, s);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, std::max(1, s / 16)));
    switch (Kind) {
    case 0: { // calculate into the selection
        QFont f(QStringLiteral("Times New Roman"));
        f.setItalic(true);
        f.setPixelSize(s / 2);
        g.setFont(f);
        g.drawText(QRect(0, 0, s, s), Qt::AlignCenter, QStringLiteral("f=?"));
        break;
    }
    case 1: { // undo
        // Arc angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps
        // 270° clockwise, leaving a quarter open. The two short lines make an arrowhead at the
        // arc's start point (s/2, s/4).
        g.drawArc(QRect(s / 4, s / 4, s / 2, s / 2), 90 * 16, -270 * 16);
        g.drawLine(QPoint(s / 2, s / 4), QPoint(s / 2 - s / 8, s / 4 - s / 8));
        g.drawLine(QPoint(s / 2, s / 4), QPoint(s / 2 - s / 8, s / 4 + s / 8));
        break;
    }
    default: { // scatter plot
        const QPoint pts[] = {{s / 6, s * 5 / 6}, {s / 3, s / 2}, {s / 2, s * 2 / 3},
                              {s * 2 / 3, s / 3}, {s * 5 / 6, s / 6}};
        g.drawPolyline(pts, 5);
        g.setBrush(Qt::blue);
        // The dots' radius is s/14 + 1, so they stay visible on small icons.
        for (const QPoint& q : pts) g.drawEllipse(q, s / 14 + 1, s / 14 + 1);
        break;
    }
    }
    return QIcon(p);
}

} // namespace

// Must run before LayOutTableButtons, which sizes and places the three buttons made here.
void TdocForm::BuildTableTools() {
    const auto button = [this](const char* Name, const char* Hint, int Kind) {
        auto* b = new QToolButton(Panel4);
        b->setObjectName(QString::fromLatin1(Name));
        b->setToolTip(QString::fromUtf8(Hint));
        b->setAutoRaise(true);
        b->setIcon(Glyph(Kind));
        return b;
    };
    sbCalc = button("sbCalc", "式を計算して選択セルに代入する", 0);
    sbUndo = button("sbUndo", "元に戻す", 1);
    sbGraph = button("sbGraph", "散布図作成", 2);
    connect(sbCalc, &QToolButton::clicked, this, [this] { sbCalcClick(); });
    connect(sbUndo, &QToolButton::clicked, this, [this] { UndoTableEdit(); });
    connect(sbGraph, &QToolButton::clicked, this, [this] { sbGraphClick(); });

    pmtable = new QMenu(this);
    pmtable->setObjectName(QStringLiteral("pmtable"));
    // The menu's undo and the sbUndo button share UndoTableEdit, so both take back the same Bcell
    // snapshot.
    Undo3 = pmtable->addAction(QStringLiteral("元に戻す(&U)"), this, [this] { UndoTableEdit(); });
    pmtable->addSeparator();
    cut3 = pmtable->addAction(QStringLiteral("切り取り(&T)"), this, [this] { CopySelectedCells(true); });
    copy3 = pmtable->addAction(QStringLiteral("コピー(&C)"), this, [this] { CopySelectedCells(false); });
    paste3 = pmtable->addAction(QStringLiteral("貼り付け(&P)"), this, [this] { PasteCells(); });
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // pmtablePopup runs first, so the paste item reflects the clipboard at the moment the menu
    // opens. At is in viewport coordinates and is mapped to global for popup.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        pmtablePopup();
        pmtable->popup(StringGrid1->viewport()->mapToGlobal(At));
    });
    // The grid reports a dragged row or column through these callbacks, so each move updates the
    // model and takes a snapshot.
    StringGrid1->RowMoved = [this](int From, int To) { StringGrid1RowMoved(From, To); };
    StringGrid1->ColumnMoved = [this](int From, int To) { StringGrid1ColumnMoved(From, To); };
}

void TdocForm::LayOutTableButtons() {
    const int size = Scaled(ButtonSize), gap = 4;
    for (QToolButton* b : {sbCalc, sbUndo, sbGraph}) {
        b->setFixedSize(size, size);
        b->setIconSize(QSize(size - 12, size - 12));
    }
    // At factor 2 the buttons form two columns: the graph button on top, then calc and undo side
    // by side. Unscaled, that panel is 2·52 + 2·4 = 112 wide. Otherwise the three buttons sit in
    // one row, 3·52 + 4·4 = 172 wide.
    if (TableSizeFactor() == 2) {
        sbGraph->move(gap, gap);
        sbCalc->move(gap, gap + size + gap);
        sbUndo->move(gap + size + gap, sbCalc->y());
        Panel4->setFixedWidth(2 * size + 2 * gap);
    } else {
        sbCalc->move(gap, gap);
        sbUndo->move(gap + size + gap, gap);
        sbGraph->move(gap + 2 * (size + gap), gap);
        Panel4->setFixedWidth(3 * size + 4 * gap);
    }
}

// Each change on this page ends by calling this, so Bcell's latest snapshot holds the grid's
// current texts.
void TdocForm::SaveTableSnapshot() {
    Bcell.Save(StringGrid1->Model().Texts());
}

void TdocForm::UndoTableEdit() {
    std::vector<QString> texts;
    // If Bcell has nothing to give back, the grid is left alone.
    if (!Bcell.Undo(texts)) return;
    StringGrid1->CloseEditor();
    // The snapshot's texts come back as they were: evaluated again, a kept text such as "3 m"
    // would turn into a number.
    StringGrid1->Model().SetTexts(std::move(texts));
    colB = 0;
    // tableChanged is read and cleared in sbGraphClick, which redraws the document only when it is
    // set.
    tableChanged = true;
}

void TdocForm::CopySelectedCells(bool Cut) {
    TTableModel& m = StringGrid1->Model();
    const TGridRect s = StringGrid1->Selection();
    QGuiApplication::clipboard()->setText(SelectedCellsText(m, s));
    // A cut clears the cells through DeleteSelectedCells; a copy changes no cell and only takes a
    // snapshot.
    if (Cut) DeleteSelectedCells();
    else SaveTableSnapshot();
}

void TdocForm::PasteCells() {
    // With no text on the clipboard nothing changes and no snapshot is taken.
    if (!ClipboardHoldsText()) return;
    TStringGrid& g = *StringGrid1;
    g.CloseEditor();
    // A paste is no edit of the current cell: a later Esc takes none of it back.
    gridEditing = false;
    cellEdited = false;
    TTableModel& m = g.Model();
    const TGridRect s = g.Selection();
    const QStringList lines = ClipboardLines(ClipboardText());
    // last is the index of the last clipboard line that still fits above the grid's end. Example:
    // 5 lines, 20 rows and Top 18 give min(4, 2) = 2, so rows 18 to 20 are filled. With no lines,
    // last is -1 and no row is pasted.
    const int last = std::min<int>(static_cast<int>(lines.size()) - 1, m.Rows() - s.Top);
    // right starts at the selection's left edge and grows to the rightmost column written,
    // bounding the area passed to Changed.
    int right = s.Left;
    {
        // Esc or F1, tapped or held, stops the paste as it stops a drawing.
        const AbortKeyWatch abortKeys;
        TGridInTable table(m, false);
        bool stopped = false;
        for (int k = 0; k <= last && !stopped; ++k) {
            QString line = lines[k];
            const int row = s.Top + k;
            // The line's cells as they were, for a stop to put back: the lines before stay
            // pasted whole, this one and those after it as they were.
            std::vector<QString> before;
            // Tab-separated fields fill the row from the selection's left column until the line
            // runs out or the last column is passed; extra fields are dropped.
            for (int col = s.Left; !line.isEmpty() && col <= m.Cols(); ++col) {
                TCellEntry e;
                // Each field is evaluated like a typed entry, and the cell receives the entry's S
                // text, not the raw clipboard text.
                stopped = EvaluateEntry(TakeTabField(line), col, row, e, &table) ==
                          TEntryResult::Stopped;
                if (stopped) {
                    // before[i] belongs to column s.Left + i, so the cells already written in this
                    // row get their old texts back.
                    for (std::size_t i = 0; i < before.size(); ++i)
                        m.Put(s.Left + static_cast<int>(i), row, before[i]);
                    break;
                }
                before.push_back(m.Text(col, row));
                m.Put(col, row, GridCellText(e.S));
                right = std::max(right, col);
            }
        }
    }
    m.Changed(s.Left, s.Top, right, s.Top + last);
    tableChanged = true;
    // A snapshot is taken even after a stop, so undo sees the rows that were pasted.
    SaveTableSnapshot();
}

void TdocForm::pmtablePopup() {
    // Copy and cut are always offered; paste only when the clipboard holds text.
    paste3->setEnabled(ClipboardHoldsText());
    copy3->setEnabled(true);
    cut3->setEnabled(true);
}

void TdocForm::StringGrid1RowMoved(int From, int To) {
    // The editor is flushed and closed before the move, so the model's texts are moved with
    // nothing still open in the editor.
    StringGrid1->FlushEditor();
    StringGrid1->CloseEditor();
    StringGrid1->Model().MoveRow(From, To);
    tableChanged = true;
    SaveTableSnapshot();
}

void TdocForm::StringGrid1ColumnMoved(int From, int To) {
    StringGrid1->FlushEditor();
    StringGrid1->CloseEditor();
    StringGrid1->Model().MoveColumn(From, To);
    tableChanged = true;
    SaveTableSnapshot();
}

void TdocForm::imgFnClick() {
    TCalcForm* keypad = Keypad();
    if (!keypad) return;
    // The QPointer becomes null if the form is destroyed while the keypad runs; then nothing more
    // on the form is touched.
    const QPointer<TdocForm> self = this;
    keypad->SetFunction(QStringLiteral("Table"), FormulaTextSize(), StringGrid1->font(),
                        TableFunction, imgFn, KindUserFunction, TStringGrid::GridColor,
                        static_cast<int>(TableFunction.TextType.size()));
    if (!self) return;
    DrawTableFunctionImage();
    NotifyObjects(TRowKind::Param);
}

void TdocForm::sbCalcClick() {
    // Without a compiled table formula the button does nothing.
    if (TableFunction.ExecType.empty()) return;
    TStringGrid& g = *StringGrid1;
    g.FlushEditor();
    g.CloseEditor();
    TTableModel& m = g.Model();
    const TGridRect s = g.Selection();
    bool stopped = false;
    {
        // Esc or F1, tapped or held, stops the calculation as it stops a drawing.
        const AbortKeyWatch abortKeys;
        const TGridInTable table(m, UsesTableFunction(TableFunction));
        for (int r = s.Top; r <= s.Bottom && !stopped; ++r) {
            // CellRowValue and CellColValue hold the current cell's row and column as reals, set
            // before each evaluation of the formula.
            CellRowValue = RealValue(r);
            for (int c = s.Left; c <= s.Right; ++c) {
                CellColValue = RealValue(c);
                TValue x, y, z, w, R;
                CellReferenceValues(m, c, r, x, y, z, w);
                // Stopped (Esc, F1): this cell and those after it stay as they were.
                stopped =
                    EvaluateFunction(TableFunction, x, y, z, w, false, 0, R) == EvalOutcome::Stopped;
                if (stopped) break;
                m.Put(c, r, ValueText(R, false));
                // A two-part result fills two cells, the second in the next column, and ++c skips
                // that column. Example: with columns 2–3 selected, column 2 gets the first part,
                // column 3 the second, and the row ends. This spill can reach past s.Right.
                if (R.dimension == 2) m.Put(++c, r, ValueText(R, true));
            }
        }
    }
    // The changed area runs to the last column because two-part results can spill past the
    // selection's right edge.
    m.Changed(s.Left, s.Top, m.Cols(), s.Bottom);
    if (stopped) StopKeysTakeNothingBack();
    // A stopped calculation keeps the selection, to be calculated again.
    if (!stopped) {
        // The selection moves to the row below, clamped to the last row. Example: Bottom 20 in a
        // 20-row grid stays on row 20.
        const int below = std::min(s.Bottom + 1, m.Rows());
        g.Select(TGridRect{s.Left, below, s.Right, below});
    }
    tableChanged = true;
    SaveTableSnapshot();
}

void TdocForm::sbGraphClick() {
    // Counts empty point slots 1 to MaxPoints-1, the same range the wizard offers.
    int free = 0;
    for (int i = 1; i <= MaxPoints - 1; ++i)
        if (PntFunctions[i].kind == pkEmpty) ++free;
    if (free == 0) {
        MsgBox(QStringLiteral("これ以上，図形を追加することはできません"), TMsgDlgType::mtError, mbOK);
        return;
    }
    // -1 means no point was made; only the wizard's OK replaces it with the filled slot.
    DrawPointsNO = -1;
    {
        // The wizard lives only in this scope and is destroyed once RunModal returns.
        TGwizard1 wizard(*this);
        wizard.move(x() - 50, y() + 20);
        wizard.FormShow();
        RunModal(wizard);
    }
    if (DrawPointsNO == -1) return;
    // Once a point exists: an undo step is pushed, the grid is copied to the table, and the new
    // point's property editor opens.
    PushUndo();
    CopyGridToTable();
    RowEditors().OpenPointProperty(DrawPointsNO, 2, true);
    // Table names and values are marked changed and the document is redrawn only if the grid
    // changed; the flag is then cleared.
    if (tableChanged) {
        MarkNamesChanged(TableTokenCodes);
        MarkValuesChanged();
        RedrawDocument();
        tableChanged = false;
    }
}
