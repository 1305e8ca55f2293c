// The names the project commands work with: the project file for a requested name, the name
// the command line gives, and what a dropped file is.
#pragma once

#include <QString>
#include <QStringList>

// The project file for a name: a name ending in ".tvk" (in any case) as it is; otherwise a
// trailing ".tvq" (in any case) is taken off and ".tvk" appended, so that an after-image file
// names its project. The extension is that of the file there, in whatever case it has it.
QString ProjectFileName(const QString& name);

// The project named on the command line: one argument as it stands, several joined by single
// blanks (a name with blanks given unquoted); empty without arguments.
QString CommandLineProjectName(const QStringList& arguments);

enum class TDroppedFile { Project, Picture, Other };
// A ".tvk" is a project; ".bmp", ".gif", ".jpg", ".png", ".emf" and ".wmf" become the background
// picture; anything else is refused. The extension is compared without case.
TDroppedFile DroppedFileKind(const QString& path);
