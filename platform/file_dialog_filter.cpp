#include "platform/file_dialog_filter.h"

#include <QStringList>

QString FileDialogFilter(const QString& pairs) {
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // A description that names its patterns in parentheses loses them: the dialog shows the
        // patterns once, from the list that also does the filtering.
        QString description = parts[i];
        const qsizetype open = description.lastIndexOf(u'(');
        if (open >= 0 && description.endsWith(u')')) description = description.left(open).trimmed();
        filters << description + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') +
                       QStringLiteral(")");
    }
    return filters.join(QStringLiteral(";;"));
}
