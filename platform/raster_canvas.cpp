/*
 * Draws the canvas operations into an RGB32 QImage. Most shapes are first rasterised into a
 * coverage mask of per-pixel codes: fill, pen, gap, text and text background. CombineMask then
 * applies the pen mode once to each covered pixel, with the colour its code selects, so
 * overlapping fill and outline never combine twice. One-pixel pens, and wide strokes whose mode
 * tolerates overdraw, skip the mask and write straight into the image. Each write reports its
 * rectangle to NotePainted, and curves and text are painted by QPainter into the mask's code image
 * as greys equal to the codes.
 */
#include "platform/raster_canvas.h"

#include "platform/bitmap.h"
#include "platform/fonts.h"
#include "platform/line_raster.h"
#include "platform/pixel_ops.h"
#include "platform/span_raster.h"
#include "platform/stroke_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <climits>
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

// Cosmetic dash runs in pixels, alternately on and off. CosmeticDashes pairs each table with its
// period, the sum of its runs: 18+6 = 24, 3+3 = 6, 9+6+3+6 = 24.
constexpr std::uint8_t kDash[] = {18, 6};
constexpr std::uint8_t kDot[] = {3, 3};
constexpr std::uint8_t kDashDot[] = {9, 6, 3, 6};

// Paths are drawn with integer coordinates on pixel centres, nudged so that boundaries falling
// exactly on a centre include the start and exclude the end, as the line rule does.
constexpr double kCentre = 0.5 - 1.0 / 32;

// A grey whose three channels equal the code, so QPainter drawing into the mask's code image
// writes the code value.
QColor CodeColor(std::uint8_t code) {
    return QColor(code, code, code);
}

// The brush as a colour per pixel, tiled from the canvas origin.
struct BrushSource {
    // kind decides how At answers: None never draws, Solid always gives color, Hatch tests one bit
    // of an 8x8 tile, and Pattern samples the bitmap.
    enum Kind { None, Solid, Hatch, Pattern } kind = None;
    QRgb color = 0;
    std::uint8_t rows[8] = {};
    QImage pattern;

    // A non-empty bitmap wins over the style. Otherwise, clear and solid need no tile, and every
    // other style builds the 8x8 hatch.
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
        // Bit x of rows[y] is set where a hatch line passes: row 0 for horizontal, column 0 for
        // vertical, x == y for the falling diagonal, and x + y == 7 for the rising one; any other
        // style gets both diagonals. For bsBDiagonal, rows[2] is 0x20 (bit 5).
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
            // The tile repeats every 8 pixels from the canvas origin; the & 7 also keeps negative
            // coordinates in range, so x = -3 uses bit 5.
            if (!((rows[y & 7] >> (x & 7)) & 1)) return false;
            out = color;
            return true;
        case Pattern: {
            const int w = pattern.width(), h = pattern.height();
            // Wraps negative coordinates into the pattern: with w = 8, x = -3 gives ((-3 % 8) + 8)
            // % 8 = 5.
            const int px = ((x % w) + w) % w, py = ((y % h) + h) % h;
            // Alpha is forced opaque so the pattern pixel combines like any other RGB32 colour.
            out = pattern.pixel(px, py) | 0xFF000000u;
            return true;
        }
        default: return false;
        }
    }
};

std::vector<QPointF> ToPointsF(std::span<const TPoint> pts) {
    std::vector<QPointF> out;
    out.reserve(pts.size());
    for (const TPoint& p : pts) out.emplace_back(p.x(), p.y());
    return out;
}

// Widens a floating box to whole pixels plus a margin on every side, with Right and Bottom
// exclusive. A box from 10.0 to 20.0 with margin 2 gives 8 to 23.
TRect RectOf(const QRectF& r, int margin) {
    return TRect{int(std::floor(r.left())) - margin, int(std::floor(r.top())) - margin,
                 int(std::ceil(r.right())) + margin + 1, int(std::ceil(r.bottom())) + margin + 1};
}

// One pixel wide, with flat caps, in the pen's mask code. The dash runs, in pixels, equal kDash,
// kDot and kDashDot.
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
    // Dividing by the half-axes gives the ellipse's parameter rather than the geometric angle, and
    // y is negated because image rows grow downwards. For a 200x100 box centred at (100, 50), the
    // point (200, 0) gives atan2(1, 1) = 45. A degenerate box gives 0.
    const double a = r.width() / 2, b = r.height() / 2;
    const QPointF c = r.center();
    if (a <= 0 || b <= 0) return 0;
    return std::atan2(-(p.y() - c.y()) / b, (p.x() - c.x()) / a) * 180.0 / std::numbers::pi;
}

} // namespace

