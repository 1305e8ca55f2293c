// Menu items and tool buttons of the data panel, named as the program names them.
#pragma once

#include <QKeySequence>
#include <QStyle>
#include <QString>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                 QKeySequence shortcut = QKeySequence());

QToolButton* AddToolButton(QToolBar* bar, const char* name, const QIcon& icon, const QString& hint);
QToolButton* AddToolButton(QToolBar* bar, const char* name, QStyle::StandardPixmap icon,
                           const QString& hint);
// Shows or hides a tool button of a tool bar: the bar shows a button as its action says.
void SetToolButtonVisible(QToolBar* bar, QToolButton* button, bool visible);
