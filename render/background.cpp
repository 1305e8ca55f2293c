#include "render/background.h"

#include "coords/scale.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/palette.h"
#include "platform/bitmap.h"
#include "platform/shown_picture.h"

std::optional<TRect> BackgroundRect(const ScaleT& S, int pw, int ph, bool Stretch, int Mode) {
    if (pw <= 0 || ph <= 0) return std::nullopt;
    int hw = (S.x.VHigh + 2) / 2;
    int hh = (S.y.VHigh + 2) / 2;
    const int cx = hw;
    const int cy = hh;
    if (!Stretch) return TRect{cx - pw / 2, cy - ph / 2, cx - pw / 2 + pw, cy - ph / 2 + ph};
    // In 64 bits: a picture's size times a half view size can pass the 32-bit range.
    if (Mode == 1)
        hh = int(std::int64_t(ph) * hw / pw);
    else if (Mode == 2)
        hw = int(std::int64_t(pw) * hh / ph);
    return TRect{cx - hw, cy - hh, cx + hw, cy + hh};
}

void SetBackGround(ScaleT& S, TLImage& Image) {
    TBitmap& shown = Image[0];
    auto& window = GraphAreaForm();
    if (BackgroundOn) {
        const TShownPicture* picture = window.BackgroundPicture();
        TBitmap* work = window.Imgbackup2();
        const std::optional<TRect> place =
            picture ? BackgroundRect(S, picture->size.width(), picture->size.height(), BGStretch,
                                     BGMode)
                    : std::nullopt;
        if (place && work) {
            TCanvas& c = shown.Canvas();
            c.CopyMode = CopyRasterOp();
            if (work->Width() != shown.Width() || work->Height() != shown.Height())
                work->SetSize(shown.Width(), shown.Height());
            work->Canvas().CopyMode = SRCCOPY;
            work->Canvas().Draw(0, 0, shown);
            // At its own size a reduced picture is drawn from its middle, which holds every pixel
            // a view shows.
            if (!BGStretch && !picture->middle.Empty())
                c.Draw(place->Left + picture->middleAt.x(), place->Top + picture->middleAt.y(),
                       picture->middle);
            else
                c.StretchDraw(*place, picture->whole);
            // The graph covers the picture except where it is white.
            c.DrawTransparent(0, 0, *work, clWhite);
            c.CopyMode = LayerRop;
        }
    }
    if (!window.FreePenEmpty()) {
        window.ImageBackup(shown);
        window.FreePenDrawAll(shown.Canvas());
    }
}
