/*
 * MacroDraw and MacroCalcDraw first mark the values as changed, and they record a locus step
 * unless the line's message holds a colon; each command then redraws to a different depth.
 * MacroDraw reruns SetScales over the whole layer set. MacroCalcDraw draws the graph onto layer 0
 * and keeps a pending after-image rebuild across ClearChangeFlags. MacroShowAImg composes the
 * after-image, graph and background layers again, and MacroRefreshStickers only re-renders the
 * stickers.
 */
#include "script/macro_draw.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_notice.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/notes_services.h"
#include "core/palette.h"
#include "render/after_images.h"
#include "render/background.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/draw_graph.h"
#include "render/layer_metafiles.h"
#include "render/relation_drawing.h"
#include "render/set_scales.h"
#include "script/macro_state.h"
#include "script/sticker_marks.h"

namespace {

// The point rows whose formulas a script rewrote show their new text.
void ShowMarkedPointRows() {
    // The index runs 1..MaxPoints inclusive, so PointRowMarks must hold MaxPoints + 1 entries;
    // each mark is cleared once notified, so one mark re-renders its row once.
    for (int n = 1; n <= MaxPoints; ++n) {
        if (!PointRowMarks[n]) continue;
        NotifyDocument(TDocumentChange::PointText, n);
        PointRowMarks[n] = false;
    }
}

bool RecordsLocusStep(const QString& msg) {
    // A colon anywhere in the message turns the step off; an empty message holds none, so it
    // records a step.
    return !msg.trimmed().contains(u':');
}

} // namespace

void MacroDraw(const QString& msg) {
    NotifyDocument(TDocumentChange::ParameterValues);
    ShowMarkedPointRows();
    MarkValuesChanged();
    if (RecordsLocusStep(msg)) MarkLocusStep();
    // With no main scale nothing is redrawn, but the console is still repainted.
    if (MainScale) SetScales(*MainScale, LImage);
    MainConsole().Repaint();
}

void MacroCalcDraw(const QString& msg, bool over) {
    MarkValuesChanged();
    if (RecordsLocusStep(msg)) MarkLocusStep();
    MarkStickersForRewrite();
    ClearDrawCancel();
    if (MainScale) {
        ScaleT& S = *MainScale;
        SetBpntValue(S);
        if (AImageMetafileDrawn) DrawMetafileOnto(AImageMetafile, LImage[1]);
        TCanvas& c = LImage[0].Canvas();
        // For OverDraw the copy mode is LayerRop while the graph is drawn and goes back to SRCCOPY
        // afterwards, so later draws on this canvas are not combined.
        if (over) c.CopyMode = LayerRop;
        DrawGraph(S, LImage, !over);
        if (over) {
            // The completed relation layer is laid on top only while CfnOn holds.
            if (CfnOn()) c.Draw(0, 0, CompleteRelationLayer(LImage));
            c.CopyMode = SRCCOPY;
            GraphAreaForm().Repaint();
        }
    }
    // The after-image layer must still be rebuilt at the next full redraw when it was due.
    const bool afterImagesDue = IsAfterImageChanged();
    // The flag is read before ClearChangeFlags wipes it and is set again after it.
    ClearChangeFlags();
    if (afterImagesDue) MarkAfterImageChanged();
}

void MacroShowAImg() {
    NotifyDocument(TDocumentChange::Parameters);
    ShowMarkedPointRows();
    MarkValuesChanged();
    ClearDrawCancel();
    if (MainScale) {
        SetAimage(*MainScale, LImage);
        SetFGraph(*MainScale, LImage);
        SetBackGround(*MainScale, LImage);
    }
    Notes().RefreshStickers(false);
    GraphAreaForm().Repaint();
    MainConsole().Repaint();
    // The after-image change is cleared last, once the layers have been composed from it.
    ClearAfterImageChanged();
}

void MacroRefreshStickers() {
    Notes().RefreshStickers(true);
    MainConsole().Repaint();
    GraphAreaForm().Repaint();
}
