// The data panel's notes panel as the stickers use it: it holds the docked stickers and tells
// the sticker routines whether parameter stepping is drawing.
#pragma once

class TMainConsole;

// Makes the console's notes panel the home of docked stickers.
void ConnectNotesPanel(TMainConsole& console);
void DisconnectNotesPanel(const TMainConsole& console);

// Lays out the notes panel: the docked stickers from Scaled(27) down at left 4, then the panel
// stack again, the notes panel taking NotesPanelHeight.
void SetPanel6Stat(TMainConsole& console);

// Scaled(27) for the caption, the docked stickers, Scaled(3) before the script buttons and
// Scaled(2) below them.
int NotesPanelHeight();
