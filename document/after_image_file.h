// The after-image history saved beside the project as a binary file (".tvq"), so that a
// reopened project shows its traces again. Two layouts are read: the current one (tag
// "Tarvik/tvq 3.0") and the older one (tag "Tarvik/win 2.8") without label positions and label
// after-images; the current one is written.
#pragma once

#include "platform/file_replace.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The after-image file of the project file path + extension (the extension as the file has it).
// It lies beside the file the project's name stands for, at the end of its chain of links, named
// like that file with ".tvq" in the case of the project's extension (".TVQ" for ".TVK"). A file
// named so in another case is taken only where none in the project's case is there and no other
// file of the project's name in another case of ".tvk" could claim it (CIRCLE.tvk and CIRCLE.Tvk
// beside CIRCLE.TVQ: neither takes it). A save writes here.
QString AfterImageFileName(const QString& path, const QString& extension = QStringLiteral(".tvk"));

// For a project file reached through a link: the after-image file beside the link, named by the
// same rule, where earlier versions saved it. Empty for a project file that is no link.
QString AfterImageFileBesideLink(const QString& path,
                                 const QString& extension = QStringLiteral(".tvk"));

// The after-image file an opening reads: the one at the chain's end, or, where no regular file
// stands there, the one beside the link.
QString AfterImageFileToRead(const QString& path,
                             const QString& extension = QStringLiteral(".tvk"));

// The file's content: the header, then every snapshot of the history, oldest first.
QByteArray AfterImageFileBytes();

// What stands at the after-image file's name: nothing, an after-image file (one that begins with
// either tag), a link, or a chain of them, to an after-image file, which nobody chose for the
// program to write through, or something that is not the program's to replace or delete: a file
// holding anything else, one that cannot be read, a folder, a FIFO or a device (looked at without
// waiting on it), a link that leads to no file (one missing, in a folder that is not there, or a
// chain that does not end). For Other, why in *why.
enum class TAfterImageFileKind { None, AfterImages, Link, Other };
TAfterImageFileKind AfterImageFileKind(const QString& path, QString* why = nullptr,
                                       const QString& extension = QStringLiteral(".tvk"));

// How the after-image file is written: a link at its name is replaced itself, never written
// through, and a new file takes the permissions, owner and group of the project file, `project`.
TReplacementRules AfterImageFileRules(const std::optional<TFileAccess>& project);

// Writes every snapshot of the history, oldest first, to the after-image file through a temporary
// file that replaces the old one only once complete, by AfterImageFileRules; with an empty history
// that file is deleted (see RemoveAfterImageFile). False when it could not be written or deleted
// (the old file is then as it was), or when what stands at that name is not an after-image file
// (it stays, a link and what it names too).
bool SaveAfterImages(const QString& path, const QString& extension = QStringLiteral(".tvk"));

// Deletes the after-image file when one stands at its name. Anything else of that name, a link
// and what it names among them, is not the program's and stays. False with the cause in *error
// when an after-image file could not be deleted.
bool RemoveAfterImageFile(const QString& path, QString* error = nullptr,
                          const QString& extension = QStringLiteral(".tvk"));

// After a save wrote the after-images at the chain's end (or none): deletes the after-image file
// an earlier version saved beside the link, so that it never comes back in their place; only a
// regular file there with either tag, never a link. False with the cause in *error when it could
// not be deleted.
bool RemoveAfterImagesBesideLink(const QString& path, QString* error = nullptr,
                                 const QString& extension = QStringLiteral(".tvk"));

// Empties the history and refills it from the after-image file it reads when there is one; a file
// without either tag is ignored. A file that cannot be opened, anything but a regular file (refused
// at once), or a file whose content is damaged (cut short, a count or a number out of range), is
// reported once; the snapshots read before the fault stay in the history. False then.
bool LoadAfterImages(const QString& path, const QString& extension = QStringLiteral(".tvk"));
