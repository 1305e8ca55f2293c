// The life of the current project: a new one, opening one by name, saving it, and rebuilding
// every panel and the picture after a load or an undo.
#pragma once

#include "datapanel/project_file.h"

#include <QString>

#include <optional>

class QWidget;

// Resets the whole document, the stored defaults, the view and both windows for a new project.
void NewProject();

// The project file for `name` (see ProjectFileName), read whole and checked. A file that will
// be refused (missing, unreadable, no project, of an unknown version, too large) is reported
// here and gives nothing, so that the open document is neither questioned nor touched. Where a
// write in place of the file was broken off, the user is asked whether to read the whole copy it
// left beside the file instead, or told that the file's text may be mixed.
std::optional<TProjectFileRead> ProjectToOpen(const QString& name);

// Opens a checked project file with its after-images and rebuilds the panels; `sender` comes to
// the front. A text that cannot be read completely keeps what was read, shown in the panels,
// with the project unnamed. A project read from an in-place copy counts as modified; a save of
// the file that finishes removes the in-place copies beside it that its opening told of. True when
// the whole file was read.
bool OpenProjectByName(QWidget* sender, const TProjectFileRead& read);
// ProjectToOpen, then the above.
bool OpenProjectByName(QWidget* sender, const QString& name);

// Writes ProjectPath + ProjectExtension, then the after-images to ".tvq" (or deletes a stale ".tvq"
// when there are none). A failure is reported, leaves ProjectModified set, and after a failed
// project file leaves the ".tvq" as it was. A ".tvq" that is not an after-image file is neither
// written nor deleted: the project is saved without its after-images, with a message naming that
// file. True when the project was written.
bool SaveProject();

// Rebuilds every row, the panel arrangement, the palette, the view, the background and the
// picture from the document just read. After a load from a file the project counts as unchanged;
// after an undo or a redo it counts as modified.
void RefreshAllPanels(bool loadedFromFile);