// Styles other than the three dashed ones return the default-constructed state. The runs point at
// static tables, so the state may outlive the call.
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
    // With clipping on, drawing stays inside both the image and the clip rectangle.
    return clipOn ? IntersectRects(whole, clip) : whole;
}

bool TRasterCanvas::Cosmetic() const {
    // Widths 0 and 1 both take the one-pixel paths.
    return Pen.Width <= 1;
}

TColor TRasterCanvas::GetPixel(int x, int y) const {
    // Outside the image this gives TColor(-1); the clip does not limit reading.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return TColor(-1);
    return Rgb32ToColor(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

// Keeps the bounding box of all painted areas and a pixel count that counts overlaps each time.
// For example, 10x10 rectangles at (0,0) and (5,5) add 200 to written and leave painted as 0,0 to
// 15,15.
void TRasterCanvas::NotePainted(const TRect& r) {
    if (r.IsEmpty()) return;
    written += std::uint64_t(r.Width()) * std::uint64_t(r.Height());
    if (painted.IsEmpty()) {
        painted = r;
        return;
    }
    painted = TRect{std::min(painted.Left, r.Left), std::min(painted.Top, r.Top),
                    std::max(painted.Right, r.Right), std::max(painted.Bottom, r.Bottom)};
}

void TRasterCanvas::DoSetPixel(int x, int y, TColor color) {
    const TRect b = Bounds();
    // Clipped points are dropped and not noted as painted.
    if (x < b.Left || y < b.Top || x >= b.Right || y >= b.Bottom) return;
    reinterpret_cast<QRgb*>(image.scanLine(y))[x] = ColorToRgb32(color);
    NotePainted(TRect{x, y, x + 1, y + 1});
}

CoverageMask& TRasterCanvas::PrepareMask() {
    // Sized to the image, so the mask's codes use the same x and y as the image's pixels.
    mask.Ensure(image.width(), image.height());
    return mask;
}

namespace {

// Asks for the cache line at an offset from p, which may lie outside the image: a prefetch
// never faults.
inline void Prefetch(const void* p, std::ptrdiff_t offset) {
    // The second argument 1 hints a write. The address is formed as an integer, so no pointer is
    // moved outside its object.
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + offset),
                       1);
}

// Modes in which drawing a pixel twice gives what drawing it once gives.
bool Idempotent(TPenMode mode) {
    // These modes ignore the target, keep it, or AND or OR it with a fixed value, so a second pass
    // changes nothing. Not, Xor, NotXor, NotMerge, NotMask and the modes that invert the target
    // all change on each pass.
    switch (mode) {
    case pmBlack:
    case pmWhite:
    case pmNop:
    case pmCopy:
    case pmNotCopy:
    case pmMask:
    case pmMerge:
    case pmMaskNotPen:
    case pmMergeNotPen: return true;
    default: return false;
    }
}

// Spans of one colour combined straight into the image.
template <TPenMode M> class ImageSpans final : public SpanSink {
public:
    // Writes each span straight into the image rows in mode M with one colour, and gathers the
    // spans' bounding box for NotePainted.
    ImageSpans(QImage& image, QRgb c) : bits(image.bits()), bpl(image.bytesPerLine()), color(c) {}
    void Span(int y, int x0, int x1) override {
        reach.Left = std::min(reach.Left, x0);
        reach.Right = std::max(reach.Right, x1);
        reach.Top = std::min(reach.Top, y);
        reach.Bottom = std::max(reach.Bottom, y + 1);
        QRgb* __restrict px = reinterpret_cast<QRgb*>(bits + y * bpl);
        // Modes that never read the target skip the prefetch.
        if constexpr (M != pmCopy && M != pmNotCopy && M != pmBlack && M != pmWhite) {
            // Rows come one after another: fetch the one some rows ahead where the line will be.
            if (y == lastY + 1) {
                // Extrapolates the span's start by kAhead times its step since the previous row. A
                // start moving from 100 to 103 prefetches x = 103 + 3*8 = 127 on row y + 8.
                const std::ptrdiff_t x = x0 + std::ptrdiff_t(x0 - lastX) * kAhead;
                Prefetch(bits, (y + kAhead) * bpl + x * std::ptrdiff_t(sizeof(QRgb)));
            }
            lastY = y, lastX = x0;
        }
        for (int x = x0; x < x1; ++x) px[x] = Rop2<M>(color, px[x]);
    }
    // The rectangle of the spans written; empty when there was none.
    TRect reach{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

private:
    static constexpr int kAhead = 8;
    uchar* bits;
    std::ptrdiff_t bpl;
    QRgb color;
    // -2 so that the first span, on any row inside the image, never counts as following the
    // previous one.
    int lastY = -2, lastX = 0;
};

// One row of a one-to-one copy operation, as plain loops the compiler vectorises. Under AND a
// white source leaves the target as it is, and under OR a black one: blocks of such source are
// skipped without touching the target, which saves most of the memory traffic of combining a
// mostly empty layer.
template <TPenMode M> void CopyRow(QRgb* __restrict d, const QRgb* __restrict s, int n) {
    int i = 0;
    if constexpr (M == pmMask || M == pmMerge) {
        constexpr int kBlock = 16;
        // Two pixels per word; the alpha bytes do not take part.
        constexpr std::uint64_t kAlpha = 0xFF000000FF000000u;
        // kKeeps is what the combined block equals when the whole source leaves the target
        // unchanged: all bits set for AND (white), only alpha for OR (black).
        constexpr std::uint64_t kKeeps = M == pmMask ? ~std::uint64_t(0) : kAlpha;
        for (; i + kBlock <= n; i += kBlock) {
            std::uint64_t all = M == pmMask ? ~std::uint64_t(0) : 0;
            for (int k = 0; k < kBlock; k += 2) {
                std::uint64_t w;
                // memcpy reads two pixels as one 64-bit word without any alignment or aliasing
                // assumptions.
                std::memcpy(&w, s + i + k, sizeof w);
                all = M == pmMask ? all & w : all | w;
            }
            // OR-ing kAlpha ignores the source's alpha bytes, so a white block with any alpha
            // still skips under AND.
            if ((all | kAlpha) == kKeeps) continue;
            for (int k = 0; k < kBlock; ++k) d[i + k] = Rop2<M>(s[i + k], d[i + k]);
        }
    }
    // The tail shorter than a block, and every pixel in the other modes.
    for (; i < n; ++i) d[i] = Rop2<M>(s[i], d[i]);
}

// A run of pixels whose codes are all 0 or kPen: a branch-free loop the compiler vectorises.
template <TPenMode M>
void CombinePenRun(QRgb* __restrict px, const std::uint8_t* __restrict codes, int n, QRgb pen) {
    for (int i = 0; i < n; ++i) {
        const QRgb d = px[i];
        px[i] = codes[i] ? Rop2<M>(pen, d) : d;
    }
}

} // namespace

// Combines every run the mask gives up, all in one pen mode. With penOnly, any non-zero code takes
// the pen colour.
void TRasterCanvas::CombineMask(TPenMode mode, bool penOnly) {
    const QRgb pen = ColorToRgb32(Pen.Color);
    const BrushSource brush(Brush);
    const QRgb back = ColorToRgb32(Brush.Color);
    // Colour and whether to draw, by code (codes past kTextBack take the text background); a
    // hatch or pattern brush gives the fill colour per pixel.
    const bool brushPerPixel =
        brush.kind == BrushSource::Hatch || brush.kind == BrushSource::Pattern;
    // Indexed by code: 0 is unused, kFill the solid brush colour, kPen the pen, kGap the brush
    // colour, kText the font colour, and kTextBack the brush colour.
    const QRgb colors[] = {0, brush.color, pen, back, ColorToRgb32(Font.Color), back};
    // Code 0 never draws. Fill draws only for a solid brush, since hatch and pattern go through
    // brush.At. A gap draws only under an opaque brush. Pen, text and text background always draw;
    // text background is only painted when the brush is opaque.
    const bool draws[] = {false, brush.kind == BrushSource::Solid,
                          true,  Brush.Style == bsSolid && !Brush.Bitmap,
                          true,  true};
    const std::ptrdiff_t bpl = image.bytesPerLine();
    uchar* bits = image.bits();
    const TRect clipArea = Bounds();
    WithPenMode(mode, [&](auto m) {
        constexpr TPenMode M = decltype(m)::value;
        // Each run comes with the row's codes indexed by x, so codes + x0 is the run's first code.
        mask.Drain([&](int y, int x0, int x1, const std::uint8_t* codes) {
            // Runs are whole chunks; the codes set lie within the clip.
            NotePainted(IntersectRects(TRect{x0, y, x1, y + 1}, clipArea));
            QRgb* px = reinterpret_cast<QRgb*>(bits + y * bpl);
            if (penOnly) {
                CombinePenRun<M>(px + x0, codes + x0, x1 - x0, pen);
                return;
            }
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t code = std::min(codes[x], kTextBack);
                QRgb src = colors[code];
                // Pixels between a hatch's lines are left untouched rather than drawn in any
                // colour.
                if (code == kFill && brushPerPixel) {
                    if (brush.At(x, y, src)) px[x] = Rop2<M>(src, px[x]);
                } else if (draws[code]) {
                    px[x] = Rop2<M>(src, px[x]);
                }
            }
        });
    });
}

