// The redraw that ends an edit of the document: a store, a parameter step, a deletion, a
// rename, a table or interval change.
#pragma once

#include <functional>

// Draws the document anew: SetScales of the main view with the layer bitmaps.
void RedrawDocument();
// What RedrawDocument runs; tests and benchmarks put a counter or nothing in, and
// ResetDocumentRedraw puts SetScales back.
std::function<void()>& DocumentRedraw();
void ResetDocumentRedraw();
