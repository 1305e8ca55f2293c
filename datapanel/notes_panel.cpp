#include "datapanel/notes_panel.h"

#include "core/ui_scale.h"
#include "datapanel/main_console.h"
#include "notes/sticker_host.h"
#include "notes/sticker_layout.h"

#include <QFrame>

namespace {

constexpr int MemPanel = 7;

} // namespace

void ConnectNotesPanel(TMainConsole& console) {
    TStickerHost& h = StickerHost();
    h.NotesPanel = console.Spanel[MemPanel];
    h.NowParamDraw = [&console] { return console.NowParamDraw; };
    h.SetPanel6Stat = [&console] { SetPanel6Stat(console); };
}

void DisconnectNotesPanel(const TMainConsole& console) {
    TStickerHost& h = StickerHost();
    if (h.NotesPanel.data() != console.Spanel[MemPanel]) return;
    const TStickerHost none;
    h.NotesPanel = nullptr;
    h.NowParamDraw = none.NowParamDraw;
    h.SetPanel6Stat = none.SetPanel6Stat;
}

void SetPanel6Stat(TMainConsole& console) {
    PlaceDockedStickers(Scaled(27));
    console.ArrangePanels();
}

int NotesPanelHeight() {
    return DockedStickersBottom(Scaled(27)) + Scaled(3) + Scaled(2);
}