void TRasterCanvas::StrokeCosmetic(std::span<const TPoint> points, bool closed) {
    const TRect b = Bounds();
    if (points.empty()) return;
    // Every pixel plotted lies on a segment between two of the points.
    TRect reach{points[0].x(), points[0].y(), points[0].x() + 1, points[0].y() + 1};
    for (const TPoint& p : points)
        reach = TRect{std::min(reach.Left, p.x()), std::min(reach.Top, p.y()),
                      std::max(reach.Right, p.x() + 1), std::max(reach.Bottom, p.y() + 1)};
    NotePainted(IntersectRects(reach, b));
    DashState dashes = CosmeticDashes(Pen.Style);
    const QRgb pen = ColorToRgb32(Pen.Color), back = ColorToRgb32(Brush.Color);
    // Off dash pixels take the brush colour only when the brush is solid without a bitmap;
    // otherwise they are left as they are.
    const bool opaque = Brush.Style == bsSolid && !Brush.Bitmap;
    const int bpl = int(image.bytesPerLine());
    uchar* bits = image.bits();
    // A sloping line moves to another row every few pixels; in modes that read the image, fetch
    // the pixel some steps ahead so that the loads do not wait on memory one by one.
    std::ptrdiff_t ahead = 0;
    // Sets the prefetch distance for this segment, then rasterises it within the bounds. Every
    // segment of the stroke is given the same dashes object.
    auto line = [&](TPoint a, TPoint c, auto& plot) {
        constexpr std::int64_t kSteps = 64;
        const std::int64_t dx = std::int64_t(c.x()) - a.x(), dy = std::int64_t(c.y()) - a.y();
        const std::int64_t major = std::max(std::llabs(dx), std::llabs(dy));
        // A distance for the prefetch only: one division in doubles instead of two of integers,
        // which cost more than the few pixels of a short segment.
        if (major == 1) {
            // With a one-pixel major axis, each step moves by the full (dx, dy), so 64 steps ahead
            // is 64 times that byte offset: for one step right and down, 64*(bpl + 4) bytes.
            ahead = (std::ptrdiff_t(dy) * bpl + std::ptrdiff_t(dx) * std::ptrdiff_t(sizeof(QRgb))) *
                    kSteps;
        } else if (major > 0) {
            // Scales the vector to 64 major-axis steps: dx = 200, dy = 50 gives step 0.32, so 16
            // rows and 64 pixels ahead. A zero-length segment keeps the previous distance.
            const double step = double(kSteps) / double(major);
            ahead = std::ptrdiff_t(double(dy) * step) * bpl +
                    std::ptrdiff_t(double(dx) * step) * std::ptrdiff_t(sizeof(QRgb));
        }
        RasterLine(a, c, b, dashes, plot);
    };
    WithPenMode(Pen.Mode, [&](auto m) {
        constexpr TPenMode M = decltype(m)::value;
        // on is true for pixels in a dash and false for those in a gap.
        auto plot = [&](int x, int y, bool on) {
            QRgb* p = reinterpret_cast<QRgb*>(bits + std::ptrdiff_t(y) * bpl) + x;
            if constexpr (M != pmCopy && M != pmNotCopy && M != pmBlack && M != pmWhite)
                Prefetch(p, ahead);
            if (on)
                *p = Rop2<M>(pen, *p);
            else if (opaque)
                *p = Rop2<M>(back, *p);
        };
        // Consecutive points form the segments; closed adds the segment from the last point back
        // to the first.
        for (std::size_t i = 1; i < points.size(); ++i) line(points[i - 1], points[i], plot);
        if (closed) line(points.back(), points.front(), plot);
    });
}

