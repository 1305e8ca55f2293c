// The data panel's notes panel: it holds the docked stickers, tells the sticker routines
// whether parameter stepping is drawing, and carries one button per compiled script sub.
#pragma once

#include <QString>

class TMainConsole;

// Makes the console's notes panel the home of docked stickers and of the script buttons.
void ConnectNotesPanel(TMainConsole& console);
void DisconnectNotesPanel(const TMainConsole& console);

// One script button per compiled sub, made once each: caption the sub's name, shown when the
// sub is visible; the buttons past the number of subs are hidden. Then the panel is laid out.
void SetSBScript(TMainConsole& console);
// A sub's name as a button caption: "&" is doubled so that it shows and makes no mnemonic.
QString ScriptButtonCaption(const QString& name);
// The height of a script button: the script-row text size's font height × 1.8, rounded.
int ScriptButtonHeight();

// Lays out the notes panel: the docked stickers from Scaled(27) down at left 4, then after
// Scaled(3) the visible script buttons, then the panel stack again with the new height.
void SetPanel6Stat(TMainConsole& console);

// Scaled(27) for the caption, the docked stickers, Scaled(3), the visible script buttons and
// Scaled(2) below them.
int NotesPanelHeight(const TMainConsole& console);
