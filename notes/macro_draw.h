// The full redraw of a script's Draw line, which the interpreter also makes when a chain stops.
#pragma once

#include <QString>

// Shows the parameters, re-renders the point rows whose formulas the script rewrote, and
// redraws the whole graph; a locus step is recorded unless msg holds ":".
void MacroDraw(const QString& msg);