// Plots the outline into the mask as kPen for dash pixels and kGap for gaps, within clip. The
// closing segment is always drawn.
void TRasterCanvas::StrokeCosmeticIntoMask(std::span<const TPoint> points, const TRect& clip) {
    CoverageMask& m = PrepareMask();
    DashState dashes = CosmeticDashes(Pen.Style);
    auto plot = [&](int x, int y, bool on) { m.Set(x, y, on ? kPen : kGap); };
    for (std::size_t i = 1; i < points.size(); ++i)
        RasterLine(points[i - 1], points[i], clip, dashes, plot);
    RasterLine(points.back(), points.front(), clip, dashes, plot);
}

// Non-geometric pens always get round caps; geometric ones take their end cap, with flat as the
// fallback.
WidePenShape TRasterCanvas::WideShape() const {
    WidePenShape s;
    s.width = Pen.Width;
    s.cap = !Pen.Geometric || Pen.EndCap == pecRound ? WidePenShape::Round
            : Pen.EndCap == pecSquare                ? WidePenShape::Square
                                                     : WidePenShape::Flat;
    // Geometric dashes scale with the width: dash 3 on 1 off, dot 1:1, dash-dot 3:1:1:1.
    switch (Pen.Style) {
    case psDash: s.dashes = {3, 1}; break;
    case psDot: s.dashes = {1, 1}; break;
    case psDashDot: s.dashes = {3, 1, 1, 1}; break;
    default: break;
    }
    return s;
}

