/*
 * Builds and runs a context menu shared by text controls: edit commands, insertion of the
 * document's formulas and points, and wrapping of the selection in markup tags. AttachMarkupMenu
 * hooks a control (and a combo box's inner edit) so that a right-click finds the menu on
 * GraphAreaWindow and calls PopupFor. PopupFor records the control as the target and shows or
 * hides items for it before the menu opens. Each item resolves the target again through EditOf
 * when clicked, so a destroyed control (its QPointer turns null) yields no edit and the item does
 * nothing. MarkupInsertion and ApplyMarkup build tag text from plain strings.
 */
#include "graphwindow/markup_menu.h"

#include "core/letter_tables.h"
#include "core/ui_scale.h"
#include "datapanel/object_rows.h"
#include "dialogs/calc_form.h"
#include "document/point_text.h"
#include "graphwindow/graph_area_form.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>

namespace {

// The colour handed to the keypad when this menu opens it.
constexpr TColor NCalcColour = 0xD0FFFF;
// The fraction tag gets "/ " added to its body, and the reset tag inserts only a close tag.
constexpr int FractionTag = 43;
constexpr int ResetTag = 99;

// The back field is how far the caret moves left from the end of an insertion made on an empty
// selection. It counts the close tag plus the padding blank, so the caret lands just after the
// open tag; for example, "<B> </B>" with 5 leaves it right after "<B>".
struct TTagSet {
    QString open, close;
    int back;
};

// The tag table; tags 1..7 are named by the item's caption.
TTagSet TagsOf(int Tag, const QString& Name) {
    switch (Tag) {
    // Here 16 steps past "</color>" (8), the blank (1) and 7 characters of the open tag, which
    // leaves the caret just before "rrggbb" so the user can type the colour.
    case 9: return {QStringLiteral("<color=#rrggbb>"), QStringLiteral("</color>"), 16};
    case 11: return {QStringLiteral("<L>"), QStringLiteral("</L>"), 5};
    case 12: return {QStringLiteral("<S>"), QStringLiteral("</S>"), 5};
    case 13: return {QStringLiteral("<sup>"), QStringLiteral("</sup>"), 7};
    case 14: return {QStringLiteral("<sub>"), QStringLiteral("</sub>"), 7};
    case 21: return {QStringLiteral("<B>"), QStringLiteral("</B>"), 5};
    case 22: return {QStringLiteral("<I>"), QStringLiteral("</I>"), 5};
    case 23: return {QStringLiteral("<U>"), QStringLiteral("</U>"), 5};
    case 24: return {QStringLiteral("<Upper>"), QStringLiteral("</Upper>"), 9};
    case 31: return {QStringLiteral("{"), QStringLiteral("}"), 2};
    case 32: return {QStringLiteral("!{"), QStringLiteral("}"), 2};
    case 33: return {QStringLiteral("?{"), QStringLiteral("}"), 2};
    case 34: return {QStringLiteral("!!{"), QStringLiteral("}"), 2};
    case 41: return {QStringLiteral("v{"), QStringLiteral("}"), 2};
    case 42: return {QStringLiteral("<symbol>"), QStringLiteral("</symbol>"), 10};
    case FractionTag: return {QStringLiteral("<frac>"), QStringLiteral("</frac>"), 8};
    case ResetTag: return {QString(), QStringLiteral("<normal>"), 0};
    default: break;
    }
    // A colour named by the caption; the step is counted on the name the tag holds.
    return {u'<' + Name + u'>', QStringLiteral("</") + Name + u'>',
            static_cast<int>(Name.size()) + 4};
}

// The edit a menu item acts on: a line edit (also a combo box's inner edit) or a text page; a
// combo box without an inner edit offers its text to copy and nothing else.
struct TEditOf {
    // EditOf fills at most line and page, and for a combo box it fills combo together with its
    // inner edit, if the combo has one.
    QLineEdit* line = nullptr;
    QPlainTextEdit* page = nullptr;
    QComboBox* combo = nullptr;

