// The after-image history saved beside the project as a binary file (path + ".tvq"), so that a
// reopened project shows its traces again. Two layouts are read: the current one (tag
// "Tarvik/tvq 3.0") and the older one (tag "Tarvik/win 2.8") without label positions and label
// after-images; the current one is written.
#pragma once

#include <QByteArray>
#include <QString>

// The after-image file of the project at path (without extension): path + ".tvq", or the file
// beside it with ".TVQ" or another case of it when only that one is there.
QString AfterImageFileName(const QString& path);

// The file's content: the header, then every snapshot of the history, oldest first.
QByteArray AfterImageFileBytes();

// What stands at path + ".tvq", a link judged by the file it names: nothing, an after-image file
// (one that begins with either tag), or something that is not the program's to replace or delete:
// a file holding anything else, one that cannot be read, a folder, a FIFO or a device (looked at
// without waiting on it), a link whose chain does not end or ends in a folder that is not there.
// For Other, why in *why.
enum class TAfterImageFileKind { None, AfterImages, Other };
TAfterImageFileKind AfterImageFileKind(const QString& path, QString* why = nullptr);

// Writes every snapshot of the history, oldest first, to path + ".tvq" through a temporary file
// that replaces the old one only once complete; with an empty history that file is deleted (see
// RemoveAfterImageFile). False when it could not be written or deleted (the old file is then as
// it was), or when a file of that name is not an after-image file (it stays).
bool SaveAfterImages(const QString& path);

// Deletes path + ".tvq" when it is an after-image file, the file a link names (the link stays).
// Anything else of that name is not the program's and stays. False with the cause in *error when
// an after-image file could not be deleted.
bool RemoveAfterImageFile(const QString& path, QString* error = nullptr);

// Empties the history and refills it from path + ".tvq" when that file exists; a file without
// either tag is ignored. A file that cannot be opened, anything but a regular file (refused at
// once), or a file whose content is damaged (cut short, a count or a number out of range), is
// reported once; the snapshots read before the fault stay in the history. False then.
bool LoadAfterImages(const QString& path);