namespace {

// The stroke of the polyline into the sink: long ones from the cache of their runs.
void StrokeInto(SpanSink& sink, std::span<const QPointF> points, bool closed,
                const WidePenShape& shape, const TRect& clip) {
    // Short polylines are stroked afresh. From kCachedStrokePoints points on, the runs come from
    // CachedStrokeRuns, given the same arguments.
    if (points.size() < kCachedStrokePoints) {
        StrokePolyline(sink, points, closed, shape, clip);
        return;
    }
    for (const StrokeRun& r : CachedStrokeRuns(points, closed, shape, clip))
        sink.Span(r.y, r.x0, r.x1);
}

} // namespace

void TRasterCanvas::StrokeWide(std::span<const QPointF> points, bool closed) {
    // Marks the stroke as kPen in the mask; the caller combines it.
    MaskSpans spans(PrepareMask(), kPen);
    StrokeInto(spans, points, closed, WideShape(), Bounds());
}

bool TRasterCanvas::StrokeWideDirect(std::span<const QPointF> points, bool closed) {
    const WidePenShape shape = WideShape();
    // One solid segment yields each pixel once; elsewhere overlaps need a mode in which a pixel
    // drawn twice stays as drawn once.
    const bool segment = points.size() == 2 && !closed && shape.dashes.empty();
    // Returns false so the caller strokes through the mask, where overlapping runs merge before
    // they are combined. Drawn directly, an XOR polyline would cancel itself where segments
    // overlap at the joints.
    if (!segment && !Idempotent(Pen.Mode)) return false;
    WithPenMode(Pen.Mode, [&](auto m) {
        ImageSpans<decltype(m)::value> spans(image, ColorToRgb32(Pen.Color));
        if (segment)
            StrokeSegment(spans, points[0], points[1], shape, Bounds());
        else
            StrokeInto(spans, points, closed, shape, Bounds());
        NotePainted(spans.reach);
    });
    return true;
}

