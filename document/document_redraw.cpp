/*
 * Keeps the redraw action in a function-local static, so RedrawDocument runs whatever
 * DocumentRedraw holds at that moment, SetScales by default.
 */
#include "document/document_redraw.h"

#include "coords/scale.h"
#include "core/layer_images.h"
#include "render/set_scales.h"

namespace {

void RedrawMainView() {
    // Without a main scale nothing is drawn.
    if (MainScale) SetScales(*MainScale, LImage);
}

} // namespace

std::function<void()>& DocumentRedraw() {
    static std::function<void()> redraw = RedrawMainView;
    return redraw;
}

void ResetDocumentRedraw() {
    DocumentRedraw() = RedrawMainView;
}

void RedrawDocument() {
    DocumentRedraw()();
}
