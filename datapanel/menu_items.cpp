/*
 * Helpers that build the data panel's menu items and tool buttons. Each gets an object name from a
 * Latin-1 C string so it can be found by name later, and a tool button is placed on its bar as a
 * widget.
 */
#include "datapanel/menu_items.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, QKeySequence shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    return a;
}

QToolButton* AddToolButton(QToolBar* bar, const char* name, const QIcon& icon, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icon);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

QToolButton* AddToolButton(QToolBar* bar, const char* name, QStyle::StandardPixmap icon,
                           const QString& hint) {
    return AddToolButton(bar, name, bar->style()->standardIcon(icon), hint);
}

// Qt shows a widget on a tool bar through the action the bar made for it, so the visibility is set
// on the action that wraps the button, not on the button.
void SetToolButtonVisible(QToolBar* bar, QToolButton* button, bool visible) {
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == button) a->setVisible(visible);
}
