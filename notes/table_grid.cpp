/*
 * Builds the note table's string grid on a QTableView. Custom headers paint the header colour and
 * the x, y, z and w marks taken from TableSelection; a widget that lets the mouse through paints j
 * and l over the view's corner button; and a delegate makes a frameless line editor whose keys and
 * double clicks reach the grid's handlers first. Grid coordinates start at 1 while model indexes
 * start at 0, so each accessor adds or subtracts one. A header drag is undone in the view and
 * reported through RowMoved or ColumnMoved, so the page moves the data instead.
 */
#include "notes/table_grid.h"

#include "core/data_table.h"
#include "script/table_model.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Grey of the right and bottom edge lines of every header cell.
const QColor HeaderLine(0x80, 0x80, 0x80);

// A mark's letter at the header's text origin, in the marks' font.
void DrawMark(QPainter& P, const QFont& F, int X, int Y, const QString& Mark) {
    P.setFont(F);
    P.setPen(Qt::black);
    // drawText takes a baseline, so the ascent is added to make Y the top of the letter.
    P.drawText(QPoint(X, Y + QFontMetrics(F).ascent()), Mark);
}

void DrawHeaderCell(QPainter& P, const QRect& R, bool Marked) {
    P.fillRect(R, ToQColor(TStringGrid::FixedColor));
    P.setPen(HeaderLine);
    P.drawLine(R.topRight(), R.bottomRight());
    P.drawLine(R.bottomLeft(), R.bottomRight());
    if (Marked) {
        P.setPen(Qt::black);
        P.setBrush(Qt::NoBrush);
        // The frame is shrunk by one pixel on the right and bottom so that every edge falls inside
        // R.
        P.drawRect(R.adjusted(0, 0, -1, -1));
    }
}

class TGridHeader : public QHeaderView {
public:
    TGridHeader(Qt::Orientation O, TStringGrid* Grid) : QHeaderView(O, Grid), grid(Grid) {
        // Clickable sections let a click on a header select its whole row or column.
        setSectionsClickable(true);
    }

protected:
    void paintSection(QPainter* P, const QRect& R, int Logical) const override {
        // An invalid rectangle, such as a section of no size, paints nothing.
        if (!R.isValid()) return;
        // Logical is counted from 0; the mark lookup and the shown number use the grid number from
        // 1.
        const QString mark = Mark(Logical + 1);
        P->save();
        DrawHeaderCell(*P, R, !mark.isEmpty());
        P->setPen(Qt::black);
        P->setFont(font());
        P->drawText(R, Qt::AlignCenter, QString::number(Logical + 1));
        if (!mark.isEmpty()) {
            const QFont f = grid->MarkFont();
            const QFontMetrics m(f);
            // The mark sits one and a half widths of 'w' left of the right edge and one font
            // height above the bottom; with a 'w' width of 8 its x is R.right() - 12.
            const int x = R.right() - static_cast<int>(std::lround(1.5 * m.horizontalAdvance(u'w')));
            DrawMark(*P, f, x, R.bottom() - m.height(), mark);
        }
        P->restore();
    }

private:
    QString Mark(int Number) const {
        // Rows carry only the w mark, at entry 4; columns are checked against entries 1 to 3 for
        // x, y and z.
        if (orientation() == Qt::Vertical) return Number == TableSelection[4] ? QStringLiteral("w") : QString();
        const char* names[] = {"x", "y", "z"};
        // When two entries name the same column, the earlier one wins: x before y before z.
        for (int i = 1; i <= 3; ++i)
            if (Number == TableSelection[i]) return QString::fromLatin1(names[i - 1]);
        return QString();
    }

    TStringGrid* grid;
};

