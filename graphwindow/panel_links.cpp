// The graph window's links to the data panel's point rows, over the global that says whether
// they exist: without them every request does nothing.
#include "datapanel/object_rows.h"
#include "datapanel/row_image.h"
#include "datapanel/row_refresh.h"
#include "graphwindow/graph_area_form.h"

namespace {

TRowImage* PointRowImage(int n) {
    if (!ObjectRows || n < 1 || n > MaxPoints) return nullptr;
    return ObjectRows->PntLIst[n].YImage;
}

} // namespace

void TGraphAreaForm::FillPanelLinks() {
    links.DataPanel.PntRowImage = [](int n) -> TBitmap* {
        TRowImage* image = PointRowImage(n);
        return image ? &image->Picture : nullptr;
    };
    links.DataPanel.PntRowImageChanged = [](int n) {
        if (TRowImage* image = PointRowImage(n)) image->Changed();
    };
    links.DataPanel.ShowPntRowText = [](int n) { ShowPntRowText(n); };
}
