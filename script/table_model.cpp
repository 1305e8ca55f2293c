/*
 * Holds the document table's cell texts in one row-major vector that Load fills from GTable, RowNo
 * and ColumnNo, and serves them to a Qt view. Edits come in through Put, SetText, SetTexts and the
 * row and column moves. Each edit the view should see ends in Changed, which turns a 1-based block
 * of cells into one dataChanged signal. The view counts cells from 0 and the rest of the class
 * from 1, so every Qt override adds one before calling At. Number texts carry a leading blank for
 * display and lose it for editing.
 */
#include "script/table_model.h"

#include "core/data_table.h"

#include <algorithm>

QString GridCellText(const QString& S) {
    const QString t = S.trimmed();
    // '42' shows as ' 42' and '-3' as ' -3'; 'abc' and an all-blank text come back trimmed with
    // nothing added.
    if (!t.isEmpty() && ((t[0] >= u'0' && t[0] <= u'9') || t[0] == u'-')) return u' ' + t;
    return t;
}

QString GridCellEntry(const QString& S) {
    qsizetype i = 0;
    while (i < S.size() && S[i] == u' ') ++i;
    // Only spaces are dropped, not tabs; a text without leading spaces comes back unchanged.
    return i == 0 ? S : S.mid(i);
}

void TTableModel::Load() {
    beginResetModel();
    // Row 0 of GTable holds the headings, so a table of 201 lines gives at most 200 rows even when
    // RowNo is larger; an empty GTable gives 0.
    rows = std::max(0, std::min<int>(RowNo, static_cast<int>(GTable.size()) - 1));
    cols = std::max(0, static_cast<int>(ColumnNo));
    texts.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), QString());
    for (int r = 1; r <= rows; ++r) {
        const auto& line = GTable[r];
        // A line shorter than cols fills only the cells it has; the rest stay null.
        const int n = std::min(cols, static_cast<int>(line.size()) - 1);
        for (int c = 1; c <= n; ++c)
            if (!line[c].str.isEmpty()) texts[At(c, r)] = GridCellText(line[c].str);
    }
    endResetModel();
}

QString TTableModel::Text(int Col, int Row) const {
    if (Holds(Col, Row)) return texts[At(Col, Row)];
    if (Row == 0 && Col >= 1 && Col <= cols) return QString::number(Col);
    if (Col == 0 && Row >= 1 && Row <= rows) return QString::number(Row);
    return QString();
}

void TTableModel::Put(int Col, int Row, const QString& S) {
    if (Holds(Col, Row)) texts[At(Col, Row)] = S;
}

void TTableModel::SetText(int Col, int Row, const QString& S) {
    if (!Holds(Col, Row)) return;
    texts[At(Col, Row)] = S;
    Changed(Col, Row, Col, Row);
}

void TTableModel::Changed(int Col1, int Row1, int Col2, int Row2) {
    Col1 = std::max(Col1, 1);
    Row1 = std::max(Row1, 1);
    Col2 = std::min(Col2, cols);
    Row2 = std::min(Row2, rows);
    if (Col1 > Col2 || Row1 > Row2) return;
    emit dataChanged(index(Row1 - 1, Col1 - 1), index(Row2 - 1, Col2 - 1));
}

void TTableModel::SetTexts(std::vector<QString> Texts) {
    if (Texts.size() != texts.size()) return;
    texts = std::move(Texts);
    Changed(1, 1, cols, rows);
}

void TTableModel::MoveRow(int From, int To) {
    if (From < 1 || From > rows || To < 1 || To > rows || From == To) return;
    const auto first = texts.begin() + static_cast<std::ptrdiff_t>(At(1, std::min(From, To)));
    const auto last = texts.begin() + static_cast<std::ptrdiff_t>(At(1, std::max(From, To) + 1));
    const auto width = static_cast<std::ptrdiff_t>(cols);
    // From 2 to 4: the block is rows 2 to 4, turned left by one row width, so rows 3 and 4 move up
    // and row 2 lands on 4. When the larger of From and To equals rows, last is texts.end().
    if (From < To) std::rotate(first, first + width, last);
    else std::rotate(first, last - width, last);
    Changed(1, std::min(From, To), cols, std::max(From, To));
}

void TTableModel::MoveColumn(int From, int To) {
    if (From < 1 || From > cols || To < 1 || To > cols || From == To) return;
    for (int r = 1; r <= rows; ++r) {
        const auto first = texts.begin() + static_cast<std::ptrdiff_t>(At(std::min(From, To), r));
        const auto last = texts.begin() + static_cast<std::ptrdiff_t>(At(std::max(From, To), r)) + 1;
        if (From < To) std::rotate(first, first + 1, last);
        else std::rotate(first, last - 1, last);
    }
    Changed(std::min(From, To), 1, std::max(From, To), rows);
}

int TTableModel::rowCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : rows;
}

int TTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : cols;
}

QVariant TTableModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid()) return {};
    const QString& s = texts[At(Index.column() + 1, Index.row() + 1)];
    if (Role == Qt::DisplayRole) return s;
    if (Role == Qt::EditRole) return GridCellEntry(s);
    return {};
}

bool TTableModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
    if (!Index.isValid() || Role != Qt::EditRole) return false;
    const int col = Index.column() + 1, row = Index.row() + 1;
    const QString text = Value.toString();
    const bool changed = text != GridCellEntry(texts[At(col, row)]);
    if (changed) SetText(col, row, text);
    if (EditorWrote) EditorWrote(col, row, changed);
    return true;
}

QVariant TTableModel::headerData(int Section, Qt::Orientation, int Role) const {
    if (Role == Qt::DisplayRole) return QString::number(Section + 1);
    return {};
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}