    // A combo box without an inner edit counts as not editable.
    bool Editable() const { return line || page; }
    QString Selected() const {
        if (line) return line->selectedText();
        // QTextCursor reports line breaks inside a selection as U+2029, so they are turned back
        // into '\n' before the text is wrapped in tags.
        if (page) return page->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
        return QString();
    }
    bool CanUndo() const {
        if (line) return line->isUndoAvailable();
        if (page) return page->document()->isUndoAvailable();
        return false;
    }
    // Text in place of the selection, the caret Back characters before its end.
    void Replace(const QString& Text, int Back) const {
        if (line) {
            // insert replaces the selection and leaves the cursor after the inserted text, so
            // subtracting Back steps back into that text.
            line->insert(Text);
            line->setCursorPosition(line->cursorPosition() - Back);
        } else if (page) {
            // textCursor() returns a copy, so the moved cursor must be set back on the page for
            // the caret to move.
            QTextCursor c = page->textCursor();
            c.insertText(Text);
            c.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, Back);
            page->setTextCursor(c);
        }
    }
};

// QLineEdit is tested before QComboBox. A non-editable combo has a null lineEdit(), so only combo
// is set. Any other widget, or a null target, gives an empty TEditOf whose items do nothing.
TEditOf EditOf(QWidget* W) {
    if (auto* l = qobject_cast<QLineEdit*>(W)) return {l, nullptr, nullptr};
    if (auto* p = qobject_cast<QPlainTextEdit*>(W)) return {nullptr, p, nullptr};
    if (auto* c = qobject_cast<QComboBox*>(W)) return {c->lineEdit(), nullptr, c};
    return {};
}

// Captions may carry '&' mnemonic markers, which must not reach a tag name built from the caption.
QString WithoutAmpersand(const QString& S) {
    QString s = S;
    s.remove(u'&');
    return s;
}

// The separator between a point's letter and its description, by the point's kind.
QString PointSeparator(const TPointFunction& P) {
    // Kinds not listed get an empty separator, so the letter runs straight into the description.
    switch (P.kind) {
    case pkPoint:
    case pkCircle: return QStringLiteral(" ");
    case pkHorizontalLines:
    case pkVerticalLines:
    case pkPolarCurve: return QStringLiteral(": ");
    case pkParametricCurve:
        return P.EquationDimension == 2 ? QStringLiteral("= ") : QStringLiteral(": ");
    default: return QString();
    }
}

// The caption of a row's name in the data panel, or Fallback while there are no rows.
template <typename Row> QString RowCaption(const Row* R, const QString& Fallback) {
    // A row whose Letter label is null also falls back to Fallback.
    return R && R->Letter ? R->Letter->text() : Fallback;
}

} // namespace

// With "x" selected, tag 21 gives "<B>x</B>" and Back 0. With an empty selection it gives "<B>
// </B>" and Back 5.
TMarkupInsertion MarkupInsertion(const QString& Selected, int Tag, const QString& Caption) {
    const TTagSet t = TagsOf(Tag, WithoutAmpersand(Caption));
    QString s = Selected;
    const QString pad = s.isEmpty() ? QStringLiteral(" ") : QString();
    // With the fraction tag, "1" becomes "1/ ", giving "<frac>1/ </frac>". Because s is then never
    // empty, Back stays 0 for this tag.
    if (Tag == FractionTag && !s.contains(u'/')) s += QStringLiteral("/ ");
    const bool back = s.isEmpty();
    return {t.open + pad + s + t.close, back ? t.back : 0};
}

// Both selection values are clamped, so a start past the end appends at the end and a negative
// length selects nothing. For example, text "ab" with start 1, length 0 and tag 22 gives "a<I>
// </I>b" and caret 1 + 8 - 5 = 4, right after "<I>".
TMarkupResult ApplyMarkup(const QString& Text, int SelStart, int SelLength, int Tag,
                          const QString& Caption) {
    const int start = std::clamp(SelStart, 0, static_cast<int>(Text.size()));
    const int length = std::clamp(SelLength, 0, static_cast<int>(Text.size()) - start);
    const TMarkupInsertion m = MarkupInsertion(Text.mid(start, length), Tag, Caption);
    return {Text.left(start) + m.Text + Text.mid(start + length),
            start + static_cast<int>(m.Text.size()) - m.Back};
}

