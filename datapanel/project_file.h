// The project file on disk: saving the document and, later, loading it.
#pragma once

#include "core/string_data.h"

#include <QByteArray>
#include <QString>

// The lines as file bytes: UTF-16 little-endian after a byte order mark, CR LF after every line.
QByteArray ProjectFileBytes(const QStringList& lines);

// Builds the project text, normalises its numbers and writes it to ProjectPath + ".tvk" through
// a temporary file in the same folder that replaces the old file only once it is complete.
// False, with the reason in ErrorText, when it could not be written; the old file is untouched.
bool SaveProjectText(QString* ErrorText = nullptr);
