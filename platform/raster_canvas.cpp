#include "platform/raster_canvas.h"

#include "platform/bitmap.h"
#include "platform/fonts.h"
#include "platform/line_raster.h"
#include "platform/pixel_ops.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

// Mask codes: what colour a covered pixel takes.
constexpr std::uint8_t kFill = 1;     // the brush at the pixel
constexpr std::uint8_t kPen = 2;      // the pen colour
constexpr std::uint8_t kGap = 3;      // gap of a styled line: brush colour when the brush is solid
constexpr std::uint8_t kText = 4;     // the font colour
constexpr std::uint8_t kTextBack = 5; // text background: the brush colour

constexpr std::uint8_t kDash[] = {18, 6};
constexpr std::uint8_t kDot[] = {3, 3};
constexpr std::uint8_t kDashDot[] = {9, 6, 3, 6};

// Paths are drawn with integer coordinates on pixel centres, nudged so that boundaries falling
// exactly on a centre include the start and exclude the end, as the line rule does.
constexpr double kCentre = 0.5 - 1.0 / 32;

QColor CodeColor(std::uint8_t code) {
    return QColor(code, code, code);
}

// The brush as a colour per pixel, tiled from the canvas origin.
struct BrushSource {
    enum Kind { None, Solid, Hatch, Pattern } kind = None;
    QRgb color = 0;
    std::uint8_t rows[8] = {};
    QImage pattern;

    explicit BrushSource(const TBrush& b) {
        color = ColorToRgb32(b.Color);
        if (b.Bitmap && !b.Bitmap->Empty()) {
            kind = Pattern;
            pattern = b.Bitmap->Image();
            return;
        }
        switch (b.Style) {
        case bsClear: kind = None; return;
        case bsSolid: kind = Solid; return;
        default: break;
        }
        kind = Hatch;
        for (int y = 0; y < 8; ++y) {
            std::uint8_t r = 0;
            for (int x = 0; x < 8; ++x) {
                const bool horizontal = y == 0, vertical = x == 0;
                const bool falling = x == y, rising = (x + y) == 7;
                bool on = false;
                switch (b.Style) {
                case bsHorizontal: on = horizontal; break;
                case bsVertical: on = vertical; break;
                case bsFDiagonal: on = falling; break;
                case bsBDiagonal: on = rising; break;
                case bsCross: on = horizontal || vertical; break;
                default: on = falling || rising; break;
                }
                if (on) r |= std::uint8_t(1u << x);
            }
            rows[y] = r;
        }
    }

    bool At(int x, int y, QRgb& out) const {
        switch (kind) {
        case Solid: out = color; return true;
        case Hatch:
            if (!((rows[y & 7] >> (x & 7)) & 1)) return false;
            out = color;
            return true;
        case Pattern: {
            const int w = pattern.width(), h = pattern.height();
            const int px = ((x % w) + w) % w, py = ((y % h) + h) % h;
            out = pattern.pixel(px, py) | 0xFF000000u;
            return true;
        }
        default: return false;
        }
    }
};

QPainterPath PolylinePath(std::span<const TPoint> pts, bool closed) {
    QPainterPath path;
    path.moveTo(pts[0].x(), pts[0].y());
    for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x(), pts[i].y());
    if (closed) path.closeSubpath();
    return path;
}

TRect RectOf(const QRectF& r, int margin) {
    return TRect{int(std::floor(r.left())) - margin, int(std::floor(r.top())) - margin,
                 int(std::ceil(r.right())) + margin + 1, int(std::ceil(r.bottom())) + margin + 1};
}

QPen WidePen(const TPen& pen) {
    QPen q(CodeColor(kPen));
    q.setWidth(pen.Width);
    q.setJoinStyle(Qt::RoundJoin);
    q.setCapStyle(pen.EndCap == pecFlat     ? Qt::FlatCap
                  : pen.EndCap == pecSquare ? Qt::SquareCap
                                            : Qt::RoundCap);
    if (!pen.Geometric) q.setCapStyle(Qt::RoundCap);
    // Geometric dashes scale with the width: dash 3 on 1 off, dot 1:1, dash-dot 3:1:1:1.
    switch (pen.Style) {
    case psDash: q.setDashPattern({3, 1}); break;
    case psDot: q.setDashPattern({1, 1}); break;
    case psDashDot: q.setDashPattern({3, 1, 1, 1}); break;
    default: break;
    }
    return q;
}