// Fill and stroke go into one mask and are combined together, with the work limited to extent
// within the bounds.
void TRasterCanvas::DrawShape(const QPainterPath& path, bool filled, const TRect& extent) {
    const bool stroke = Pen.Style != psClear;
    const bool brush = filled && (Brush.Style != bsClear || Brush.Bitmap);
    if (!stroke && !brush) return;
    const TRect area = IntersectRects(extent, Bounds());
    if (area.IsEmpty()) return;
    CoverageMask& m = PrepareMask();
    // Curves are flattened to polygons once, for both the fill and any wide stroke.
    const QList<QPolygonF> outlines = path.toSubpathPolygons();
    if (brush) {
        MaskSpans spans(m, kFill);
        FillPolygons(spans, outlines, area);
    }
    if (stroke && Cosmetic()) {
        // One-pixel curves keep Qt's cosmetic line rule.
        QPainter p(&m.Codes());
        p.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
        p.translate(kCentre, kCentre);
        p.setBrush(Qt::NoBrush);
        p.setPen(CosmeticQtPen(Pen));
        p.drawPath(path);
        p.end();
        m.MarkArea(area);
    } else if (stroke) {
        // With a fill, the wide outline has to share the mask; without one, each subpath first
        // tries direct drawing.
        for (const QPolygonF& poly : outlines)
            if (brush || !StrokeWideDirect(poly, poly.isClosed()))
                StrokeWide(poly, poly.isClosed());
    }
    // penOnly when there is no brush, since the mask then holds only pen codes.
    CombineMask(Pen.Mode, !brush);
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
    // A wide polyline is drawn directly when the mode allows it, and otherwise through the mask.
    const std::vector<QPointF> pts = ToPointsF(points);
    if (StrokeWideDirect(pts, false)) return;
    StrokeWide(pts, false);
    CombineMask(Pen.Mode, true);
}

void TRasterCanvas::DoPolygon(std::span<const TPoint> points) {
    const bool brush = Brush.Style != bsClear || Brush.Bitmap;
    const bool stroke = Pen.Style != psClear;
    if (!brush && !stroke) return;
    const std::vector<QPointF> outline = ToPointsF(points);
    CoverageMask& m = PrepareMask();
    // The fill goes under the outline in the same mask so that each pixel is combined once.
    if (brush) {
        MaskSpans spans(m, kFill);
        // The outline is filled as a single polygon within the canvas bounds.
        FillPolygons(spans, {QPolygonF(QList<QPointF>(outline.begin(), outline.end()))}, Bounds());
    }
    // Cosmetic outlines go into the mask even without a brush, so their pen and gap codes are
    // combined together.
    if (stroke && Cosmetic())
        StrokeCosmeticIntoMask(points, Bounds());
    else if (stroke && (brush || !StrokeWideDirect(outline, true)))
        StrokeWide(outline, true);
    CombineMask(Pen.Mode, !brush);
}

void TRasterCanvas::DoRectangle(const TRect& r) {
    const bool brush = Brush.Style != bsClear || Brush.Bitmap;
    if (Pen.Style == psClear) {
        // Without a pen the filled area is one pixel smaller to the right and below.
        if (!brush || r.Width() < 2 || r.Height() < 2) return;
        // A 10x10 rectangle at 0,0 fills columns and rows 0 to 8, 9x9 pixels.
        FillMask(TRect{r.Left, r.Top, r.Right - 1, r.Bottom - 1}, kFill);
        CombineMask(Pen.Mode, false);
        return;
    }
    if (r.IsEmpty()) return;
    // The corners are the last pixels inside, because Right and Bottom are exclusive: a 10x10
    // rectangle at 0,0 is outlined through 0 to 9.
    const TPoint corners[4] = {
        {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1}};
    if (!Cosmetic()) {
        // With a wide pen the fill covers the whole rectangle, and the stroke, centred on the
        // outline, covers the edges.
        if (brush) FillMask(r, kFill);
        const std::vector<QPointF> outline = ToPointsF(corners);
        if (brush || !StrokeWideDirect(outline, true)) StrokeWide(outline, true);
        CombineMask(Pen.Mode, !brush);
        return;
    }
    // A cosmetic pen fills only the interior inside the one-pixel outline.
    if (brush) FillMask(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, kFill);
    if (r.Width() == 1 || r.Height() == 1)
        // A one-pixel-thin rectangle: the closed outline would cancel itself; draw its pixels.
        FillMask(r, kPen);
    else
        StrokeCosmeticIntoMask(corners, IntersectRects(r, Bounds()));
    CombineMask(Pen.Mode, !brush);
}

// Clips the rectangle to the bounds and writes the code over each of its rows; an empty or
// off-canvas rectangle writes nothing.
void TRasterCanvas::FillMask(const TRect& r, std::uint8_t code) {
    const TRect area = IntersectRects(r, Bounds());
    if (area.IsEmpty()) return;
    CoverageMask& m = PrepareMask();
    for (int y = area.Top; y < area.Bottom; ++y) m.Fill(y, area.Left, area.Right, code);
}

