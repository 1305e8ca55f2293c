// The association of project files (.tvk) with the program on a Linux desktop: a desktop entry
// for the program and a shared-mime-info type under the user's data folder (XDG), made the
// default application for that type. Written and removed only by menu commands.
#pragma once

#include <QString>

extern const QString ProjectMimeType;    // "application/x-tarvik-project"
extern const QString ProjectDesktopFile; // "tarvik.desktop"

// Writes the desktop entry and the type, makes the program the type's default and refreshes
// the user's type database.
void RegisterFileType(const QString& programPath);
void RegisterFileType();
// When something of ours is registered, asks "ファイルの関連付けを削除します" and on OK removes
// our files and the default entry that still names us. Asks nothing when nothing is there.
void UnregisterFileType();

// Where the files go: $XDG_DATA_HOME (or ~/.local/share) and $XDG_CONFIG_HOME (or ~/.config).
QString DesktopEntryPath();
QString MimePackagePath();
QString MimeAppsListPath();

// One argument of a desktop entry's Exec line, quoted and escaped.
QString QuoteExecArgument(const QString& argument);