// The QMenu is parented to Owner, so it is deleted with Owner. onTarget wraps each edit action so
// that it looks up the target when clicked rather than when the menu is built.
TMarkupMenu::TMarkupMenu(QWidget* Owner) : QObject(Owner), pmMemo(new QMenu(Owner)) {
    pmMemo->setObjectName(QStringLiteral("pmMemo"));
    const auto onTarget = [this](auto Do) {
        return [this, Do] {
            const TEditOf e = EditOf(target);
            Do(e);
        };
    };
    Undo1 = pmMemo->addAction(QStringLiteral("元に戻す(&U)"), this, onTarget([](const TEditOf& e) {
        if (e.line) e.line->undo();
        if (e.page) e.page->undo();
    }));
    pmMemo->addSeparator();
    Cut1 = pmMemo->addAction(QStringLiteral("切り取り(&T)"), this, onTarget([](const TEditOf& e) {
        if (e.line) e.line->cut();
        if (e.page) e.page->cut();
    }));
    Copy1 = pmMemo->addAction(QStringLiteral("コピー(&C)"), this, onTarget([](const TEditOf& e) {
        if (e.line) e.line->copy();
        if (e.page) e.page->copy();
        // The combo's current text goes to the clipboard only when there is no inner edit to copy
        // from.
        if (!e.Editable() && e.combo) QGuiApplication::clipboard()->setText(e.combo->currentText());
    }));
    Paste1 = pmMemo->addAction(QStringLiteral("貼り付け(&P)"), this, onTarget([](const TEditOf& e) {
        if (e.line) e.line->paste();
        if (e.page) e.page->paste();
    }));
    BuildInsertMenus();
    // N6 is kept so that pmMemoPopup can hide it together with the markup submenus that follow it.
    N6 = pmMemo->addSeparator();
    BuildMarkupMenus();
}

TMarkupMenu::~TMarkupMenu() = default;

void TMarkupMenu::BuildInsertMenus() {
    Insert1 = pmMemo->addMenu(QStringLiteral("関数式の挿入"));
    function1 = Insert1->addMenu(QStringLiteral("関数"));
    relation1 = Insert1->addMenu(QStringLiteral("関係式"));
    curve1 = Insert1->addMenu(QStringLiteral("曲線/基本図形"));
    User1 = Insert1->addMenu(QStringLiteral("定義関数"));
    // The item arrays run from 1 to their Max bound, and each lambda captures its own n.
    for (int n = 1; n <= MaxYfx; ++n)
        yfxMenu[n] = function1->addAction(QStringLiteral("y%1").arg(n), this,
                                          [this, n] { InsertFunction(n); });
    for (int n = 1; n <= MaxCfn; ++n)
        CfnMenu[n] = relation1->addAction(QStringLiteral("C%1").arg(n), this,
                                          [this, n] { InsertRelation(n); });
    for (int n = 1; n <= MaxPoints; ++n)
        PntMenu[n] = curve1->addAction(QString(PointLetters[n]), this,
                                       [this, n] { InsertPoint(n); });
    for (int n = 1; n <= MaxUserFunctions; ++n)
        UsrMenu[n] = User1->addAction(UserFunctionNames[n], this, [this, n] { InsertUser(n); });
    NCalc = pmMemo->addAction(QStringLiteral("[関数電卓]"), this, [this] { NCalcClick(); });
}

