// How the note window's two text pages share one note list: sticker lines first, then script
// lines, a script line being one that begins with "#".
#pragma once

#include <QStringList>

// The note list of a sticker page and a script page. A sticker line that begins with "#" gets a
// blank in front; a script line that holds something and does not begin with "#" gets "#" in
// front; every other line is stored unchanged.
QStringList BuildNoteList(const QStringList& StickerLines, const QStringList& ScriptLines);

// The two pages of a note list, so that BuildNoteList gives the list back line for line when it
// holds its stickers before its scripts. A "#" line goes to the script page without its "#"
// (whole where its rest is blank or begins with "#", as storing would not put the "#" back); a
// run of blank lines after a script line stays on the script page, where it separates subs;
// every other line goes to the sticker page, a leading " #" losing its blank. Sticker lines
// between two script lines leave an empty line on the script page in their place, so the subs
// on both sides stay apart.
struct TNotePages {
    QStringList Stickers;
    QStringList Script;
};
TNotePages SplitNoteList(const QStringList& Lines);
