// The markup menu (pmMemo) that four text controls of other windows share: it inserts formulas of
// the document and wraps the selected text in the markup tags of the sticker language. Its
// target is the control whose context menu opened it.
#pragma once

#include "core/bounded_array.h"
#include "core/document_tables.h"
#include "links/markup_menu_link.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// What a markup item puts in place of the selected text S: the open tag, S (a blank when S is
// empty; for the fraction tag S gets "/ " unless it holds a "/"), the close tag; and how far the
// caret then goes back from the end of the insertion (0 when S was not empty).
struct TMarkupInsertion {
    QString Text;
    int Back = 0;
};
TMarkupInsertion MarkupInsertion(const QString& Selected, int Tag, const QString& Caption);

// A markup item applied to Text with the selection (SelStart, SelLength): the new text and the
// caret.
struct TMarkupResult {
    QString Text;
    int Caret = 0;
};
TMarkupResult ApplyMarkup(const QString& Text, int SelStart, int SelLength, int Tag,
                          const QString& Caption);

class TMarkupMenu : public QObject {
public:
    explicit TMarkupMenu(QWidget* Owner);
    ~TMarkupMenu() override;
    TMarkupMenu(const TMarkupMenu&) = delete;
    TMarkupMenu& operator=(const TMarkupMenu&) = delete;

    // Opens the menu for Control at the global point At.
    void PopupFor(QWidget* Control, int Target, const QPoint& At);
    // Sets the items' states for Control, which becomes the target.
    void pmMemoPopup(QWidget* Control, int Target);
    // Puts Body (target 1) or "{" + Prefix + Body + "}" in place of the target's selection.
    // Nothing when the target has gone.
    void InsertIntoMemoTarget(const QString& Prefix, const QString& Body);
    // A markup item on the target's selection.
    void Blue1Click(int Tag, const QString& Caption);
    // The formula keypad on an empty formula; a sent formula is inserted without a prefix.
    void NCalcClick();

    QWidget* Target() const { return target; }
    int Tag = 0;

    QMenu* pmMemo;
    QAction* Undo1;
    QAction* Cut1;
    QAction* Copy1;
    QAction* Paste1;
    QMenu* Insert1;
    QMenu* function1;
    QMenu* relation1;
    QMenu* curve1;
    QMenu* User1;
    QAction* NCalc;
    QAction* N6;
    QMenu* Color1;
    QMenu* Size1;
    QMenu* Style1;
    QMenu* Equation1;
    BoundedArray<QAction*, 1, MaxYfx> yfxMenu;
    BoundedArray<QAction*, 1, MaxCfn> CfnMenu;
    BoundedArray<QAction*, 1, MaxPoints> PntMenu;
    BoundedArray<QAction*, 1, MaxUserFunctions> UsrMenu;

private:
    void BuildInsertMenus();
    void BuildMarkupMenus();
    void InsertFunction(int n);
    void InsertRelation(int n);
    void InsertPoint(int n);
    void InsertUser(int n);

    QPointer<QWidget> target;
};