// Drawn over the view's corner button, which keeps its click (select all).
class TGridCorner : public QWidget {
public:
    explicit TGridCorner(TStringGrid* Grid) : QWidget(Grid), grid(Grid) {
        // Mouse events pass through to the corner button underneath, so its select-all click still
        // works.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        DrawHeaderCell(p, r, true);
        p.setPen(Qt::black);
        // A diagonal splits the corner, with j drawn at the top right and l at the bottom left.
        p.drawLine(r.topLeft(), r.bottomRight());
        const QFont f = grid->MarkFont();
        const QFontMetrics m(f);
        const int w = m.horizontalAdvance(u'w');
        // j is lifted a quarter of the font height above the top edge.
        DrawMark(p, f, r.right() - w, r.top() - m.height() / 4, QStringLiteral("j"));
        DrawMark(p, f, r.left() + w / 2, r.bottom() - m.height(), QStringLiteral("l"));
    }

private:
    TStringGrid* grid;
};

} // namespace

// The in-place editor: a plain line starting with the cell's text without leading blanks. Its
// keys and double clicks go to the page before the editor's own handling.
class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TStringGrid* Grid) : QStyledItemDelegate(Grid), grid(Grid) {}

    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* e = new QLineEdit(Parent);
        e->setObjectName(QStringLiteral("InplaceEditor"));
        e->setFrame(false);
        // The grid keeps a guarded pointer to the editor, which Editor, FlushEditor and
        // CloseEditor use.
        grid->EditorCreated(e);
        return e;
    }

protected:
    // The base delegate installs this filter on the editor, so the filter sees the editor's events
    // before the line edit does.
    bool eventFilter(QObject* Object, QEvent* E) override {
        switch (E->type()) {
        case QEvent::KeyPress:
            // A key the page reports as used is swallowed; any other key goes on to the base
            // filter, which handles Tab, Enter and Escape.
            if (grid->KeyDown && grid->KeyDown(static_cast<QKeyEvent*>(E))) return true;
            break;
        case QEvent::MouseButtonDblClick:
            // A double click in the editor goes only to the page's handler when one is set.
            if (grid->DblClick) {
                grid->DblClick();
                return true;
            }
            break;
        case QEvent::FocusOut:
            // Returning false without calling the base filter stops the delegate from committing
            // and closing the editor on focus loss while HoldEditor is set.
            if (grid->HoldEditor) return false;
            break;
        default: break;
        }
        return QStyledItemDelegate::eventFilter(Object, E);
    }

private:
    TStringGrid* grid;
};

TStringGrid::TStringGrid(QWidget* Parent)
    : QTableView(Parent), model(new TTableModel(this)), corner(nullptr) {
    setObjectName(QStringLiteral("StringGrid1"));
    setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridHeader(Qt::Vertical, this));
    setModel(model);
    setItemDelegate(new TCellDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts on the edit key or on typing; double clicks are left to the DblClick handler.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows keep a fixed height; columns can be resized by dragging.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette p = palette();
    // Base is the cell background and Button the header background.
    p.setColor(QPalette::Base, ToQColor(GridColor));
    p.setColor(QPalette::Button, ToQColor(FixedColor));
    setPalette(p);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        // Sections can be dragged; SectionMoved puts them back and reports the move.
        h->setSectionsMovable(true);
        connect(h, &QHeaderView::sectionMoved, this, [this, h](int, int From, int To) {
            SectionMoved(*h, From, To);
        });
    }
    // The corner is made last and placed by updateGeometries.
    corner = new TGridCorner(this);
    corner->setObjectName(QStringLiteral("GridCorner"));
}

QFont TStringGrid::MarkFont() const {
    QFont f(QStringLiteral("Times New Roman"));
    f.setItalic(true);
    // The mark font uses the grid font's size, in pixels when that font is set in pixels and
    // otherwise in points.
    if (font().pixelSize() > 0) f.setPixelSize(font().pixelSize());
    else f.setPointSizeF(font().pointSizeF());
    return f;
}

int TStringGrid::Col() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

int TStringGrid::Row() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void TStringGrid::SetCurrent(int Col, int Row) {
    // A cell outside the model gives an invalid index and leaves the current cell as it is;
    // SetCurrent(1, 1) selects model index (0, 0).
    const QModelIndex i = model->index(Row - 1, Col - 1);
    if (i.isValid()) setCurrentIndex(i);
}

