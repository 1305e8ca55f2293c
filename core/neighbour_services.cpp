/*
 * Keeps one static callback table for each neighbouring window, and derives the locale's decimal
 * and list separators.
 */
#include "core/data_panel_services.h"
#include "core/dialog_services.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"

#include <QLocale>

GraphWindowServices& GraphAreaForm() {
    static GraphWindowServices table;
    return table;
}

DataPanelServices& MainConsole() {
    static DataPanelServices table;
    return table;
}

DialogServices& Dialogs() {
    static DialogServices table;
    return table;
}

NotesServices& Notes() {
    static NotesServices table;
    return table;
}

QChar DecimalSeparatorChar() {
    // The second character of 3.14 written with two decimals is the separator.
    const QString text = QLocale().toString(3.14, 'f', 2);
    return text.size() > 1 ? text.at(1) : QChar('.');
}

// Any decimal separator other than '.' selects ';', so a text such as "3,14" never contains the
// list separator.
QChar ListSeparatorChar() {
    return DecimalSeparatorChar() != QChar('.') ? QChar(';') : QChar(',');
}
