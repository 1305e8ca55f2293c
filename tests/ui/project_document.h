// A fresh document for the project-file tests, and a rich one that uses every section.
#pragma once

#include "coords/scale.h"

// Puts every table, option and panel state the project text holds back to a new document and
// points MainScale at a coordinate system of 800 x 600 pixels over -5..5 by -4..4.
void ResetProjectDocument();

// Fills every section with values other than the defaults: formulas in each table (with gaps
// below the highest slot), a point of each shape, connected figures through the origin and the
// axes, parameters, options, axes, value window, panels, notes, stickers, table and plain note.
void FillRichDocument();

// Everything the project text holds, one "name=value" entry per field (formulas by their typed
// text), so that a document can be compared after a save and a load or an undo.
QStringList DocumentFields();

// Readable failure output for texts.
#include <QString>
#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