QPen CosmeticQtPen(const TPen& pen) {
    QPen q(CodeColor(kPen));
    q.setWidth(1);
    q.setCapStyle(Qt::FlatCap);
    switch (pen.Style) {
    case psDash: q.setDashPattern({18, 6}); break;
    case psDot: q.setDashPattern({3, 3}); break;
    case psDashDot: q.setDashPattern({9, 6, 3, 6}); break;
    default: break;
    }
    return q;
}

// The parametric angle in degrees (counter-clockwise, y up) of the ellipse point on the ray from
// the centre through p.
double RayAngle(const QRectF& r, TPoint p) {
    const double a = r.width() / 2, b = r.height() / 2;
    const QPointF c = r.center();
    if (a <= 0 || b <= 0) return 0;
    return std::atan2(-(p.y() - c.y()) / b, (p.x() - c.x()) / a) * 180.0 / std::numbers::pi;
}

} // namespace

DashState CosmeticDashes(TPenStyle style) {
    DashState d;
    switch (style) {
    case psDash: d.runs = kDash, d.count = 2, d.period = 24; break;
    case psDot: d.runs = kDot, d.count = 2, d.period = 6; break;
    case psDashDot: d.runs = kDashDot, d.count = 4, d.period = 24; break;
    default: break;
    }
    return d;
}

TRect TRasterCanvas::Bounds() const {
    const TRect whole{0, 0, image.width(), image.height()};
    return clipOn ? IntersectRects(whole, clip) : whole;
}

bool TRasterCanvas::Cosmetic() const {
    return Pen.Width <= 1;
}

