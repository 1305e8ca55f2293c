/*
 * Wires the console's notes panel into the sticker dock and host through lambdas that capture the
 * console. It unwires them only while the dock still points at this console's panel. SetSBScript
 * makes or updates one push button per macro sub. SetPanel6Stat stacks the docked stickers and the
 * shown buttons; NotesPanelHeight adds up the same heights without moving anything, so the two
 * must stay in step.
 */
#include "datapanel/notes_panel.h"

#include "core/macro_store.h"
#include "core/ui_scale.h"
#include "datapanel/main_console.h"
#include "links/sticker_dock.h"
#include "script/macro_interpreter.h"
#include "script/sticker_host.h"
#include "script/sticker_layout.h"

#include <QFontInfo>
#include <QFrame>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int MemPanel = 7;
constexpr int kButtonLeft = 4, kButtonWidth = 800;

// A sheet with lines of text: the glyph of a script button.
QIcon ScriptGlyph() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(255, 250, 220));
    p.drawRect(2, 1, 11, 13);
    p.setPen(QColor(40, 80, 160));
    for (int y = 4; y <= 11; y += 2) p.drawLine(4, y, y == 11 ? 8 : 11, y);
    return QIcon(pm);
}

QFont ScriptButtonFont(const QFont& base) {
    QFont f = base;
    // Clamped to at least 1 because QFont does not accept a point size below 1.
    f.setPointSize(std::max(ScriptRowTextSize, 1));
    return f;
}

// The buttons of the subs 0..n-1 that show, in order.
template <typename F> void ForShownButtons(const TMainConsole& c, F f) {
    // n is the smaller of the sub count and the button array's length, so subs without a button
    // and buttons past the last sub are both skipped.
    const int n = std::min(MacroCommands.count(), int(c.SBScript.High()) + 1);
    for (int k = 0; k < n; ++k)
        if (QPushButton* b = c.SBScript[k]; b && !b->isHidden()) f(*b);
}

} // namespace

void ConnectNotesPanel(TMainConsole& console) {
    TStickerHost& h = StickerHost();
    // These lambdas hold a reference to the console, so DisconnectNotesPanel must clear them
    // before the console is destroyed.
    h.NowParamDraw = [&console] { return console.NowParamDraw; };
    h.SetPanel6Stat = [&console] { SetPanel6Stat(console); };
    TStickerDock& d = StickerDock();
    d.NotesPanel = console.Spanel[MemPanel];
    d.AcceptsDrop = [&console](const QWidget* target) { return console.AcceptsDrop(target); };
    d.DropSticker = [&console](QWidget* sticker, QWidget* target, QPoint at) {
        console.ScrollBox1DragDrop(sticker, target, at);
    };
}

void DisconnectNotesPanel(const TMainConsole& console) {
    TStickerDock& d = StickerDock();
    // Another console may have connected since; only the one whose panel the dock holds clears the
    // hooks.
    if (d.NotesPanel.data() != console.Spanel[MemPanel]) return;
    // A default-constructed dock and host supply the callbacks that stand while no panel is
    // connected.
    const TStickerDock noDock;
    d.NotesPanel = nullptr;
    d.AcceptsDrop = noDock.AcceptsDrop;
    d.DropSticker = noDock.DropSticker;
    TStickerHost& h = StickerHost();
    const TStickerHost none;
    h.NowParamDraw = none.NowParamDraw;
    h.SetPanel6Stat = none.SetPanel6Stat;
}

QString ScriptButtonCaption(const QString& name) {
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

int ScriptButtonHeight() {
    const QFontInfo info(ScriptButtonFont(QFont()));
    // Example: a 16-pixel font gives 16 × 1.8 = 28.8, rounded to 29.
    return RoundChecked(info.pixelSize() * 1.8L);
}

void SetSBScript(TMainConsole& c) {
    const int n = MacroCommands.count();
    for (int k = c.SBScript.Low(); k <= c.SBScript.High(); ++k) {
        QPushButton*& b = c.SBScript[k];
        if (k >= n) {
            if (b) b->hide();
            continue;
        }
        if (!b) {
            b = new QPushButton(c.Spanel[MemPanel]);
            b->setObjectName(QStringLiteral("SBScript%1").arg(k));
            b->setToolTip(QStringLiteral("スクリプトの実行"));
            b->setIcon(ScriptGlyph());
            b->setFlat(false);
            b->setFocusPolicy(Qt::NoFocus);
            // Glyph and caption from the left, 4 pixels in, as wide as the panel can get.
            b->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
            // k is captured by value, so each button runs its own sub index.
            QObject::connect(b, &QPushButton::clicked, &c, [k] { RunMacroSub(k); });
        }
        const TMacroCommandsub* sub = MacroCommands.block[k].get();
        b->setText(ScriptButtonCaption(sub ? sub->name : QString()));
        b->setVisible(sub && sub->visible);
    }
    SetPanel6Stat(c);
}

void SetPanel6Stat(TMainConsole& c) {
    // The value PlaceDockedStickers returns is taken as the next free y; the buttons start
    // Scaled(3) below it.
    int y = PlaceDockedStickers(Scaled(27)) + Scaled(3);
    const int h = ScriptButtonHeight();
    ForShownButtons(c, [&](QPushButton& b) {
        b.setFont(ScriptButtonFont(b.font()));
        b.setGeometry(kButtonLeft, y, kButtonWidth, h);
        y += h;
    });
    c.ArrangePanels();
}

int NotesPanelHeight(const TMainConsole& c) {
    int y = DockedStickersBottom(Scaled(27)) + Scaled(3);
    ForShownButtons(c, [&](QPushButton&) { y += ScriptButtonHeight(); });
    return y + Scaled(2);
}