void TRasterCanvas::DoFillRect(const TRect& r) {
    if (Brush.Style == bsClear && !Brush.Bitmap) return;
    FillMask(r, kFill);
    // Always combined as copy, whatever the pen mode.
    CombineMask(pmCopy, false);
}

void TRasterCanvas::DoFrameRect(const TRect& r) {
    if (Brush.Style == bsClear && !Brush.Bitmap) return;
    // Four one-pixel strips along the edges, in the brush. The corners are covered twice, which
    // the mask absorbs.
    FillMask(TRect{r.Left, r.Top, r.Right, r.Top + 1}, kFill);
    FillMask(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, kFill);
    FillMask(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, kFill);
    FillMask(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, kFill);
    CombineMask(pmCopy, false);
}

void TRasterCanvas::DoEllipse(const TRect& r) {
    if (r.IsEmpty()) return;
    // The box runs through the centres of the first and last pixels, hence one less than the width
    // and height. The extent adds the pen width plus one pixel of margin.
    const QRectF box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    QPainterPath path;
    path.addEllipse(box);
    DrawShape(path, true, RectOf(box, Pen.Width + 1));
}

void TRasterCanvas::DoArc(ArcKind kind, const TRect& r, TPoint start, TPoint end) {
    if (r.IsEmpty()) return;
    const QRectF box(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
    const double a0 = RayAngle(box, start);
    // The span is brought into (0, 360], so the arc runs counter-clockwise from start to end, and
    // equal rays give a full turn. Angles 350 then 10 give -340, then 20.
    double span = RayAngle(box, end) - a0;
    while (span <= 0) span += 360;
    while (span > 360) span -= 360;
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        // A pie runs from the centre, along the arc, and back, and is filled.
        path.moveTo(box.center());
        path.arcTo(box, a0, span);
        path.closeSubpath();
    } else {
        // Arc and chord start on the ellipse. Only the chord is closed and filled.
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, span);
        if (kind == ArcKind::Chord) path.closeSubpath();
    }
    DrawShape(path, kind != ArcKind::Arc, RectOf(box, Pen.Width + 1));
}

void TRasterCanvas::DoTextOut(int x, int y, const QString& text) {
    // The extent is the union of the text cell and the glyphs' ink, which can reach beyond the
    // cell.
    const TextMetrics fm = MeasureText(Font, text);
    const QRect ink = fm.ink.translated(x, y);
    const TRect cell{x, y, x + fm.advance, y + fm.height};
    const TRect extent{std::min(cell.Left, ink.left()), std::min(cell.Top, ink.top()),
                       std::max(cell.Right, ink.right() + 1),
                       std::max(cell.Bottom, ink.bottom() + 1)};
    const TRect area = IntersectRects(extent, Bounds());
    if (area.IsEmpty()) return;
    CoverageMask& m = PrepareMask();
    const bool opaque = Brush.Style == bsSolid && !Brush.Bitmap;
    // A clipped text is drawn afresh; one drawn whole is stamped from its first drawing.
    const bool whole = area == extent;
    // Stamps are used only when nothing is clipped. When Put returns false, the text is drawn into
    // the mask with QPainter.
    if (!whole || !stamps.Put(m, Font, text, opaque, x, y)) {
        {
            QPainter p(&m.Codes());
            p.setClipRect(QRect(area.Left, area.Top, area.Width(), area.Height()));
            // An opaque background fills the whole cell, not only the ink.
            if (opaque)
                p.fillRect(QRect(cell.Left, cell.Top, cell.Width(), cell.Height()),
                           CodeColor(kTextBack));
            p.setFont(MakeQFont(Font));
            p.setPen(CodeColor(kText));
            // Adding the ascent moves the baseline down from the cell's top.
            p.drawText(QPoint(x, y + fm.ascent), DisplayText(Font, text));
        }
        // Passes the freshly drawn mask to stamps with the same font, text, opacity and position
        // that Put is given, together with the extent.
        if (whole) stamps.Take(m, Font, text, opaque, x, y, extent);
    }
    m.MarkArea(area);
    // Text combines as copy whatever the pen mode.
    CombineMask(pmCopy, false);
}

