// The graph leaves the program as a metafile: the whole picture drawn once more from the
// document, on a pixel grid 4 or 16 times as dense as the view's, for the clipboard, picture
// files and the printer.
#pragma once

#include "engine/eval_stop.h"
#include "platform/metafile.h"

#include <QByteArray>
#include <QString>

class ScaleT;

// An exported graph: the recording, kept for replays and Windows metafiles, and the enhanced
// metafile written from it, whose header states 128 dots per inch per step of magnification,
// so that the picture comes out at the size of the view on screen.
struct TExportMetafile {
    TMetafile Picture;
    int Magnification = 1;
    QByteArray Emf;
    int Dpi() const { return 128 * Magnification; }
    // Write the file in one piece (ReplaceFile); false with the cause in *error when it cannot.
    bool SaveEmf(const QString& path, QString* error = nullptr) const;
    bool SaveWmf(const QString& path, QString* error = nullptr) const;
};

// 16 when hires is asked for or the Alt key is held down, else 4.
int MetafileMagnification(bool hires);

// Draws the whole graph of S into Picture at magnification m, (x.VHigh + 1) * m by
// (y.VHigh + 1) * m pixels: after-images, axes, figures, loci, functions, points, relations,
// hollow marks, stickers and free-hand strokes. Everything counts as changed while it draws;
// afterwards, whatever happens on the way, the magnification is 1 again and the change record
// is clear. Stopped when a tap of Esc or F1 or a close of the program's windows cut the drawing
// short: Picture is then empty, and nothing of it may leave the program.
EvalOutcome DrawGraphMetafile(ScaleT& S, TMetafile& Picture, int m);

enum class [[nodiscard]] TExportOutcome {
    Made,
    Failed,  // the recording is complete, the enhanced metafile could not be made
    Stopped, // the drawing was cut short: nothing is made
};

// DrawGraphMetafile at MetafileMagnification(hires), then the enhanced metafile with its stated
// resolution.
TExportOutcome GetMetaData(ScaleT& S, TExportMetafile& metafile, bool hires);
