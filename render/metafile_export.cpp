#include "render/metafile_export.h"

#include "coords/scale.h"
#include "core/graph_window_services.h"
#include "core/notes_services.h"
#include "core/start_globals.h"
#include "platform/file_replace.h"
#include "platform/input_state.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/metafile_resolution.h"
#include "render/redraw_drawers.h"

namespace {

// Drawing at a magnification with everything marked changed; the screen's state comes back on
// every way out, so that a failed export never leaves the screen drawn magnified.
class MagnifiedDrawingScope {
public:
    explicit MagnifiedDrawingScope(int m) {
        PrintMagnification = m;
        MarkAllChanged();
    }
    ~MagnifiedDrawingScope() {
        PrintMagnification = 1;
        ClearChangeFlags();
    }
    MagnifiedDrawingScope(const MagnifiedDrawingScope&) = delete;
    MagnifiedDrawingScope& operator=(const MagnifiedDrawingScope&) = delete;
};

// A metafile that could not be made is not written.
bool WriteMetafile(const QString& path, const QByteArray& bytes, QString* error) {
    if (!bytes.isEmpty()) return ReplaceFile(path, bytes, error);
    if (error) *error = QStringLiteral("ファイルに書き込めません");
    return false;
}

} // namespace

bool TExportMetafile::SaveEmf(const QString& path, QString* error) const {
    return WriteMetafile(path, Emf, error);
}

bool TExportMetafile::SaveWmf(const QString& path, QString* error) const {
    return WriteMetafile(path, Picture.WmfBytes(Dpi()), error);
}

int MetafileMagnification(bool hires) {
    return hires || AsyncKeyDown(vk::Menu) ? 16 : 4;
}

EvalOutcome DrawGraphMetafile(ScaleT& S, TMetafile& Picture, int m) {
    Picture.Clear();
    Picture.Width = (S.x.VHigh + 1) * m;
    Picture.Height = (S.y.VHigh + 1) * m;
    // A tap of Esc or F1 between two looks at the keys, or a close, still stops the drawing.
    const AbortKeyWatch abortKeys;
    {
        // The after-image copies the drawers make go nowhere: neither the after-image layer nor
        // its history take part in an export.
        TNullCanvas AC;
        TMetafileCanvas MC(Picture);
        MC.SetClipRect(TRect{0, 0, Picture.Width, Picture.Height});
        const MagnifiedDrawingScope magnified(m);
        // A stop left from an earlier screen drawing must not cut the export short.
        ClearDrawCancel();
        const TRedrawDrawers& d = RedrawDrawers;
        d.DrawBPnt(S, MC, true);
        d.SetAxes(S, MC);
        d.SegmentsShowAll(S, MC, AC, false, false);
        d.DrawLocus(S, MC, AC, S.BPntValue, S.Pntvalue, false);
        d.DrawLocusEquation(S, MC, AC, false, false);
        d.DrawYfxGraph(S, MC, AC, false, false);
        d.DrawPntGraph(S, MC, AC, S.Pntvalue, false, false);
        d.printCfnGraph(S, MC, AC, false, false);
        d.DrawPntGraph2(S, MC);
        MC.Pen.Mode = pmCopy;
        Notes().DrawStickersTo(MC);
        GraphAreaForm().FreePenDrawAll(MC);
    }
    if (!IsDrawCancelled(false)) return EvalOutcome::Done;
    // A picture cut short is no picture of the graph.
    Picture.Clear();
    return EvalOutcome::Stopped;
}

TExportOutcome GetMetaData(ScaleT& S, TExportMetafile& metafile, bool hires) {
    metafile.Magnification = MetafileMagnification(hires);
    if (DrawGraphMetafile(S, metafile.Picture, metafile.Magnification) == EvalOutcome::Stopped)
        return TExportOutcome::Stopped;
    // The reference device is written at the resolution the header is to state, so that the
    // device's size in whole millimetres is exact: readers scale by pixels per millimetre, and a
    // rounded millimetre count (47.625 to 48 for a 96-dpi screen stated as 512 dpi) would
    // stretch the picture by up to one per cent.
    metafile.Emf = metafile.Picture.EmfBytes(metafile.Dpi());
    return !metafile.Emf.isEmpty() &&
                   SetMetafileResolution(metafile.Emf, metafile.Dpi(), metafile.Dpi())
               ? TExportOutcome::Made
               : TExportOutcome::Failed;
}
