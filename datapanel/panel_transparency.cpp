// The data panel's semi-transparent mode: while it is on, the graph window's activation makes
// the panel translucent without its row list, and the panel's own activation brings both back.
#include "core/start_globals.h"
#include "datapanel/main_console.h"
#include "platform/modal_dialogs.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QScrollArea>

namespace {

constexpr qreal TranslucentOpacity = 100.0 / 255.0;

} // namespace

void TMainConsole::AddTransparentItem() {
    nTransparent = Show1->addAction(QStringLiteral("データパネルの半透明化"));
    nTransparent->setObjectName(QStringLiteral("nTransparent"));
    nTransparent->setCheckable(true);
    connect(Show1, &QMenu::aboutToShow, this, [this] { nTransparent->setChecked(SemiTransparent); });
    connect(nTransparent, &QAction::triggered, this, [this] { nTransparentClick(); });
}

void TMainConsole::nTransparentClick() {
    SemiTransparent = !SemiTransparent;
    nTransparent->setChecked(SemiTransparent);
    if (!SemiTransparent) ShowOpaque();
}

void TMainConsole::GraphActivated() {
    if (!SemiTransparent) return;
    SetFormOpacity(this, TranslucentOpacity);
    ScrollBox1->hide();
}

void TMainConsole::ShowOpaque() {
    SetFormOpacity(this, 1.0);
    ScrollBox1->show();
}

void TMainConsole::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && SemiTransparent) ShowOpaque();
    QWidget::changeEvent(e);
}
