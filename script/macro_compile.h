// Rebuilds the document's script store from a note list.
#pragma once

#include <QStringList>

// Cuts the script lines of the list into subs (a sub runs from a script line up to a line that
// is no script line or a "---" line), translates every sub, then rebuilds the script buttons and
// re-decides the parameter rows. False when some line is wrong; its message has been shown,
// and no button is made.
bool CompileMacroText(const QStringList& lines);

// After a project or an undo snapshot was read: the scripts of MemoLines, or none when they do
// not compile.
void CompileDocumentScripts();