void TMarkupMenu::BuildMarkupMenus() {
    // Each markup item keeps its tag in the action's data and passes the tag and its caption to
    // Blue1Click.
    const auto item = [this](QMenu* Menu, const char* Caption, int Tag) {
        const QString caption = QString::fromUtf8(Caption);
        QAction* a = Menu->addAction(caption, this, [this, Tag, caption] { Blue1Click(Tag, caption); });
        a->setData(Tag);
    };
    Color1 = pmMemo->addMenu(QStringLiteral("文字色"));
    const char* colours[] = {"Blue", "Red", "Green", "Purple", "Syan", "Gray", "Black"};
    // The colours take tags 1 to 7 in this order. TagsOf has no case for them, so the tag comes
    // from the caption; for example, "Red" gives "<Red>" and "</Red>" with back 8.
    for (int i = 0; i < 7; ++i) item(Color1, colours[i], i + 1);
    item(Color1, "Any Color", 9);
    Size1 = pmMemo->addMenu(QStringLiteral("文字サイズ"));
    item(Size1, "大", 11);
    item(Size1, "小", 12);
    item(Size1, "上付き", 13);
    item(Size1, "下付き", 14);
    Style1 = pmMemo->addMenu(QStringLiteral("文字書式"));
    item(Style1, "太字", 21);
    item(Style1, "斜体", 22);
    item(Style1, "下線", 23);
    item(Style1, "上線", 24);
    item(Style1, "シンボルフォント", 42);
    item(Style1, "ベクトル", 41);
    item(Style1, "分数", 43);
    // Tag 99 is ResetTag, which inserts the selection followed by "<normal>".
    item(Style1, "初期化", 99);
    Equation1 = pmMemo->addMenu(QStringLiteral("式と値"));
    item(Equation1, "式", 31);
    item(Equation1, "式の値", 32);
    item(Equation1, "式と値", 34);
    item(Equation1, "多項式", 33);
}

void TMarkupMenu::PopupFor(QWidget* Control, int Target, const QPoint& At) {
    // The item states must be set before popup so the menu opens already adjusted to Control.
    pmMemoPopup(Control, Target);
    pmMemo->popup(At);
}

// Target is kept in Tag. KeypadEditTarget marks the keypad's own edit: there, formulas are
// inserted without braces and neither markup nor the keypad item is offered.
void TMarkupMenu::pmMemoPopup(QWidget* Control, int Target) {
    target = Control;
    Tag = Target;
    const TEditOf e = EditOf(Control);
    const bool keypad = Target == KeypadEditTarget;
    const bool editable = e.Editable();
    const bool selected = !e.Selected().isEmpty();
    Undo1->setEnabled(e.CanUndo());
    // Copy is enabled with a selection, or for a non-editable combo, whose current text is copied.
    Copy1->setEnabled(selected || (!editable && e.combo));
    Cut1->setEnabled(selected);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    Paste1->setEnabled(editable && clip && clip->hasText());
    // Undo, Cut and Paste are hidden for a non-editable control, while Copy stays visible.
    for (QAction* a : {Undo1, Cut1, Paste1}) a->setVisible(editable);

    // Each insert item is visible only while its slot in the document is filled. A submenu with no
    // filled slot is disabled, not hidden.
    const auto show = [](auto& Items, QMenu* Menu, auto Used) {
        bool any = false;
        for (int n = Items.Low(); n <= Items.High(); ++n) {
            Items[n]->setVisible(Used(n));
            any = any || Used(n);
        }
        Menu->menuAction()->setEnabled(any);
    };
    show(yfxMenu, function1, [](int n) { return !YfxFunctions[n].equation.TextType.isEmpty(); });
    show(CfnMenu, relation1, [](int n) { return !CfnFunctions[n].equationO.TextType.isEmpty(); });
    show(PntMenu, curve1, [](int n) { return PntFunctions[n].kind != pkEmpty; });
    show(UsrMenu, User1, [](int n) { return !UserFunctions[n].TextType.isEmpty(); });
    Insert1->menuAction()->setVisible(editable);
    NCalc->setVisible(editable);
    // In the keypad's own edit the keypad item shows but is disabled, so the keypad cannot be
    // opened from itself.
    NCalc->setEnabled(!keypad);
    const bool markup = editable && !keypad;
    for (QMenu* m : {Color1, Size1, Style1, Equation1}) m->menuAction()->setVisible(markup);
    N6->setVisible(markup);
}

