// Writing the whole document as project text: the saved file and every undo snapshot.
#pragma once

#include "core/string_data.h"

// True when some relation is tied to a locus point letter, which needs the newest version tag.
bool NeedsNewestTag();

// Clears the buffer and writes the document into it, section by section. Numbers stay in the
// locale's format; only saving normalises them.
void BuildProjectText(TstringData& t);

// The number of connected figures written: the last one is left out when it has fewer than two
// vertices.
int WrittenSegmentCount();