void TRasterCanvas::DoCopy(const TRect& dest, const QImage& source, const TRect& sourceRect) {
    const TRect area = IntersectRects(dest, Bounds());
    if (area.IsEmpty()) return;
    // ARGB32 is used as it is: the copy modes act on the colour bits, and Rop2 sets alpha opaque.
    const QImage src =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    const TRect srcBounds{0, 0, src.width(), src.height()};
    const std::int64_t dw = dest.Width(), dh = dest.Height();
    const std::int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
    const bool oneToOne = dw == sw && dh == sh;
    NotePainted(area);
    WithPenMode(CopyModeAsPenMode(CopyMode), [&](auto m) {
        constexpr TPenMode M = decltype(m)::value;
        for (int y = area.Top; y < area.Bottom; ++y) {
            // Nearest-neighbour rows, computed in 64 bits: target row y reads sourceRect.Top + (y
            // - dest.Top) * sh / dh. A 100-row source copied into 50 rows reads every other row.
            const int sy = int(sourceRect.Top + (std::int64_t(y - dest.Top) * sh) / dh);
            // Source rows outside the image leave the target row as it was.
            if (sy < 0 || sy >= srcBounds.Bottom) continue;
            const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
            QRgb* d = reinterpret_cast<QRgb*>(image.scanLine(y));
            if (oneToOne) {
                // off moves a target x to its source x. x0 and x1 also keep x + off within 0 to
                // the source width.
                const int off = sourceRect.Left - dest.Left;
                const int x0 = std::max(area.Left, -off),
                          x1 = std::min(area.Right, src.width() - off);
                if (x0 < x1) CopyRow<M>(d + x0, s + x0 + off, x1 - x0);
                continue;
            }
            for (int x = area.Left; x < area.Right; ++x) {
                const int sx = int(sourceRect.Left + (std::int64_t(x - dest.Left) * sw) / dw);
                // Source columns off the image leave the target pixel as it was.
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
    // Alpha is forced before the comparison, so a source alpha byte never prevents a key match.
    const QRgb key = ColorToRgb32(transparent);
    NotePainted(area);
    for (int py = area.Top; py < area.Bottom; ++py) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(py - y));
        QRgb* d = reinterpret_cast<QRgb*>(image.scanLine(py));
        for (int px = area.Left; px < area.Right; ++px) {
            const QRgb c = s[px - x] | 0xFF000000u;
            // Copied pixels replace the target outright; the copy mode does not apply here.
            if (c != key) d[px] = c;
        }
    }
}

void TRasterCanvas::DoFloodFill(int x, int y) {
    const TRect b = Bounds();
    if (x < b.Left || y < b.Top || x >= b.Right || y >= b.Bottom) return;
    if (Brush.Style == bsClear && !Brush.Bitmap) return;
    CoverageMask& m = PrepareMask();
    // The fill covers the 4-connected area of the start pixel's colour, alpha ignored, within the
    // bounds.
    const QRgb target = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xFF000000u;
    auto same = [&](int px, int py) {
        // A pixel already marked in the mask counts as done, so each pixel is filled once and the
        // loop ends.
        return m.Code(px, py) == 0 &&
               (reinterpret_cast<const QRgb*>(image.constScanLine(py))[px] | 0xFF000000u) == target;
    };
    // Scanline fill: each popped seed grows left and right to a full run and marks it kFill. It
    // then pushes one seed per stretch of matching pixels in the rows above and below.
    std::vector<TPoint> stack{{x, y}};
    while (!stack.empty()) {
        const TPoint s = stack.back();
        stack.pop_back();
        if (!same(s.x(), s.y())) continue;
        int l = s.x(), r = s.x();
        while (l > b.Left && same(l - 1, s.y())) --l;
        while (r + 1 < b.Right && same(r + 1, s.y())) ++r;
        m.Fill(s.y(), l, r + 1, kFill);
        // A seed goes only at the run's first column or just after a non-matching pixel, so each
        // stretch in the neighbouring row is pushed once.
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < b.Top || ny >= b.Bottom) continue;
            for (int px = l; px <= r; ++px)
                if (same(px, ny) && (px == l || !same(px - 1, ny))) stack.push_back({px, ny});
        }
    }
    // Combined as copy, in the brush.
    CombineMask(pmCopy, false);
}
