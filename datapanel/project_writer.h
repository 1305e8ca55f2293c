// Writing the document as project text: the parts of the writer finished so far.
#pragma once

#include "core/string_data.h"

// True when some relation is tied to a locus point letter, which needs the newest version tag.
bool NeedsNewestTag();

// The user function, explicit function and relation sections: each a title, the highest slot
// in use with the rows' order and visibility, then every slot up to it.
void WriteFormulaSections(TstringData& t);
