// Files opened for reading as a project or its after-images. Only a regular file is opened, and
// without waiting: a FIFO, a device or a folder put in a file's place is refused at once instead
// of holding the program in the opening.
#pragma once

#include <QFile>
#include <QString>

enum class TFileOpening { Opened, Missing, NotRegular, Failed };

// Opens `path` (a link by the file it names) read-only into `file`. Not Opened: the cause, for the
// user, in *error.
TFileOpening OpenRegularFile(const QString& path, QFile& file, QString* error = nullptr);

// What is said of a name that stands for something other than a regular file.
QString NotRegularFileText();

// What is said of a name whose chain of links does not end within the 40 links the system
// follows (or loops).
QString LinkChainTooLongText();
