// The save dialogs ask before a file they name is replaced; the commands then write under the
// extension of what they save, which may name another file that nobody was asked about. A file
// the program keeps beside a project is never written through a link someone put at its name:
// the link itself is replaced, once the user agrees.
#pragma once

#include <QString>

// Whether Written may be written after the save dialog confirmed Asked: it is the same file (links
// judged by the file they name), or there is no such file, or the user agrees to replace it.
bool MayReplace(const QString& Asked, const QString& Written);

// Whether the link at `link` may be replaced, or deleted, itself: asked with `question`, the link
// and where it leads named on lines of their own.
bool MayReplaceLink(const QString& question, const QString& link);
