/*
 * Converts between grid cells and clipboard text: fields are taken off a line one TAB at a time, a
 * selection becomes TAB-separated rows ending in CR LF, and pasted text is split into lines.
 */
#include "notes/table_clipboard.h"

#include "notes/table_grid.h"
#include "script/table_model.h"

#include <QRegularExpression>

QString TakeTabField(QString& S) {
    const qsizetype tab = S.indexOf(u'\t');
    if (tab < 0) {
        // A last field longer than MaxUntabbedField is cut there and the rest is dropped with S.
        const QString field = S.left(MaxUntabbedField);
        S.clear();
        return field;
    }
    const QString field = S.left(tab);
    S.remove(0, tab + 1);
    return field;
}

QString SelectedCellsText(const TTableModel& Grid, const TGridRect& R) {
    QString text;
    for (int r = R.Top; r <= R.Bottom; ++r) {
        for (int c = R.Left; c <= R.Right; ++c) {
            if (c > R.Left) text += u'\t';
            text += GridCellEntry(Grid.Text(c, r));
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QStringList ClipboardLines(const QString& Text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = Text.split(lineEnd);
    // "a\r\nb\r\n" splits into a, b and an empty item; only that trailing empty item is dropped,
    // while empty lines inside stay.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
