#include "datapanel/project_file.h"

#include "core/project_globals.h"
#include "datapanel/project_writer.h"

#include <QSaveFile>
#include <QStringEncoder>

QByteArray ProjectFileBytes(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

bool SaveProjectText(QString* ErrorText) {
    ProjectEncoding = TProjectEncoding::Utf16;
    BuildProjectText(ProjectText);
    ProjectText.changeperiodfrom();
    QSaveFile file(ProjectPath + QStringLiteral(".tvk"));
    const QByteArray bytes = ProjectFileBytes(ProjectText);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.commit();
    if (!written && ErrorText) *ErrorText = file.errorString();
    return written;
}