TColor TRasterCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return TColor(-1);
    return Rgb32ToColor(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

void TRasterCanvas::DoSetPixel(int x, int y, TColor color) {
    const TRect b = Bounds();
    if (x < b.Left || y < b.Top || x >= b.Right || y >= b.Bottom) return;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = ColorToRgb32(color);
}

QImage& TRasterCanvas::PrepareMask(const TRect&) {
    if (mask.size() != image.size()) {
        mask = QImage(image.size(), QImage::Format_Grayscale8);
        mask.fill(0);
    }
    return mask;
}

void TRasterCanvas::CombineMask(const TRect& area, TPenMode mode) {
    const TRect a = IntersectRects(area, Bounds());
    if (a.IsEmpty()) return;
    const QRgb pen = ColorToRgb32(Pen.Color), font = ColorToRgb32(Font.Color);
    const BrushSource brush(Brush);
    const QRgb back = ColorToRgb32(Brush.Color);
    const bool opaque = Brush.Style == bsSolid && !Brush.Bitmap;
    WithPenMode(mode, [&](auto m) {
        constexpr TPenMode M = decltype(m)::value;
        for (int y = a.Top; y < a.Bottom; ++y) {
            std::uint8_t* codes = mask.scanLine(y);
            QRgb* px = reinterpret_cast<QRgb*>(image.scanLine(y));
            int x = a.Left;
            while (x < a.Right) {
                if (x + 8 <= a.Right) {
                    std::uint64_t word;
                    std::memcpy(&word, codes + x, 8);
                    if (word == 0) {
                        x += 8;
                        continue;
                    }
                }
                const std::uint8_t code = codes[x];
                if (code != 0) {
                    QRgb src = 0;
                    bool draw = true;
                    switch (code) {
                    case kFill: draw = brush.At(x, y, src); break;
                    case kPen: src = pen; break;
                    case kGap: src = back, draw = opaque; break;
                    case kText: src = font; break;
                    default: src = back; break;
                    }
                    if (draw) px[x] = Rop2<M>(src, px[x]);
                }
                ++x;
            }
            std::memset(codes + a.Left, 0, std::size_t(a.Right - a.Left));
        }
    });
}

void TRasterCanvas::StrokeCosmetic(std::span<const TPoint> points, bool closed) {
    const TRect b = Bounds();
    DashState dashes = CosmeticDashes(Pen.Style);
    const QRgb pen = ColorToRgb32(Pen.Color), back = ColorToRgb32(Brush.Color);
    const bool opaque = Brush.Style == bsSolid && !Brush.Bitmap;
    const int bpl = int(image.bytesPerLine());
    uchar* bits = image.bits();
    WithPenMode(Pen.Mode, [&](auto m) {
        constexpr TPenMode M = decltype(m)::value;
        auto plot = [&](int x, int y, bool on) {
            QRgb* p = reinterpret_cast<QRgb*>(bits + std::ptrdiff_t(y) * bpl) + x;
            if (on)
                *p = Rop2<M>(pen, *p);
            else if (opaque)
                *p = Rop2<M>(back, *p);
        };
        for (std::size_t i = 1; i < points.size(); ++i)
            RasterLine(points[i - 1], points[i], b, dashes, plot);
        if (closed) RasterLine(points.back(), points.front(), b, dashes, plot);
    });
}

void TRasterCanvas::DrawShape(const QPainterPath& fill, const QPainterPath& outline, bool filled,
                              const TRect& extent) {
    const bool stroke = Pen.Style != psClear;
    const bool brush = filled && (Brush.Style != bsClear || Brush.Bitmap);
    if (!stroke && !brush) return;
    const TRect area = IntersectRects(extent, Bounds());
    if (area.IsEmpty()) return;
    QImage& m = PrepareMask(area);
    {
        QPainter p(&m);
        p.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
        p.translate(kCentre, kCentre);
        if (brush) {
            p.setPen(Qt::NoPen);
            p.setBrush(CodeColor(kFill));
            p.drawPath(fill);
        }
        if (stroke) {
            p.setBrush(Qt::NoBrush);
            p.setPen(Cosmetic() ? CosmeticQtPen(Pen) : WidePen(Pen));
            p.drawPath(outline);
        }
    }
    CombineMask(area, Pen.Mode);
}

void TRasterCanvas::DoLine(TPoint from, TPoint to) {
    const TPoint pts[2] = {from, to};
    DoPolyline(pts);
}

void TRasterCanvas::DoPolyline(std::span<const TPoint> points) {
    if (Pen.Style == psClear) return;
    if (Cosmetic()) {
        StrokeCosmetic(points, false);
        return;
    }
    const QPainterPath path = PolylinePath(points, false);
    const TRect extent = RectOf(path.boundingRect(), Pen.Width);
    const TRect area = IntersectRects(extent, Bounds());
    if (area.IsEmpty()) return;
    QImage& m = PrepareMask(area);
    {
        QPainter p(&m);
        p.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
        p.translate(kCentre, kCentre);
        p.setPen(WidePen(Pen));
        p.drawPath(path);
    }
    CombineMask(area, Pen.Mode);
}

void TRasterCanvas::DoPolygon(std::span<const TPoint> points) {
    QPainterPath path = PolylinePath(points, true);
    path.setFillRule(Qt::OddEvenFill);
    const TRect extent = RectOf(path.boundingRect(), std::max(Pen.Width, 1));
    const bool brush = Brush.Style != bsClear || Brush.Bitmap;
    if (!Cosmetic() || Pen.Style == psClear) {
        DrawShape(path, path, true, extent);
        return;
    }
    // A one-pixel outline follows the line rule exactly; the fill goes under it in the same mask
    // so that each pixel is combined once.
    const TRect area = IntersectRects(extent, Bounds());
    if (area.IsEmpty()) return;
    QImage& m = PrepareMask(area);
    if (brush) {
        QPainter p(&m);
        p.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
        p.translate(kCentre, kCentre);
        p.setPen(Qt::NoPen);
        p.setBrush(CodeColor(kFill));
        p.drawPath(path);
    }
    DashState dashes = CosmeticDashes(Pen.Style);
    auto plot = [&](int x, int y, bool on) { m.scanLine(y)[x] = on ? kPen : kGap; };
    for (std::size_t i = 1; i < points.size(); ++i)
        RasterLine(points[i - 1], points[i], area, dashes, plot);
    RasterLine(points.back(), points.front(), area, dashes, plot);
    CombineMask(area, Pen.Mode);
}

void TRasterCanvas::DoRectangle(const TRect& r) {
    const bool brush = Brush.Style != bsClear || Brush.Bitmap;
    if (Pen.Style == psClear) {
        // Without a pen the filled area is one pixel smaller to the right and below.
        if (!brush || r.Width() < 2 || r.Height() < 2) return;
        const TRect area =
            IntersectRects(TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, Bounds());
        if (area.IsEmpty()) return;
        QImage& m = PrepareMask(area);
        for (int y = area.Top; y < area.Bottom; ++y)
            std::memset(m.scanLine(y) + area.Left, kFill, std::size_t(area.Width()));
        CombineMask(area, Pen.Mode);
        return;
    }
    if (r.IsEmpty()) return;
    if (!Cosmetic()) {
        QPainterPath outline;
        outline.addRect(QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
        QPainterPath fill;
        fill.addRect(QRectF(r.Left, r.Top, r.Width(), r.Height()));
        DrawShape(fill, outline, true,
                  TRect{r.Left - Pen.Width, r.Top - Pen.Width, r.Right + Pen.Width,
                        r.Bottom + Pen.Width});
        return;
    }
    const TRect area = IntersectRects(r, Bounds());
    if (area.IsEmpty()) return;
    QImage& m = PrepareMask(area);
    if (brush) {
        const TRect in =
            IntersectRects(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, area);
        for (int y = in.Top; y < in.Bottom; ++y)
            std::memset(m.scanLine(y) + in.Left, kFill, std::size_t(in.Width()));
    }
    const TPoint corners[4] = {
        {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
    DashState dashes = CosmeticDashes(Pen.Style);
    auto plot = [&](int x, int y, bool on) { m.scanLine(y)[x] = on ? kPen : kGap; };
    if (r.Width() == 1 || r.Height() == 1) {
        // A one-pixel-thin rectangle: the closed outline would cancel itself; draw its pixels.
        for (int y = area.Top; y < area.Bottom; ++y)
            std::memset(m.scanLine(y) + area.Left, kPen, std::size_t(area.Width()));
    } else {
        for (int i = 0; i < 4; ++i)
            RasterLine(corners[i], corners[(i + 1) % 4], area, dashes, plot);
    }
    CombineMask(area, Pen.Mode);
}

void TRasterCanvas::DoFillRect(const TRect& r) {
    if (Brush.Style == bsClear && !Brush.Bitmap) return;
    const TRect area = IntersectRects(r, Bounds());
    if (area.IsEmpty()) return;
    QImage& m = PrepareMask(area);
    for (int y = area.Top; y < area.Bottom; ++y)
        std::memset(m.scanLine(y) + area.Left, kFill, std::size_t(area.Width()));
    CombineMask(area, pmCopy);
}

void TRasterCanvas::DoFrameRect(const TRect& r) {
    if (Brush.Style == bsClear && !Brush.Bitmap) return;
    const TRect area = IntersectRects(r, Bounds());
    if (area.IsEmpty()) return;
    QImage& m = PrepareMask(area);
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::uint8_t* row = m.scanLine(y);
        for (int x = area.Left; x < area.Right; ++x)
            if (y == r.Top || y == r.Bottom - 1 || x == r.Left || x == r.Right - 1) row[x] = kFill;
    }
    CombineMask(area, pmCopy);
}

void TRasterCanvas::DoEllipse(const TRect& r) {
    if (r.IsEmpty()) return;
    const QRectF box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    QPainterPath path;
    path.addEllipse(box);
    DrawShape(path, path, true, RectOf(box, Pen.Width + 1));
}

void TRasterCanvas::DoArc(ArcKind kind, const TRect& r, TPoint start, TPoint end) {
    if (r.IsEmpty()) return;
    const QRectF box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    const double a0 = RayAngle(box, start);
    double span = RayAngle(box, end) - a0;
    while (span <= 0) span += 360;
    while (span > 360) span -= 360;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        path.moveTo(box.center());
        path.arcTo(box, a0, span);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, span);
        if (kind == ArcKind::Chord) path.closeSubpath();
    }
    DrawShape(path, path, kind != ArcKind::Arc, RectOf(box, Pen.Width + 1));
}

void TRasterCanvas::DoTextOut(int x, int y, const QString& text) {
    const QFont font = MakeQFont(Font);
    const QFontMetrics fm(font);
    const QString shown = DisplayText(Font, text);
    const int width = fm.horizontalAdvance(shown), height = fm.height();
    const QRect ink = fm.boundingRect(shown).translated(x, y + fm.ascent());
    const TRect cell{x, y, x + width, y + height};
    const TRect extent{std::min(cell.Left, ink.left()), std::min(cell.Top, ink.top()),
                       std::max(cell.Right, ink.right() + 1),
                       std::max(cell.Bottom, ink.bottom() + 1)};
    const TRect area = IntersectRects(extent, Bounds());
    if (area.IsEmpty()) return;
    QImage& m = PrepareMask(area);
    {
        QPainter p(&m);
        p.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
        if (Brush.Style == bsSolid && !Brush.Bitmap)
            p.fillRect(QRect(cell.Left, cell.Top, cell.Width(), cell.Height()),
                       CodeColor(kTextBack));
        p.setFont(font);
        p.setPen(CodeColor(kText));
        p.drawText(QPoint(x, y + fm.ascent()), shown);
    }
    CombineMask(area, pmCopy);
}

void TRasterCanvas::DoCopy(const TRect& dest, const QImage& source, const TRect& sourceRect) {
    const TRect area = IntersectRects(dest, Bounds());
    if (area.IsEmpty()) return;
    const QImage src =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    const TRect srcBounds{0, 0, src.width(), src.height()};
    const std::int64_t dw = dest.Width(), dh = dest.Height();
    const std::int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
    const bool oneToOne = dw == sw && dh == sh;
    WithPenMode(CopyModeAsPenMode(CopyMode), [&](auto m) {
        constexpr TPenMode M = decltype(m)::value;
        for (int y = area.Top; y < area.Bottom; ++y) {
            const int sy = int(sourceRect.Top + (std::int64_t(y - dest.Top) * sh) / dh);
            if (sy < 0 || sy >= srcBounds.Bottom) continue;
            const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
            QRgb* d = reinterpret_cast<QRgb*>(image.scanLine(y));
            if (oneToOne) {
                const int off = sourceRect.Left - dest.Left;
                const int x0 = std::max(area.Left, -off),
                          x1 = std::min(area.Right, src.width() - off);
                for (int x = x0; x < x1; ++x) d[x] = Rop2<M>(s[x + off], d[x]);
                continue;
            }
            for (int x = area.Left; x < area.Right; ++x) {
                const int sx = int(sourceRect.Left + (std::int64_t(x - dest.Left) * sw) / dw);
                if (sx < 0 || sx >= srcBounds.Right) continue;
                d[x] = Rop2<M>(s[sx], d[x]);
            }
        }
    });
}

void TRasterCanvas::DoDrawTransparent(int x, int y, const QImage& source, TColor transparent) {
    const TRect area =
        IntersectRects(TRect{x, y, x + source.width(), y + source.height()}, Bounds());
    if (area.IsEmpty()) return;
    const QImage src = source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    const QRgb key = ColorToRgb32(transparent);
    for (int py = area.Top; py < area.Bottom; ++py) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(py - y));
        QRgb* d = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = area.Left; px < area.Right; ++px) {
            const QRgb c = s[px - x] | 0xFF000000u;
            if (c != key) d[px] = c;
        }
    }
}

