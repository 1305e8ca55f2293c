#include "platform/suffix_case.h"

#include <QDir>
#include <QFileInfo>

QString ExistingSuffixCase(const QString& Base, const QString& Suffix) {
    const QString exact = Base + Suffix;
    if (QFileInfo::exists(exact)) return exact;
    const QFileInfo base(Base);
    const QString name = base.fileName();
    if (name.isEmpty()) return exact;
    const QDir folder = base.dir();
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.size() == name.size() + Suffix.size() && entry.startsWith(name) &&
            entry.endsWith(Suffix, Qt::CaseInsensitive))
            return folder.filePath(entry);
    return exact;
}
