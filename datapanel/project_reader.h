// Reading project text back into the document: a loaded file or an undo snapshot.
#pragma once

#include "core/string_data.h"

// How numbers and formulas are spelled in the text being read.
enum class TProjectTextForm {
    Locale, // an undo snapshot: in the locale's separators, as BuildProjectText writes them
    File,   // a saved file: '.' and ',' (formulas are turned into the locale's separators)
};

// Rebuilds the document from a copy of the buffer (the buffer itself is left as it is): resets
// the document, reads every section, compiles every formula and has the notes rebuilt. Values
// outside their tables are read as the field's default; false when the text is damaged beyond
// that (a count beyond its table, a section cut short), with what was read before kept.
bool ParseProjectText(const TstringData& buffer, TProjectTextForm form = TProjectTextForm::Locale);
