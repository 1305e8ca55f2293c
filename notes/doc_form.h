// The note window: the stickers, the script, the data table and a plain note of the document,
// edited as working copies on four pages and stored by "O K" or "適用". At most one exists
// (docForm); it is released when it closes and made afresh from the document when opened again.
#pragma once

#include "core/document_notice.h"
#include "dialogs/dialog_base.h"
#include "platform/color.h"
#include "script/table_cells.h"
#include "script/table_snapshots.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TStringGrid;

// The page and the table cell that were current when the window last closed.
extern int NotePageIndex;
extern int NoteGridCol;
extern int NoteGridRow;

class TdocForm : public TDialogBase {
public:
    explicit TdocForm(QWidget* Parent = nullptr);
    ~TdocForm() override;
    TdocForm(const TdocForm&) = delete;
    TdocForm& operator=(const TdocForm&) = delete;

    // The cell the in-place editor changed last, as an apply evaluates it before anything else.
    struct TTypedCell {
        int Col = 0, Row = 0; // 0 when there is none in the table
        TEntryResult Result = TEntryResult::Failed;
        TCellEntry Entry;
    };
    // Evaluates the typed cell; none when a stop cut its evaluation short, which leaves the cell
    // in the grid as typed and the document as it was.
    [[nodiscard]] std::optional<TTypedCell> EvaluateTypedCell();
    // The apply path of both buttons: the notes, the plain note, then the table with the typed
    // cell as evaluated. True when the script compiled.
    bool ApplyNoteWindow(const TTypedCell& Typed);
    // The note part: the text size, the note list and the sticker style. True when the script
    // compiled; otherwise the document keeps its notes and its script store is rebuilt from them.
    bool ApplyNoteText();
    // Edits not yet applied: text typed on the sticker, script or plain-note page or into the
    // size box since they were filled or last applied, or table cells other than the table holds.
    bool HoldsEdits() const;
    void btnOKClick();
    void BtnAplClick();
    void BtnCalcelClick();
    // Marks the tabs of the pages that hold something.
    void pagecontrol1Change();
    // Each page that holds no edits not yet applied shows the document's again: the sticker page
    // with the sticker style and size, the script, the table and the plain note. A page with
    // edits keeps them; after an undo or a redo, edits are those against the document left.
    void ShowDocumentNotes();
    // The keypad on an empty formula; a sent formula is inserted at the script page's caret.
    void ncalcClick();
    // Inserts the text of a template item at the script page's caret.
    void Draw2Click(const QString& Caption);
    // Enables the edit items of the script page's menu.
    void pmScriptPopup();
    // Whether a page's tab is marked.
    bool TabHighlighted(int Page) const;

    // The table page. Cell texts follow one convention: setCells trims and puts a blank before
    // a text that begins with a digit or '-'; getCells gives the text without leading blanks.
    void setCells(int ACol, int ARow, const QString& vstr);
    QString getCells(int ACol, int ARow) const;
    // Evaluates an entry (an empty Text: the cell's own) and writes it; false, with the
    // current cell back at the cell being edited, when an expression fails or is stopped.
    bool CommitCell(int ACol, int ARow, const QString& Text);
    // The grid's keys; true when the key is used up.
    bool StringGrid1KeyDown(QKeyEvent* e);
    void StringGrid1Click();
    void StringGrid1DblClick();
    void DeleteSelectedCells();
    // The grid into GTable on apply, the typed cell with its evaluated entry.
    void StoreGridToTable(const TTypedCell& Typed);
    // The grid into GTable as it is.
    void CopyGridToTable();
    // Shows the table formula in imgFn.
    void DrawTableFunctionImage();
    // Pushes the grid's texts onto Bcell unless they equal the top; the oldest goes beyond
    // MaxTableSnapshots.
    void SaveTableSnapshot();
    // Back to the snapshot below the top; nothing with fewer than two.
    void UndoTableEdit();
    // The selection to the clipboard as TAB separated lines; Cut empties it.
    void CopySelectedCells(bool Cut);
    // The clipboard's lines and fields from the selection's top-left, each evaluated as an entry.
    void PasteCells();
    void pmtablePopup();
    void StringGrid1RowMoved(int From, int To);
    void StringGrid1ColumnMoved(int From, int To);
    // The keypad on the table formula.
    void imgFnClick();
    // The table formula into the selected cells; the selection moves to the row below.
    void sbCalcClick();
    // The scatter-plot wizard; a point it made is opened in the point dialog.
    void sbGraphClick();

    static constexpr std::size_t MaxTableSnapshots = 100;
    TTableSnapshots Bcell{MaxTableSnapshots};
    // The point slot the wizard filled, -1 when none.
    int DrawPointsNO = -1;

