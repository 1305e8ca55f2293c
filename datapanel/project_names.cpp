/*
 * Maps a name the user gives to its project file, joins command-line arguments into one name, and
 * sorts dropped files by extension. Each suffix test ignores case.
 */
#include "datapanel/project_names.h"

#include "platform/suffix_case.h"

#include <QFileInfo>

namespace {

bool HasSuffix(const QString& name, const char* suffix) {
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

} // namespace

QString ProjectFileName(const QString& name) {
    if (HasSuffix(name, ".tvk")) return ExistingSuffixCase(name.chopped(4), name.right(4));
    QString base = name;
    // For example, "a.TVQ" becomes "a", which is then given ".tvk" in the case of the file already
    // there.
    if (HasSuffix(base, ".tvq")) base.chop(4);
    return ExistingSuffixCase(base, QStringLiteral(".tvk"));
}

QString CommandLineProjectName(const QStringList& arguments) {
    return arguments.join(u' ');
}

TDroppedFile DroppedFileKind(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (HasSuffix(name, ".tvk")) return TDroppedFile::Project;
    for (const char* picture : {".bmp", ".gif", ".jpg", ".png", ".emf", ".wmf"})
        if (HasSuffix(name, picture)) return TDroppedFile::Picture;
    return TDroppedFile::Other;
}
