// The identity of the open project file and what it refers to.
#pragma once

#include <QString>

// The path of the current project without its extension; empty for an unnamed project. The
// project file adds ".tvk", the after-image file ".tvq".
extern QString ProjectPath;
// The project file's extension as the file is named: ".tvk", or the case an opened file has it
// in (".TVK"), so that saving writes the file that was opened.
extern QString ProjectExtension;

// The text encoding of the current project file: UTF-16 after a new project and after saving;
// the encoding found when it was read.
enum class TProjectEncoding { Utf16, Ansi };
extern TProjectEncoding ProjectEncoding;

// The full path of the background picture file; empty for a picture from the clipboard.
extern QString BGfile;