    static constexpr TColor StickerPageColour = 0xD0FFFF;
    static constexpr TColor ScriptPageColour = 0xFFE8E8;

    TColor MemColor = 0;
    std::uint8_t MemBcolor = 0;
    std::uint8_t MemPos = 0;
    int mlsize = 0;
    int colB = 0, rowB = 0;
    int LastCOl = 0, LastRow = 0;
    QString CellValue;
    bool tableChanged = false;
    // The grid's editing option and whether the editor changed the cell (colB, rowB) since its
    // editing began.
    bool gridEditing = false;
    bool cellEdited = false;

    QTabWidget* pagecontrol1;
    QWidget* MemoSheet;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* simplememosheet;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* SimpleMemo01;
    QWidget* Panel2;
    QToolButton* SBMemoPos;
    QToolButton* SBBcolor;
    QToolButton* SBPcolor;
    QComboBox* cbTextSize;
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* Label3;
    QWidget* PanelOk;
    QPushButton* BtnOK;
    QPushButton* btnApl;
    QPushButton* btncancel;
    QMenu* pmScript;
    QAction* Undo2;
    QAction* Cut2;
    QAction* Copy2;
    QAction* Paste2;
    QWidget* panelTabletop = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    QLabel* imgFn = nullptr;
    TStringGrid* StringGrid1 = nullptr;
    QToolButton* sbCalc = nullptr;
    QToolButton* sbUndo = nullptr;
    QToolButton* sbGraph = nullptr;
    QMenu* pmtable = nullptr;
    QAction* Undo3 = nullptr;
    QAction* cut3 = nullptr;
    QAction* copy3 = nullptr;
    QAction* paste3 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildStickerPage();
    void BuildButtons();
    void BuildScriptMenu();
    void BuildTablePage();
    void BuildTableTools();
    void LayOutTableButtons();
    // The table page's set-up at the first show.
    void SetupTablePage();
    // Column widths back into ColumnWidth.
    void StoreColumnWidths();
    void ShowTableCells(int Row1, int Col1, int Row2, int Col2);
    // 2 in presentation mode, else 1.
    int TableSizeFactor() const;
    QPlainTextEdit* NewMemo(QWidget* Page, const char* Name, TColor Colour);
    // The steps every close runs: positions, page and cell kept, the graph back to mode 0.
    void FormCloseQuery();
    // The grid shows other cells than the table holds, or its editor holds a changed text.
    bool TableHoldsEdits() const;
    // The typed texts as the document now has them.
    void KeepAppliedNotes();
    // The working sticker style and size from the document's, shown on the page.
    void TakeStickerStyle();
    // The grid from the table, editing started afresh at the cell (Col, Row) or the nearest.
    void ShowTableAgain(int Col, int Row);
    // What the table page's editing starts from: the current cell's text, no cell edited, the
    // grid as the first table snapshot.
    void StartTableEditing();
    // An entry of the page evaluated; a stop of it as StopKeysTakeNothingBack says.
    TEntryResult EvaluateEntry(const QString& S, int ACol, int ARow, TCellEntry& Out,
                               TGridInTable* Shared = nullptr);
    // A stop cut an evaluation of the page short: the Esc and F1 presses held back while it ran
    // reach the grid without taking back an edit.
    void StopKeysTakeNothingBack();

    struct TPagesWithEdits {
        bool Stickers = false; // its text, the size box or the sticker style
        bool Script = false;
        bool Table = false;
        bool PlainNote = false;
    };
    TPagesWithEdits PagesWithEdits() const;

    // What the pages and the size box held when last filled or applied.
    QString appliedStickers, appliedScript, appliedPlainNote, appliedTextSize;
    TColor appliedColor = 0;
    std::uint8_t appliedBcolor = 0, appliedPos = 0;
    // The pages that held edits when an undo or a redo began to replace the document.
    std::optional<TPagesWithEdits> editsBeforeReplacing;
    bool shownOnce = false;
    bool closing = false;
    // Esc and F1 presses held back by a stopped evaluation are still to come.
    bool stopKeysToCome = false;
    // The table page shows the cells a script changed.
    std::unique_ptr<TDocumentObserver> cellsObserver;
    // The pages follow an undo, a redo and notes read.
    std::unique_ptr<TDocumentObserver> notesObserver;
};

// Creates the note window when there is none, then shows it and brings it to the front.
void ShowDocForm();
// The open note window, or null.
TdocForm* NoteWindow();
// Closes the open note window without applying.
void CloseDocForm();
// The data panel's and the project commands' entries for the note window.
void LinkNoteWindow();
