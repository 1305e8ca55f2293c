#include "render/set_scales.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "platform/cursors.h"
#include "platform/input_state.h"
#include "render/background.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/draw_graph.h"
#include "render/layer_metafiles.h"
#include "render/redraw_drawers.h"
#include "render/relation_drawing.h"

void SetScales(ScaleT& S, TLImage& Image) {
    {
        const WaitCursor busy;
        // A tap of Esc between two looks at the keys still stops a long drawing.
        const AbortKeyWatch abortKeys;
        ClearDrawCancel();
        SetAimage(S, Image);
        SetFGraph(S, Image);
        RedrawDrawers.SetVIline(S, Image[0].Canvas(), true);
        if (IsValuesChanged()) {
            Notes().RefreshStickers(MainConsole().DocReloading);
            MainConsole().Repaint();
        }
        // A picture cut short is drawn again whole by the next redraw, and is no state to keep
        // as an after-image: the next redraw stamps nothing of it.
        const bool cutShort = IsDrawCancelled(false);
        SetPictureCutShort(cutShort);
        const bool tracesDrawn = IsAllChanged() || IsFiguresChanged() || IsAfterImageChanged();
        if (cutShort) {
            KeepChangesUndrawn();
            AImageMetafileDrawn = false;
        }
        ClearChangeFlags();
        if (cutShort && tracesDrawn) MarkAfterImageChanged();
        SetBackGround(S, Image);
        MainConsole().SavebmpMovie();
    }
    GraphAreaForm().Repaint();
    // The first picture is there, after-images or not.
    StartingUp = false;
}

void SetAimage(ScaleT& S, TLImage& Image) {
    TBitmap& shown = Image[0];
    TBitmap& traces = Image[1];
    // Every change leaves the previous drawing of the after-image objects on layer 1; with
    // AimgOnMouseup a drag leaves only the state at the release.
    if (CanAImg && AImageMetafileDrawn && (IsValuesChanged() || IsAllChanged()) &&
        !(AimgOnMouseup && GraphAreaForm().NowMouseDown)) {
        RedrawDrawers.SetBpntValue(S);
        DrawMetafileOnto(AImageMetafile, traces);
    }
    if (IsAllChanged() || IsFiguresChanged() || IsAfterImageChanged()) {
        traces.Clear(TColor(BackColor));
        StartViewMetafile(BPntMetafile, S);
        {
            TViewMetafileCanvas canvas(BPntMetafile, S);
            RedrawDrawers.DrawBPnt(S, canvas, false);
        }
        DrawMetafileOnto(BPntMetafile, traces);
    }
    // Every pixel of layer 0 is set here: the screen may still share the last picture's pixels,
    // which need no copying first.
    const bool empty = RedrawDrawers.BpntEmpty();
    if (empty || (traces.Width() == shown.Width() && traces.Height() == shown.Height()))
        shown.PrepareOverwrite();
    if (empty) {
        shown.Fill(TColor(BackColor));
    } else {
        TCanvas& c = shown.Canvas();
        const TCopyMode mode = c.CopyMode;
        c.CopyMode = SRCCOPY;
        c.Draw(0, 0, traces);
        c.CopyMode = mode;
    }
    StartViewMetafile(AxesMetafile, S);
    {
        TViewMetafileCanvas canvas(AxesMetafile, S);
        RedrawDrawers.SetAxes(S, canvas);
    }
    DrawMetafileOnto(AxesMetafile, shown);
}

void SetFGraph(ScaleT& S, TLImage& Image) {
    TCanvas& c = Image[0].Canvas();
    c.CopyMode = LayerRop;
    DrawGraph(S, Image, false);
    if (CfnOn()) {
        CombineRelationLayer(c, Image);
        c.CopyMode = SRCCOPY;
    }
    RedrawDrawers.DrawPntGraph2(S, c);
}
