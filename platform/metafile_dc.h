// The device context a metafile is played into: the objects, the drawing state with its saved
// copies, the mapping from logical coordinates to the picture's pixels, the path under
// construction, and the drawing calls of both formats done on a raster canvas.
#pragma once

#include "platform/bitmap.h"
#include "platform/raster_canvas.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct MetaObject {
    enum Kind : std::uint8_t { Empty, Pen, Brush, Font, Other } kind = Empty;
    // Pens: the width in logical units; a cosmetic pen is one pixel wide at any mapping.
    TPen pen;
    bool cosmetic = true;
    TBrush brush;
    std::shared_ptr<TBitmap> pattern;
    // Fonts: the height and width in logical units.
    TFont font;
};

class MetafileDc {
public:
    // Plays into the picture; deviceToPicture maps the device coordinates of the records (EMF:
    // the reference device's pixels; WMF: the viewport, the picture itself) onto its pixels, and
    // the device's pixels a millimetre serve the metric and English map modes.
    MetafileDc(QImage& picture, const QTransform& deviceToPicture, double pixelsPerMmX,
               double pixelsPerMmY);

    // The pixels written so far, the picture's own included; false with the reason once they
    // pass kMaxMetafilePixelsWritten, which ends the playing.
    std::uint64_t PixelsWritten() const;
    bool WithinWork(QString& failure) const;
    // A bitmap of a record decoded: its pixels count as written.
    void NoteDecoded(const QImage& bitmap) {
        decoded += std::uint64_t(bitmap.width()) * std::uint64_t(bitmap.height());
    }

    struct State {
        MetaObject pen, brush, font;
        TColor textColor = clBlack;
        TColor bkColor = clWhite;
        bool bkOpaque = true;
        std::uint32_t textAlign = 0;
        TPenMode rop2 = pmCopy;
        QTransform world;
        int mapMode = 1;
        QPointF winOrg{0, 0}, winExt{1, 1}, vpOrg{0, 0}, vpExt{1, 1};
        bool clipOn = false;
        TRect clip; // picture pixels
        QPointF pos;
    };
    State s;

    // The object table: tableSize slots, made as they are first used; a slot beyond it is an
    // error of the file.
    std::size_t tableSize = 0;
    MetaObject& Object(std::size_t slot) {
        if (slot >= objects.size()) objects.resize(slot + 1);
        return objects[slot];
    }
    void Select(const MetaObject& o);
    void SelectStock(std::uint32_t index);
    static MetaObject MakePen(std::uint32_t style, double width, TColor color, bool geometric);
    static MetaObject MakeBrush(std::uint32_t style, TColor color, std::uint32_t hatch);
    static MetaObject MakeFont(int height, int width, int weight, bool italic, bool underline,
                               bool strikeOut, std::uint8_t charset, const QString& face);

    // Mapping: call after changing the world transform, the map mode, window or viewport.
    void MappingChanged();
    QPointF ToPicture(QPointF logical) const { return map.map(logical); }

    void Save();
    void Restore(int which);

    // Clipping: a logical rectangle, or device rectangles combined by a region mode.
    void IntersectClip(QRectF logical);
    void SelectClipRects(const std::vector<QRectF>& device, std::uint32_t mode);

    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void Polyline(const std::vector<QPointF>& pts);
    void PolylineTo(const std::vector<QPointF>& pts);
    // Cubic Bézier segments: start, then three points per segment.
    void PolyBezier(const std::vector<QPointF>& pts);
    void PolyBezierTo(const std::vector<QPointF>& pts);
    void Polygon(const std::vector<QPointF>& pts);
    void PolyPolygon(const std::vector<std::vector<QPointF>>& polys);
    void Rectangle(QRectF box);
    void RoundRect(QRectF box, QPointF corner);
    void Ellipse(QRectF box);
    enum class ArcKind { Arc, Pie, Chord };
    void Arc(ArcKind kind, QRectF box, QPointF start, QPointF end);
    void SetPixel(QPointF p, TColor c);
    // dx: the advances of the characters in logical units, or empty.
    void Text(QPointF at, const QString& text, const std::vector<double>& dx,
              std::uint32_t options, std::optional<QRectF> rect);
    // The source rectangle counts the picture's rows from its top.
    void Blit(QRectF dest, const QImage& source, QRectF sourceRect, std::uint32_t rop);
    void PatBlt(QRectF dest, std::uint32_t rop);

    void BeginPath();
    void EndPath() { inPath = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath() { DrawPath(true, false); }
    void StrokePath() { DrawPath(false, true); }
    void StrokeAndFillPath() { DrawPath(true, true); }
    void SelectClipPath();

private:
    std::vector<MetaObject> objects;
    TRasterCanvas canvas;
    std::uint64_t picturePixels = 0;
    std::uint64_t decoded = 0;
    QTransform deviceToPicture;
    double mmX, mmY;
    QTransform map;
    double penScale = 1, fontScaleX = 1, fontScaleY = 1;
    bool axisAligned = true, mirrored = false;
    std::vector<State> saved;

    struct Figure {
        std::vector<QPointF> pts; // picture pixels
        bool closed = false;
    };
    bool inPath = false;
    std::vector<Figure> path;

    TPoint Px(QPointF logical) const;
    TRect PxRect(QRectF logical) const;
    std::vector<TPoint> Pxs(const std::vector<QPointF>& logical) const;
    void ApplyClip();
    void UsePen(bool brushAsBackground);
    void UseBrush();
    bool HatchOnOpaque() const;
    template <class Draw> void Shape(Draw draw);
    void AddFigure(const std::vector<QPointF>& logical, bool closed);
    void LineToPath(QPointF logical);
    void FillPolygons(const std::vector<std::vector<TPoint>>& polys);
    void DrawPath(bool fill, bool stroke);
    std::vector<QPointF> Flatten(const std::vector<QPointF>& bezier) const;
};
