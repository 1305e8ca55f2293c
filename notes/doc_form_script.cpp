// The script page's context menu: the edit items and the statement templates.
#include "notes/doc_form.h"

#include "core/formula_records.h"
#include "core/ui_scale.h"
#include "dialogs/calc_form.h"
#include "script/script_templates.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

// The edit items act on Memo2 directly. The template groups are walked recursively: each group
// becomes a submenu and each caption an item. fill captures itself by reference, which stays valid
// because it is called only while this function runs.
void TdocForm::BuildScriptMenu() {
    pmScript = new QMenu(this);
    pmScript->setObjectName(QStringLiteral("pmScript"));
    Undo2 = pmScript->addAction(QStringLiteral("元に戻す(&U)"), Memo2, &QPlainTextEdit::undo);
    pmScript->addSeparator();
    Cut2 = pmScript->addAction(QStringLiteral("切り取り(&T)"), Memo2, &QPlainTextEdit::cut);
    Copy2 = pmScript->addAction(QStringLiteral("コピー(&C)"), Memo2, &QPlainTextEdit::copy);
    Paste2 = pmScript->addAction(QStringLiteral("貼り付け(&P)"), Memo2, &QPlainTextEdit::paste);
    pmScript->addSeparator();
    const std::function<void(QMenu*, const TTemplateGroup&)> fill = [this, &fill](
                                                                          QMenu* menu,
                                                                          const TTemplateGroup& g) {
        QMenu* sub = menu->addMenu(g.Title);
        for (const QString& caption : g.Items) {
            QAction* a = sub->addAction(caption);
            // The keypad caption opens the keypad instead of inserting template text.
            if (caption == KeypadTemplateCaption())
                connect(a, &QAction::triggered, this, [this] { ncalcClick(); });
            else
                connect(a, &QAction::triggered, this, [this, caption] { Draw2Click(caption); });
        }
        for (const TTemplateGroup& inner : g.Groups) fill(sub, inner);
    };
    for (const TTemplateGroup& g : ScriptTemplateGroups()) fill(pmScript, g);
    // The custom menu replaces Memo2's built-in one. The click point comes in viewport
    // coordinates, so it is mapped from the viewport to place the popup.
    Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmScriptPopup();
        pmScript->popup(Memo2->viewport()->mapToGlobal(at));
    });
}

// Enables items just before each popup: Paste needs text on the clipboard, Cut and Copy need a
// selection, and Undo needs Memo2's undo stack.
void TdocForm::pmScriptPopup() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    Paste2->setEnabled(clip && clip->hasText());
    const bool selected = Memo2->textCursor().hasSelection();
    Copy2->setEnabled(selected);
    Cut2->setEnabled(selected);
    Undo2->setEnabled(Memo2->document()->isUndoAvailable());
}

void TdocForm::Draw2Click(const QString& Caption) {
    Memo2->insertPlainText(TemplateInsertText(Caption));
}

// The keypad runs while this window stays live, so the guarded pointer is checked before Memo2 is
// touched. An empty formula text inserts nothing.
void TdocForm::ncalcClick() {
    TCalcForm* keypad = Keypad();
    if (!keypad) return;
    const QPointer<TdocForm> self = this;
    TTarvikfunction formula;
    keypad->SetFunctionStr(QString(), FormulaTextSize(), formula, ScriptPageColour);
    if (self && !formula.TextType.isEmpty()) Memo2->insertPlainText(formula.TextType);
}
