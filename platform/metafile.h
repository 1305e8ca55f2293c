// A metafile: a recording of canvas calls, each with the pen, brush, font, copy mode and clip in
// force, that can be replayed onto any canvas and written as an EMF or placeable WMF file.
#pragma once

#include "platform/canvas.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class TMetafile {
public:
    enum class Op : std::uint8_t {
        Line,
        Polyline,
        Polygon,
        Rectangle,
        FillRect,
        FrameRect,
        Ellipse,
        Arc,
        Pie,
        Chord,
        Text,
        Copy,
        Transparent,
        Pixel,
        FloodFill
    };

    // The drawing state of a call; the pattern brush's bitmap is kept as a picture.
    struct State {
        TPen pen;
        TBrush brush;
        QImage pattern;
        TFont font;
        TCopyMode copyMode = SRCCOPY;
        bool clipOn = false;
        TRect clip;
        bool SameAs(const State& o) const;
    };

    struct Record {
        Op op = Op::Line;
        std::uint32_t state = 0;
        std::vector<TPoint> points; // line ends, polygon vertices, arc start and end, positions
        TRect rect;                 // boxes, destination of copies, source rectangle in `source`
        TRect source;
        QString text;
        QImage image;
        TColor color = clBlack;
    };

    // The frame in pixels; the picture's logical size.
    int Width = 0;
    int Height = 0;

    void Clear();
    std::size_t Count() const { return records.size(); }
    const std::vector<Record>& Records() const { return records; }
    const State& StateOf(const Record& r) const { return states[r.state]; }

    // Draws every call on the target with coordinates, pen widths and font sizes multiplied by
    // magnification (at least 1); the magnified picture's point origin lands on the target's
    // (0, 0), so that a large picture can be drawn in bands. The target's own state is restored
    // afterwards.
    void Replay(TCanvas& target, int magnification = 1, TPoint origin = {}) const;

    // The recording as a file's bytes; the frame is Width x Height pixels at dpi pixels per inch
    // (EMF) or the placeable header's units per inch (WMF; a frame beyond 16-bit coordinates is
    // written at a whole fraction of its density and units per inch). Empty when it cannot be
    // made.
    QByteArray EmfBytes(int dpi = 96) const;
    QByteArray WmfBytes(int dpi = 96) const;
    // The same written to the file in one piece (ReplaceFile). False when the file cannot be
    // written.
    bool SaveEmf(const QString& path, int dpi = 96) const;
    bool SaveWmf(const QString& path, int dpi = 96) const;

private:
    std::vector<State> states;
    std::vector<Record> records;
    friend class TMetafileCanvas;
    void Append(const TCanvas& canvas, Record&& record, const QImage& pattern);
};

// The canvas that records into a metafile. Reading pixels gives -1 (nothing to read).
class TMetafileCanvas : public TCanvas {
public:
    explicit TMetafileCanvas(TMetafile& target) : metafile(target) {}
    TColor GetPixel(int, int) const override { return TColor(-1); }

protected:
    void DoLine(TPoint from, TPoint to) override;
    void DoPolyline(std::span<const TPoint> points) override;
    void DoPolygon(std::span<const TPoint> points) override;
    void DoRectangle(const TRect& r) override;
    void DoFillRect(const TRect& r) override;
    void DoFrameRect(const TRect& r) override;
    void DoEllipse(const TRect& r) override;
    void DoArc(ArcKind kind, const TRect& box, TPoint start, TPoint end) override;
    void DoTextOut(int x, int y, const QString& text) override;
    void DoCopy(const TRect& dest, const QImage& source, const TRect& sourceRect) override;
    void DoDrawTransparent(int x, int y, const QImage& source, TColor transparent) override;
    void DoSetPixel(int x, int y, TColor color) override;
    void DoFloodFill(int x, int y) override;

private:
    TMetafile& metafile;
    void Add(TMetafile::Op op, std::vector<TPoint> points = {}, TRect rect = {});
};