TGridRect TStringGrid::Selection() const {
    // With no selection the result is the current cell alone, which is (0, 0, 0, 0) when there is
    // no current cell.
    TGridRect r{Col(), Row(), Col(), Row()};
    const QItemSelection s = selectionModel()->selection();
    bool first = true;
    for (const QItemSelectionRange& range : s) {
        // The first range starts the rectangle and later ranges only widen it, so several ranges
        // give their bounding box.
        if (first) r = TGridRect{range.left() + 1, range.top() + 1, range.right() + 1, range.bottom() + 1};
        r.Left = std::min(r.Left, range.left() + 1);
        r.Top = std::min(r.Top, range.top() + 1);
        r.Right = std::max(r.Right, range.right() + 1);
        r.Bottom = std::max(r.Bottom, range.bottom() + 1);
        first = false;
    }
    return r;
}

void TStringGrid::Select(const TGridRect& R) {
    const QModelIndex a = model->index(R.Top - 1, R.Left - 1);
    const QModelIndex b = model->index(R.Bottom - 1, R.Right - 1);
    // A rectangle with a corner outside the model changes nothing.
    if (!a.isValid() || !b.isValid()) return;
    // The current cell moves to the top-left corner without touching the selection, which is then
    // replaced by R.
    selectionModel()->setCurrentIndex(a, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
}

QLineEdit* TStringGrid::Editor() const {
    // The stored pointer only counts while the view is in its editing state.
    return state() == QAbstractItemView::EditingState ? editor.data() : nullptr;
}

void TStringGrid::OpenEditor() {
    // Does nothing when an editor is already open or no cell is current.
    if (!Editor() && currentIndex().isValid()) edit(currentIndex());
}

void TStringGrid::FlushEditor() {
    if (QLineEdit* e = Editor()) commitData(e);
}

void TStringGrid::CloseEditor() {
    if (QLineEdit* e = Editor()) {
        // NoHint closes the editor without committing, and the focus goes back to the grid.
        closeEditor(e, QAbstractItemDelegate::NoHint);
        setFocus();
    }
}

void TStringGrid::keyPressEvent(QKeyEvent* e) {
    // The page's handler sees each key first; the view's own handling runs only for keys it
    // leaves.
    if (KeyDown && KeyDown(e)) return;
    QTableView::keyPressEvent(e);
}

void TStringGrid::mousePressEvent(QMouseEvent* e) {
    // The base handling runs first, so Click sees the new current cell; a press outside any cell
    // calls nothing.
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid() && Click) Click();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid() && DblClick)
        DblClick();
}

void TStringGrid::updateGeometries() {
    QTableView::updateGeometries();
    // The first direct button child is taken as the view's corner button, and the corner widget
    // follows its geometry and stays on top of it.
    auto* button = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner && button) {
        corner->setGeometry(button->geometry());
        corner->raise();
    }
}

void TStringGrid::SectionMoved(QHeaderView& Header, int From, int To) {
    // The view keeps its natural order and the headers their numbers; the data moves instead,
    // and for columns the widths with it.
    std::vector<int> sizes;
    // Sizes are read in visual order while the drag is still in place, so the size at each
    // position can be put back after the move is undone. For example, dragging column 1 (width 50)
    // past columns 2 and 3 gives the order 2, 3, 1, and column 3 then gets width 50.
    for (int i = 0; i < Header.count(); ++i) sizes.push_back(Header.sectionSize(Header.logicalIndex(i)));
    // Signals are blocked so that moving the section back does not call SectionMoved again through
    // sectionMoved.
    Header.blockSignals(true);
    Header.moveSection(To, From);
    for (int i = 0; i < Header.count(); ++i)
        if (Header.sectionSize(i) != sizes[static_cast<std::size_t>(i)])
            Header.resizeSection(i, sizes[static_cast<std::size_t>(i)]);
    Header.blockSignals(false);
    // From and To are visual positions, reported from 1.
    const auto& moved = Header.orientation() == Qt::Vertical ? RowMoved : ColumnMoved;
    if (moved) moved(From + 1, To + 1);
}

void TStringGrid::EditorCreated(QLineEdit* E) {
    editor = E;
}
