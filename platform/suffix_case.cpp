/*
 * Finds the file that a base name plus extension stands for when the extension's letter case
 * differs on disk, and gives a new extension the letter case of an existing one.
 * ExistingSuffixCase lists the directory through SuffixCaseNeighbours only when the exact name is
 * missing.
 */
#include "platform/suffix_case.h"

#include <QDir>
#include <QFileInfo>

QString ExistingSuffixCase(const QString& Base, const QString& Suffix) {
    const QString exact = Base + Suffix;
    if (QFileInfo::exists(exact)) return exact;
    const QStringList found = SuffixCaseNeighbours(Base, Suffix);
    return found.isEmpty() ? exact : found.first();
}

QStringList SuffixCaseNeighbours(const QString& Base, const QString& Suffix) {
    const QFileInfo base(Base);
    const QString name = base.fileName();
    // A Base ending in a separator has no file name to match, so it has no neighbours.
    if (name.isEmpty()) return {};
    const QDir folder = base.dir();
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList found;
    // With equal lengths and a case-sensitive prefix, the suffix is exactly the tail, so only its
    // letters' case may differ.
    for (const QString& entry : entries)
        if (entry.size() == name.size() + Suffix.size() && entry.startsWith(name) &&
            entry.endsWith(Suffix, Qt::CaseInsensitive))
            found << folder.filePath(entry);
    return found;
}

QString SuffixInCaseOf(const QString& Suffix, const QString& Model) {
    QString s = Suffix;
    // Letters past the end of Model keep the case they have in Suffix.
    for (qsizetype i = 0; i < s.size() && i < Model.size(); ++i)
        s[i] = Model[i].isUpper() ? s[i].toUpper() : s[i].toLower();
    return s;
}