void TMarkupMenu::InsertIntoMemoTarget(const QString& Prefix, const QString& Body) {
    const TEditOf e = EditOf(target);
    if (!e.Editable()) return;
    // The replacement goes in with Back 0, so the caret ends after the inserted text.
    e.Replace(Tag == KeypadEditTarget ? Body : u'{' + Prefix + Body + u'}', 0);
}

void TMarkupMenu::Blue1Click(int MarkupTag, const QString& Caption) {
    const TEditOf e = EditOf(target);
    if (!e.Editable()) return;
    // The tag is applied to the target's current selection, and an empty selection gets the
    // padding blank and the caret step back.
    const TMarkupInsertion m = MarkupInsertion(e.Selected(), MarkupTag, Caption);
    e.Replace(m.Text, m.Back);
}

void TMarkupMenu::NCalcClick() {
    TCalcForm* keypad = Keypad();
    if (!keypad || !target) return;
    TTarvikfunction formula;
    keypad->SetFunctionStr(QString(), FormulaTextSize(), formula, NCalcColour);
    // An empty TextType after the call means no formula came back, so nothing is inserted.
    if (!formula.TextType.isEmpty()) InsertIntoMemoTarget(QString(), formula.TextType);
}

void TMarkupMenu::InsertFunction(int n) {
    // Without the data panel's rows, the caption "y<n>" is used as the prefix.
    const TYfxList2* row = ObjectRows ? &ObjectRows->YfxList[n] : nullptr;
    InsertIntoMemoTarget(RowCaption(row, QStringLiteral("y%1").arg(n)),
                         YfxFunctions[n].equation.TextType);
}

void TMarkupMenu::InsertRelation(int n) {
    const TYfxList2* row = ObjectRows ? &ObjectRows->CfnLIst[n] : nullptr;
    InsertIntoMemoTarget(RowCaption(row, QStringLiteral("C%1").arg(n)),
                         CfnFunctions[n].equationO.TextType);
}

void TMarkupMenu::InsertPoint(int n) {
    const TPointFunction& p = PntFunctions[n];
    // The prefix is the point's letter plus its kind's separator, for example the letter then a
    // blank for a point or a circle.
    InsertIntoMemoTarget(QString(PointLetters[n]) + PointSeparator(p), PntDescription(p));
}

void TMarkupMenu::InsertUser(int n) {
    const TYfxList* row = ObjectRows ? &ObjectRows->UsrList[n] : nullptr;
    InsertIntoMemoTarget(RowCaption(row, UserFunctionNames[n]), UserFunctions[n].TextType);
}

// A combo box's inner line edit receives its own right-clicks, so it gets the same handler. Both
// handlers report Control as the target, so the menu acts on the combo. The connection's context
// object is Control, so it ends when Control is destroyed.
void AttachMarkupMenu(QWidget* Control, int Target) {
    if (!Control) return;
    QList<QWidget*> hosts{Control};
    if (auto* combo = qobject_cast<QComboBox*>(Control); combo && combo->lineEdit())
        hosts << combo->lineEdit();
    for (QWidget* host : hosts) {
        host->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(host, &QWidget::customContextMenuRequested, Control,
                         [Control, host, Target](const QPoint& At) {
                             // The menu is looked up at click time, so a right-click before the
                             // graph window or its menu exists does nothing.
                             if (!GraphAreaWindow || !GraphAreaWindow->Menus().MarkupMenu) return;
                             QWidget* area = host;
                             // A text page reports its click in viewport coordinates, so the
                             // viewport is the one that maps the point to global.
                             if (auto* page = qobject_cast<QPlainTextEdit*>(host))
                                 area = page->viewport();
                             GraphAreaWindow->Menus().MarkupMenu->PopupFor(Control, Target,
                                                                           area->mapToGlobal(At));
                         });
    }
}
