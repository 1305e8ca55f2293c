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
// that (a count beyond its table, a section cut short), with what was read before kept and the
// cause, for the user, in *why.
bool ParseProjectText(const TstringData& buffer, TProjectTextForm form = TProjectTextForm::Locale,
                      QString* why = nullptr);

// The reading alone: resets the document and reads every section into its tables, the formulas
// as typed (neither converted from older versions nor compiled) and the notes not rebuilt. True
// when the end was reached; *tag receives the text's version tag, *why the cause of damage.
bool ReadProjectText(const TstringData& buffer, TProjectTextForm form, QString* tag,
                     QString* why = nullptr);

// Converts the formulas of a text of the version tag and compiles every formula of the document.
void CompileProjectFormulas(const QString& tag);
