// The save dialogs ask before a file they name is replaced; the commands then write under the
// extension of what they save, which may name another file that nobody was asked about.
#pragma once

#include <QString>

// Whether Written may be written after the save dialog confirmed Asked: it is the same file (links
// judged by the file they name), or there is no such file, or the user agrees to replace it.
bool MayReplace(const QString& Asked, const QString& Written);
