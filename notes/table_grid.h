// The string grid of the note window's table page: a table view over TTableModel with fixed
// header row and column in their own colour, the marks of the reference cells on the headers
// (j and l in the corner, x, y, z over their columns, w beside its row), one rectangular
// selection and an in-place line editor whose keys go to the page first.
#pragma once

#include "platform/color.h"

#include <QPointer>
#include <QRect>
#include <QTableView>

#include <functional>

class QHeaderView;
class QLineEdit;
class TTableModel;

// The selection in grid coordinates, from 1.
struct TGridRect {
    int Left = 1, Top = 1, Right = 1, Bottom = 1;
};

class TStringGrid : public QTableView {
public:
    explicit TStringGrid(QWidget* Parent = nullptr);

    static constexpr TColor GridColor = 0xE8E8FF;
    static constexpr TColor FixedColor = 0xD0D0FF;

    TTableModel& Model() const { return *model; }

    // The current cell (column, row), from 1; (0, 0) when the grid is empty.
    int Col() const;
    int Row() const;
    void SetCurrent(int Col, int Row);
    TGridRect Selection() const;
    void Select(const TGridRect& R);

    // The open in-place editor, or null.
    QLineEdit* Editor() const;
    void OpenEditor();
    // Writes the editor's text into its cell and keeps it open.
    void FlushEditor();
    // Closes the editor without writing its text.
    void CloseEditor();
    // While set, the editor stays open when it loses the focus (the keypad edits its text).
    bool HoldEditor = false;

    // The page's handlers. KeyDown returns true when the key is used up; it sees the keys of
    // the grid and of the in-place editor.
    std::function<bool(QKeyEvent*)> KeyDown;
    std::function<void()> Click;
    std::function<void()> DblClick;
    // A header drag moved row or column From to To (from 1).
    std::function<void(int From, int To)> RowMoved;
    std::function<void(int From, int To)> ColumnMoved;

    // The default handling of a key (moving the current cell).
    void DefaultKey(QKeyEvent* e) { QTableView::keyPressEvent(e); }

    // The marks' font and the header colour, used by the headers and the corner.
    QFont MarkFont() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void updateGeometries() override;

private:
    friend class TCellDelegate;
    void EditorCreated(QLineEdit* E);
    void SectionMoved(QHeaderView& Header, int From, int To);

    TTableModel* model;
    QWidget* corner;
    QPointer<QLineEdit> editor;
};
