// The note window's table grid as a model: the cell texts of rows 1..Rows() and columns
// 1..Cols() in one flat array (a full table has half a million cells), with the row and column
// numbers as headers. Cells are addressed (column, row) from 1, as the table is.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

// A cell text as the grid shows it: trimmed, and with one blank in front when it begins with a
// digit or '-'.
QString GridCellText(const QString& S);
// The text without its leading blanks, as the editor and the clipboard take it.
QString GridCellEntry(const QString& S);

class TTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Sized to RowNo x ColumnNo and filled with the document table's texts.
    void Load();
    int Rows() const { return rows; }
    int Cols() const { return cols; }
    bool Holds(int Col, int Row) const { return Col >= 1 && Col <= cols && Row >= 1 && Row <= rows; }

    // The text of a data cell; row 0 and column 0 give the numbers, anything else is empty.
    QString Text(int Col, int Row) const;
    // Writes a data cell as it is given (cells outside are ignored) without telling the view;
    // Changed tells it once for a block.
    void Put(int Col, int Row, const QString& S);
    // Put and the view told.
    void SetText(int Col, int Row, const QString& S);
    void Changed(int Col1, int Row1, int Col2, int Row2);
    // Every text as the grid's rows, for the snapshots and moves.
    const std::vector<QString>& Texts() const { return texts; }
    void SetTexts(std::vector<QString> Texts);
    // Moves a row or a column of data from one place to another, the others closing up.
    void MoveRow(int From, int To);
    void MoveColumn(int From, int To);

    // Told of a text the in-place editor wrote: the cell and whether it differs from before.
    std::function<void(int Col, int Row, bool Changed)> EditorWrote;

    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

private:
    std::size_t At(int Col, int Row) const {
        return static_cast<std::size_t>(Row - 1) * static_cast<std::size_t>(cols) +
               static_cast<std::size_t>(Col - 1);
    }

    int rows = 0;
    int cols = 0;
    std::vector<QString> texts;
};