void TRasterCanvas::DoFloodFill(int x, int y) {
    const TRect b = Bounds();
    if (x < b.Left || y < b.Top || x >= b.Right || y >= b.Bottom) return;
    if (Brush.Style == bsClear && !Brush.Bitmap) return;
    QImage& m = PrepareMask(b);
    const QRgb target = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xFF000000u;
    auto same = [&](int px, int py) {
        return m.constScanLine(py)[px] == 0 &&
               (reinterpret_cast<const QRgb*>(image.constScanLine(py))[px] | 0xFF000000u) == target;
    };
    TRect touched{x, y, x + 1, y + 1};
    std::vector<TPoint> stack{{x, y}};
    while (!stack.empty()) {
        const TPoint s = stack.back();
        stack.pop_back();
        if (!same(s.x(), s.y())) continue;
        int l = s.x(), r = s.x();
        while (l > b.Left && same(l - 1, s.y())) --l;
        while (r + 1 < b.Right && same(r + 1, s.y())) ++r;
        std::memset(m.scanLine(s.y()) + l, kFill, std::size_t(r - l + 1));
        touched = TRect{std::min(touched.Left, l), std::min(touched.Top, s.y()),
                        std::max(touched.Right, r + 1), std::max(touched.Bottom, s.y() + 1)};
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < b.Top || ny >= b.Bottom) continue;
            for (int px = l; px <= r; ++px)
                if (same(px, ny) && (px == l || !same(px - 1, ny))) stack.push_back({px, ny});
        }
    }
    CombineMask(touched, pmCopy);
}
