/*
 * Plays metafile drawing records onto a raster canvas that writes into a picture. Each drawing
 * call maps logical coordinates through one transform, which MappingChanged rebuilds from the
 * world transform, the map mode, the window and the viewport. It then applies the state's clip and
 * the selected pen or brush before drawing. Between BeginPath and the end of a path, drawing calls
 * collect figures in picture pixels instead of drawing, and DrawPath or SelectClipPath consumes
 * them. Save and Restore copy the whole state. The clip is one rectangle in picture pixels, so
 * regions are reduced to their bounding box.
 */
#include "platform/metafile_dc.h"

#include "platform/fonts.h"
#include "platform/metafile_records.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Picture coordinates are kept within this distance: far enough outside any allowed picture,
// near enough that no drawing routine meets overflowing numbers.
constexpr double kFar = 1 << 20;
// Saved states beyond this depth are not kept (a file cannot exhaust memory with saves).
constexpr std::size_t kMaxSaved = 4096;

// v within lo..hi as a whole number; lo for NaN.
int Bounded(double v, double lo, double hi) {
    // NaN fails every comparison inside clamp, so it is caught first, while infinities clamp to
    // the ends. Rounding uses the default mode, which sends halves to even. Example: Bounded(3.5,
    // 1, 10) gives 4 and Bounded(-2, 1, 10) gives 1.
    return std::isnan(v) ? int(lo) : int(std::nearbyint(std::clamp(v, lo, hi)));
}

// Infinite and NaN positions become 0. Finite ones are clamped to ±kFar before the int conversion,
// which could otherwise overflow.
int Coordinate(double v) {
    if (!std::isfinite(v)) return 0;
    return int(std::nearbyint(std::clamp(v, -kFar, kFar)));
}

// Rounds each axis of an already mapped point on its own.
TPoint Round(QPointF p) {
    return TPoint{Coordinate(p.x()), Coordinate(p.y())};
}

// Only the low four bits choose the dash pattern, so the cap bits that MakePen reads do not change
// it. Values outside 1..8 draw solid.
TPenStyle PenStyle(std::uint32_t style) {
    switch (style & 0xF) {
    case 1: case 7: return psDash;
    case 2: case 8: return psDot;
    case 3: case 4: return psDashDot;
    case 5: return psClear;
    default: return psSolid;
    }
}

// Hatch indices past the six in the table fall back to the diagonal cross instead of indexing
// beyond it.
TBrushStyle HatchStyle(std::uint32_t hatch) {
    constexpr TBrushStyle kHatches[] = {bsHorizontal, bsVertical, bsFDiagonal,
                                        bsBDiagonal,  bsCross,    bsDiagCross};
    return hatch < 6 ? kHatches[hatch] : bsDiagCross;
}

// Points of the elliptic arc in the box from the ray through start to the ray through end,
// counter-clockwise as the picture shows it; the whole ellipse when start and end are equal
// and full is set.
std::vector<QPointF> ArcPoints(QRectF box, QPointF start, QPointF end, bool full) {
    // Normalizing first keeps a and b non-negative for boxes given right to left or bottom to top.
    box = box.normalized();
    const QPointF c = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    auto angle = [&](QPointF p) {
        // The angle is measured on the ellipse scaled to a unit circle, so a ray through a point
        // gives the parameter t used below. y is negated because picture rows grow downwards. A
        // degenerate box gives angle 0.
        return a > 0 && b > 0 ? std::atan2(-(p.y() - c.y()) / b, (p.x() - c.x()) / a) : 0.0;
    };
    const double t0 = full ? 0 : angle(start);
    // When start and end give the same angle, the span is 0 and the loop turns it into a full
    // turn, so equal rays draw the whole ellipse.
    double span = full ? 2 * std::numbers::pi : angle(end) - t0;
    while (span <= 0) span += 2 * std::numbers::pi;
    // The segment count grows with the arc length in logical units, about two units a segment, and
    // is kept between 8 and 256. Example: a full circle of radius 50 gives ceil(2π·50/2) = 158.
    const int n = Bounded(std::ceil(span * std::max(a, b) / 2), 8, 256);
    std::vector<QPointF> pts;
    // n + 1 points are produced so that the last one lands exactly on the end ray.
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + span * i / n;
        pts.emplace_back(c.x() + a * std::cos(t), c.y() - b * std::sin(t));
    }
    return pts;
}

// Tells whether a ternary raster operation reads the source. Its third byte is a truth table
// indexed by pattern, source and destination bits. Shifting by two lines up each entry with source
// 1 against the one with source 0, under the mask 0x33. Example: op 0xCC gives 0x33 against 0x00,
// so the source is used. Op 0xF0 gives 0x30 against 0x30, so it is not.
bool UsesSource(std::uint32_t rop) {
    const std::uint32_t op = (rop >> 16) & 0xFF;
    return ((op >> 2) & 0x33) != (op & 0x33);
}

} // namespace

// Starts from a one-pixel black pen, a solid white brush and a default font. It builds the mapping
// at once, so drawing calls have a valid transform before any mapping record. The picture's own
// pixel count is charged to the work budget from the start.
MetafileDc::MetafileDc(QImage& picture, const QTransform& deviceToPicture, double pixelsPerMmX,
                       double pixelsPerMmY)
    : canvas(picture), picturePixels(std::uint64_t(picture.width()) * picture.height()),
      deviceToPicture(deviceToPicture), mmX(pixelsPerMmX), mmY(pixelsPerMmY) {
    s.pen = MakePen(0, 1, clBlack, false);
    s.brush = MakeBrush(0, clWhite, 0);
    s.font.kind = MetaObject::Font;
    MappingChanged();
}

// The total checked against the limit is the picture's size, plus the bitmaps decoded from
// records, plus the canvas's own count.
std::uint64_t MetafileDc::PixelsWritten() const {
    return picturePixels + decoded + canvas.PixelsWritten();
}

// failure is left untouched while the total is within the limit.
bool MetafileDc::WithinWork(QString& failure) const {
    if (PixelsWritten() <= kMaxMetafilePixelsWritten) return true;
    failure = QStringLiteral("the records write more than %1 pixels").arg(kMaxMetafilePixelsWritten);
    return false;
}

// Bits 8..11 of style choose the end cap: 0x100 is square, 0x200 is flat and anything else is
// round. A cosmetic pen ignores the mapping when drawn, but its width is still stored. The stored
// width is at least 1 and at most kFar, and NaN becomes 1.
MetaObject MetafileDc::MakePen(std::uint32_t style, double width, TColor color, bool geometric) {
    MetaObject o;
    o.kind = MetaObject::Pen;
    o.pen.Color = color;
    o.pen.Style = PenStyle(style);
    o.pen.Geometric = geometric;
    const std::uint32_t cap = style & 0xF00;
    o.pen.EndCap = cap == 0x100 ? pecSquare : cap == 0x200 ? pecFlat : pecRound;
    o.cosmetic = !geometric && width <= 1;
    o.pen.Width = Bounded(width, 1, kFar);
    return o;
}

// Style 1 is hollow, and style 2 is hatched with hatch choosing the pattern. Any other style value
// fills solid.
MetaObject MetafileDc::MakeBrush(std::uint32_t style, TColor color, std::uint32_t hatch) {
    MetaObject o;
    o.kind = MetaObject::Brush;
    o.brush.Color = color;
    o.brush.Style = style == 1 ? bsClear : style == 2 ? HatchStyle(hatch) : bsSolid;
    return o;
}

// A weight of 600 or more counts as bold and lighter weights as regular. The height keeps its
// sign, which Text carries through scaling. The width is stored as its magnitude.
MetaObject MetafileDc::MakeFont(int height, int width, int weight, bool italic, bool underline,
                                bool strikeOut, std::uint8_t charset, const QString& face) {
    MetaObject o;
    o.kind = MetaObject::Font;
    o.font.Name = face;
    o.font.Height = height;
    o.font.Width = std::abs(width);
    o.font.Style = std::uint8_t((weight >= 600 ? fsBold : 0) | (italic ? fsItalic : 0) |
                                (underline ? fsUnderline : 0) | (strikeOut ? fsStrikeOut : 0));
    o.font.Charset = charset;
    return o;
}

// Only the slot of the matching kind changes, so selecting a pen keeps the brush and font. Empty
// and Other objects are ignored.
void MetafileDc::Select(const MetaObject& o) {
    switch (o.kind) {
    case MetaObject::Pen: s.pen = o; break;
    case MetaObject::Brush: s.brush = o; break;
    case MetaObject::Font: s.font = o; break;
    default: break;
    }
}

// Indices 0..4 are solid brushes from white through greys to black, 5 is a hollow brush, and 6 and
// 7 are white and black one-pixel pens. Index 8 is a pen that draws nothing. 10..17, except 15,
// all give a default font of weight 400 with charset 1. Index 9, index 15 and anything above 17
// leave the state as it is.
void MetafileDc::SelectStock(std::uint32_t index) {
    constexpr TColor kGreys[] = {clWhite, 0xC0C0C0, 0x808080, 0x404040, clBlack};
    if (index <= 4) Select(MakeBrush(0, kGreys[index], 0));
    else if (index == 5) Select(MakeBrush(1, clWhite, 0));
    else if (index == 6) Select(MakePen(0, 1, clWhite, false));
    else if (index == 7) Select(MakePen(0, 1, clBlack, false));
    else if (index == 8) Select(MakePen(5, 1, clBlack, false));
    else if (index >= 10 && index <= 17 && index != 15) Select(MakeFont(0, 0, 400, false, false, false, 1, {}));
}

// Modes 2..6 give a fixed size per logical unit, using the device's pixels a millimetre, with y
// flipped to grow upwards. Mode 2 is 0.1 mm a unit, 3 is 0.01 mm, 4 is 0.01 inch, 5 is 0.001 inch
// and 6 is 1/1440 inch. Modes 7 and 8 stretch the window extent onto the viewport extent. Any
// other mode uses one device unit per logical unit.
void MetafileDc::MappingChanged() {
    double sx = 1, sy = 1;
    switch (s.mapMode) {
    case 2: sx = mmX / 10, sy = -mmY / 10; break;
    case 3: sx = mmX / 100, sy = -mmY / 100; break;
    case 4: sx = mmX * 0.254, sy = -mmY * 0.254; break;
    case 5: sx = mmX * 0.0254, sy = -mmY * 0.0254; break;
    case 6: sx = mmX * 25.4 / 1440, sy = -mmY * 25.4 / 1440; break;
    case 7:
    case 8:
        // A zero window extent would divide by zero, so that axis keeps a scale of 1.
        sx = s.winExt.x() != 0 ? s.vpExt.x() / s.winExt.x() : 1;
        sy = s.winExt.y() != 0 ? s.vpExt.y() / s.winExt.y() : 1;
        // Mode 7 keeps units square: both axes take the smaller magnitude and keep their own sign.
        // Example: a viewport extent of (200, -100) over a window of (100, 100) gives 2 and -1,
        // which then become 1 and -1.
        if (s.mapMode == 7) {
            const double k = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(k, sx), sy = std::copysign(k, sy);
        }
        break;
    default: break;
    }
    // The window origin lands on the viewport origin: a logical point w maps to vpOrg + (w −
    // winOrg) × scale.
    const QTransform page(sx, 0, 0, sy, s.vpOrg.x() - s.winOrg.x() * sx,
                          s.vpOrg.y() - s.winOrg.y() * sy);
    // QTransform products apply the left factor first: the world transform, then the page scaling,
    // then device to picture.
    map = s.world * page * deviceToPicture;
    const double det = map.m11() * map.m22() - map.m12() * map.m21();
    // The pen scale is the square root of the area factor, so one scale serves both axes. Example:
    // x doubled and y scaled by −8 give det −16, penScale 4, and mirrored set.
    penScale = std::sqrt(std::abs(det));
    // The font scales are the lengths of the mapped unit vectors along x and along y, so they stay
    // right under rotation.
    fontScaleX = std::hypot(map.m11(), map.m12());
    fontScaleY = std::hypot(map.m21(), map.m22());
    // With no rotation or shear, rectangles and ellipses stay axis-aligned and go to the canvas
    // directly. Otherwise the drawing calls fall back to polygons.
    axisAligned = std::abs(map.m12()) < 1e-9 && std::abs(map.m21()) < 1e-9;
    mirrored = det < 0;
}

// Saves past kMaxSaved are dropped silently, so a later Restore counts only the saves that were
// kept.
void MetafileDc::Save() {
    if (saved.size() < kMaxSaved) saved.push_back(s);
}

// A negative which counts back from the newest save, and a positive one is a 1-based position from
// the oldest. The chosen save and all newer ones are removed. Example: with 3 saved, −1 restores
// saved[2] and leaves 2, while 1 restores saved[0] and leaves none. 0, or an index out of range,
// does nothing.
void MetafileDc::Restore(int which) {
    const std::int64_t n = std::int64_t(saved.size());
    const std::int64_t keep = which < 0 ? n + which : std::int64_t(which) - 1;
    if (keep < 0 || keep >= n) return;
    s = saved[std::size_t(keep)];
    saved.resize(std::size_t(keep));
    MappingChanged();
}

TPoint MetafileDc::Px(QPointF logical) const {
    return Round(map.map(logical));
}

// Under an axis-aligned mapping, the corners are rounded separately and then put in order, so a
// flipped axis still gives left ≤ right. Otherwise the result is the bounding box of the rotated
// rectangle.
TRect MetafileDc::PxRect(QRectF logical) const {
    const QPointF a = map.map(logical.topLeft()), b = map.map(logical.bottomRight());
    if (axisAligned) {
        const TPoint p = Round(a), q = Round(b);
        return TRect{std::min(p.x(), q.x()), std::min(p.y(), q.y()), std::max(p.x(), q.x()),
                     std::max(p.y(), q.y())};
    }
    const QRectF box = map.mapRect(logical.normalized());
    return TRect{Coordinate(box.left()), Coordinate(box.top()), Coordinate(box.right()),
                 Coordinate(box.bottom())};
}

std::vector<TPoint> MetafileDc::Pxs(const std::vector<QPointF>& logical) const {
    std::vector<TPoint> out;
    out.reserve(logical.size());
    for (const QPointF& p : logical) out.push_back(Px(p));
    return out;
}

// Pushes the state's clip to the canvas before each drawing, because Restore and the clip calls
// change only the state. The canvas clip is cleared only when it has one.
void MetafileDc::ApplyClip() {
    if (s.clipOn)
        canvas.SetClipRect(s.clip);
    else if (canvas.HasClip())
        canvas.ClearClip();
}

// With no clip yet, the mapped rectangle becomes the clip by itself.
void MetafileDc::IntersectClip(QRectF logical) {
    const TRect r = PxRect(logical);
    s.clip = s.clipOn ? IntersectRects(s.clip, r) : r;
    s.clipOn = true;
}

// The rectangles are in device units, so they skip the logical mapping and take only
// deviceToPicture, and all of them are reduced to one bounding box. Copy replaces the clip, and
// And intersects with it, or sets it when clipping is off. Or widens the clip only when one is on,
// since without one everything is already visible. Other modes change nothing, and an empty list
// turns clipping off only in Copy mode.
void MetafileDc::SelectClipRects(const std::vector<QRectF>& device, std::uint32_t mode) {
    constexpr std::uint32_t kAnd = 1, kOr = 2, kCopy = 5;
    if (device.empty()) {
        if (mode == kCopy) s.clipOn = false;
        return;
    }
    QRectF all;
    for (const QRectF& r : device) all |= deviceToPicture.mapRect(r.normalized());
    const TRect r{Coordinate(all.left()), Coordinate(all.top()), Coordinate(all.right()),
                  Coordinate(all.bottom())};
    if (mode == kCopy || (mode == kAnd && !s.clipOn)) {
        s.clip = r;
        s.clipOn = true;
    } else if (mode == kAnd) {
        s.clip = IntersectRects(s.clip, r);
    } else if (mode == kOr && s.clipOn) {
        s.clip = TRect{std::min(s.clip.Left, r.Left), std::min(s.clip.Top, r.Top),
                       std::max(s.clip.Right, r.Right), std::max(s.clip.Bottom, r.Bottom)};
    }
}

// A cosmetic pen is always one pixel wide. A geometric width is scaled by penScale, so a 2-unit
// pen under penScale 2.5 draws 5 pixels wide. The state's binary raster mode goes with every pen.
void MetafileDc::UsePen(bool brushAsBackground) {
    canvas.Pen = s.pen.pen;
    canvas.Pen.Width = s.pen.cosmetic
                           ? 1
                           : Bounded(s.pen.pen.Width * penScale, 1, kFar);
    canvas.Pen.Mode = s.rop2;
    // Gaps of styled lines take the background colour when the background is opaque.
    if (brushAsBackground) canvas.Brush = TBrush{s.bkColor, s.bkOpaque ? bsSolid : bsClear, nullptr};
}

// The pattern stays owned by the brush object's shared pointer; the canvas gets only the raw
// pointer.
void MetafileDc::UseBrush() {
    canvas.Brush = s.brush.brush;
    canvas.Brush.Bitmap = s.brush.pattern.get();
}

// True for a hatch brush without a pattern while the background mode is opaque. Solid and hollow
// brushes have no gaps to fill.
bool MetafileDc::HatchOnOpaque() const {
    const TBrushStyle b = s.brush.brush.Style;
    return s.bkOpaque && !s.brush.pattern && b != bsSolid && b != bsClear;
}

// Draws a filled shape; a hatched brush on an opaque background first fills with the
// background colour.
template <class Draw> void MetafileDc::Shape(Draw draw) {
    // The background pass uses a pen that draws nothing but keeps the raster mode, so only the
    // interior is filled. The second pass draws the hatch and the outline over it. draw then runs
    // twice, so it must depend only on the canvas state.
    ApplyClip();
    if (HatchOnOpaque()) {
        canvas.Pen = TPen{};
        canvas.Pen.Style = psClear;
        canvas.Pen.Mode = s.rop2;
        canvas.Brush = TBrush{s.bkColor, bsSolid, nullptr};
        draw();
    }
    UsePen(false);
    UseBrush();
    draw();
}

// Points are mapped now, so mapping changes later inside the path do not move them.
void MetafileDc::AddFigure(const std::vector<QPointF>& logical, bool closed) {
    Figure f;
    f.closed = closed;
    for (const QPointF& p : logical) f.pts.push_back(map.map(p));
    path.push_back(std::move(f));
}

void MetafileDc::LineToPath(QPointF logical) {
    // A line with no open figure starts one at the current position, which includes the case after
    // CloseFigure.
    if (path.empty() || path.back().closed) path.push_back(Figure{{map.map(s.pos)}, false});
    path.back().pts.push_back(map.map(logical));
}

void MetafileDc::MoveTo(QPointF p) {
    s.pos = p;
    // Inside a path, a move starts a new open figure holding just this point.
    if (inPath) path.push_back(Figure{{map.map(p)}, false});
}

void MetafileDc::LineTo(QPointF p) {
    if (inPath) {
        LineToPath(p);
    } else {
        ApplyClip();
        UsePen(true);
        const TPoint from = Px(s.pos), to = Px(p);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
    // The current position moves to p whether the line is drawn or collected.
    s.pos = p;
}

void MetafileDc::Polyline(const std::vector<QPointF>& pts) {
    // A single point, or none, draws nothing and adds no figure.
    if (pts.size() < 2) return;
    if (inPath) return AddFigure(pts, false);
    ApplyClip();
    UsePen(true);
    canvas.Polyline(Pxs(pts));
}

void MetafileDc::PolylineTo(const std::vector<QPointF>& pts) {
    if (pts.empty()) return;
    if (inPath) {
        for (const QPointF& p : pts) LineToPath(p);
    } else {
        // The points start at the current position so the first segment joins it, and the position
        // then ends on the last point.
        std::vector<QPointF> all{s.pos};
        all.insert(all.end(), pts.begin(), pts.end());
        Polyline(all);
    }
    s.pos = pts.back();
}

// Works on logical points but sizes each segment by its control polygon in picture pixels, about
// three pixels a step, kept between 1 and 64. Example: legs totalling 90 pixels give 30 steps.
// Points after the last whole group of three are ignored.
std::vector<QPointF> MetafileDc::Flatten(const std::vector<QPointF>& bezier) const {
    std::vector<QPointF> out;
    if (bezier.empty()) return out;
    out.push_back(bezier[0]);
    for (std::size_t i = 0; i + 3 < bezier.size(); i += 3) {
        const QPointF p0 = bezier[i], p1 = bezier[i + 1], p2 = bezier[i + 2], p3 = bezier[i + 3];
        double length = 0;
        for (auto [a, b] : {std::pair{p0, p1}, std::pair{p1, p2}, std::pair{p2, p3}}) {
            const QPointF d = map.map(b) - map.map(a);
            length += std::hypot(d.x(), d.y());
        }
        const int n = Bounded(length / 3, 1, 64);
        for (int k = 1; k <= n; ++k) {
            const double t = double(k) / n, u = 1 - t;
            // The cubic Bernstein form is evaluated at t = k/n, so k = n lands exactly on p3.
            out.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
        }
    }
    return out;
}

void MetafileDc::PolyBezier(const std::vector<QPointF>& pts) {
    Polyline(Flatten(pts));
}

void MetafileDc::PolyBezierTo(const std::vector<QPointF>& pts) {
    // The current position is the curve's start. Its flattened copy is dropped because PolylineTo
    // adds the position back.
    std::vector<QPointF> all{s.pos};
    all.insert(all.end(), pts.begin(), pts.end());
    const std::vector<QPointF> flat = Flatten(all);
    PolylineTo(std::vector<QPointF>(flat.begin() + 1, flat.end()));
}

void MetafileDc::Polygon(const std::vector<QPointF>& pts) {
    // Fewer than two points draw nothing. The pixel points are computed once because Shape may
    // draw twice.
    if (pts.size() < 2) return;
    if (inPath) return AddFigure(pts, true);
    const std::vector<TPoint> px = Pxs(pts);
    Shape([&] { canvas.Polygon(px); });
}

// The polygons filled together by the alternate rule, without outline: one outline that
// visits each polygon from a common anchor and comes back, so that the connecting edges,
// passed once each way, cancel.
void MetafileDc::FillPolygons(const std::vector<std::vector<TPoint>>& polys) {
    std::vector<TPoint> joined;
    for (const std::vector<TPoint>& poly : polys) {
        // Polygons with fewer than three points enclose nothing and are skipped.
        if (poly.size() < 3) continue;
        joined.insert(joined.end(), poly.begin(), poly.end());
        joined.push_back(poly.front());
        // Each polygon is closed on its own first point and then joined back to the anchor, the
        // first kept polygon's start. Example: triangles a and b give a0 a1 a2 a0 b0 b1 b2 b0 a0.
        if (joined.front() != poly.front()) joined.push_back(joined.front());
    }
    // Fewer than four points means no polygon was kept.
    if (joined.size() < 4) return;
    Shape([&] {
        // The pen that Shape chose is put back after the fill with no outline.
        const TPen keep = canvas.Pen;
        canvas.Pen.Style = psClear;
        canvas.Polygon(joined);
        canvas.Pen = keep;
    });
}

// Inside a path, each polygon becomes its own closed figure. Otherwise all of them are filled
// together first, so that overlaps alternate. Each is then outlined with a hollow brush, so the
// fill is not repeated.
void MetafileDc::PolyPolygon(const std::vector<std::vector<QPointF>>& polys) {
    if (inPath) {
        for (const auto& p : polys) AddFigure(p, true);
        return;
    }
    if (polys.size() == 1) return Polygon(polys[0]);
    std::vector<std::vector<TPoint>> px;
    for (const auto& p : polys) px.push_back(Pxs(p));
    FillPolygons(px);
    UsePen(false);
    canvas.Brush = TBrush{clWhite, bsClear, nullptr};
    for (const auto& p : px)
        if (p.size() >= 2) canvas.Polygon(p);
}

// Rotated or sheared mappings draw the four corners as a polygon.
void MetafileDc::Rectangle(QRectF box) {
    const std::vector<QPointF> corners{box.topLeft(), box.topRight(), box.bottomRight(),
                                       box.bottomLeft()};
    if (inPath) return AddFigure(corners, true);
    if (!axisAligned) return Polygon(corners);
    const TRect r = PxRect(box);
    Shape([&] { canvas.Rectangle(r); });
}

// corner holds the full width and height of the corner ellipse, so the radii are halves, limited
// to half the box. Example: a 100 × 50 box with corner (20, 10) gives radii 10 and 5. A zero
// radius draws a plain rectangle.
void MetafileDc::RoundRect(QRectF box, QPointF corner) {
    box = box.normalized();
    const double rx = std::min(std::abs(corner.x()) / 2, box.width() / 2),
                 ry = std::min(std::abs(corner.y()) / 2, box.height() / 2);
    if (rx <= 0 || ry <= 0) return Rectangle(box);
    std::vector<QPointF> pts;
    const QPointF centres[] = {{box.right() - rx, box.top() + ry},
                               {box.left() + rx, box.top() + ry},
                               {box.left() + rx, box.bottom() - ry},
                               {box.right() - rx, box.bottom() - ry}};
    // Four quarter arcs of nine points each run counter-clockwise from the top-right corner
    // centre, for 36 points in all. Each quarter ends where the next straight side begins.
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k <= 8; ++k) {
            const double t = (q + k / 8.0) * std::numbers::pi / 2;
            pts.emplace_back(centres[q].x() + rx * std::cos(t), centres[q].y() - ry * std::sin(t));
        }
    Polygon(pts);
}

void MetafileDc::Ellipse(QRectF box) {
    // Paths and rotated mappings get the ellipse as a polygon of logical points, which Polygon
    // then maps.
    if (inPath || !axisAligned) return Polygon(ArcPoints(box, {}, {}, true));
    const TRect r = PxRect(box);
    Shape([&] { canvas.Ellipse(r); });
}

void MetafileDc::Arc(ArcKind kind, QRectF box, QPointF start, QPointF end) {
    // The fallback builds the arc in logical units. Pie adds the centre, so the polygon closes
    // through it. Chord closes straight between the ends, and Arc stays open.
    if (inPath || !axisAligned) {
        std::vector<QPointF> pts = ArcPoints(box, start, end, false);
        if (kind == ArcKind::Pie) pts.push_back(box.normalized().center());
        if (kind == ArcKind::Arc) return Polyline(pts);
        return Polygon(pts);
    }
    const TRect r = PxRect(box);
    // A mirroring mapping turns the counter-clockwise arc the other way round.
    TPoint a = Px(start), b = Px(end);
    if (mirrored) std::swap(a, b);
    if (kind == ArcKind::Arc) {
        ApplyClip();
        UsePen(true);
        canvas.Arc(r.Left, r.Top, r.Right, r.Bottom, a.x(), a.y(), b.x(), b.y());
        return;
    }
    // Only pies and chords fill, and both take the two-pass background fill for hatched brushes.
    Shape([&] {
        if (kind == ArcKind::Pie)
            canvas.Pie(r.Left, r.Top, r.Right, r.Bottom, a.x(), a.y(), b.x(), b.y());
        else
            canvas.Chord(r.Left, r.Top, r.Right, r.Bottom, a.x(), a.y(), b.x(), b.y());
    });
}

void MetafileDc::SetPixel(QPointF p, TColor c) {
    // Takes the clip but neither the pen nor the raster mode.
    ApplyClip();
    const TPoint q = Px(p);
    canvas.SetPixel(q.x(), q.y(), c);
}

void MetafileDc::Text(QPointF at, const QString& text, const std::vector<double>& dx,
                      std::uint32_t options, std::optional<QRectF> rect) {
    constexpr std::uint32_t kOpaque = 2, kClipped = 4;
    // Bit 1 of the alignment makes the current position the anchor and moves it past the text
    // afterwards.
    if (s.textAlign & 1) at = s.pos;
    TFont font = s.font.font;
    const double kMaxFont = 4 * 16384;
    // The height keeps its sign through scaling. Both sizes are limited, so a huge mapping cannot
    // ask for an enormous font.
    font.Height = Bounded(font.Height * fontScaleY, -kMaxFont, kMaxFont);
    font.Width = Bounded(font.Width * fontScaleX, 0, kMaxFont);
    font.Color = s.textColor;
    canvas.Font = font;
    // The clip to rect lasts for this call only: the state's clip is put back afterwards, but the
    // canvas keeps the narrowed clip until the next ApplyClip.
    const bool clipped = rect && (options & kClipped);
    const bool clipWasOn = s.clipOn;
    const TRect clipWas = s.clip;
    if (clipped) IntersectClip(*rect);
    ApplyClip();
    // The opaque option fills the rectangle with the background colour whether or not it clips.
    if (rect && (options & kOpaque)) {
        canvas.Brush = TBrush{s.bkColor, bsSolid, nullptr};
        canvas.FillRect(PxRect(*rect));
    }
    const QFontMetrics fm(MakeQFont(font));
    const QString shown = DisplayText(font, text);
    // Where each character starts: the file's advances when given, else the font's own.
    std::vector<int> own{0}, given{0};
    double sum = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        own.push_back(own.back() + fm.horizontalAdvance(shown[i]));
        // Advances are summed before rounding, once per character, so rounding errors do not add
        // up.
        if (std::size_t(i) < dx.size()) sum += dx[std::size_t(i)] * fontScaleX;
        given.push_back(Coordinate(sum));
    }
    // The file's advances are used only when there is one for every character.
    const bool spaced = dx.size() >= std::size_t(text.size());
    const int width = spaced ? given.back() : fm.horizontalAdvance(shown);
    TPoint p = Px(at);
    const std::uint32_t h = s.textAlign & 6, v = s.textAlign & 0x18;
    // Horizontal bits: 6 centres the text on the point, 2 ends it there, and 0 starts it there.
    // Vertical bits: 0x18 puts the baseline on the point, 8 the bottom, and 0 the top.
    int x = p.x() - (h == 6 ? width / 2 : h == 2 ? width : 0);
    int y = p.y() - (v == 0x18 ? fm.ascent() : v == 8 ? fm.height() : 0);
    canvas.Brush = TBrush{s.bkColor, s.bkOpaque ? bsSolid : bsClear, nullptr};
    // When every given start is within one pixel of the font's own, the string is drawn whole. It
    // is also drawn whole when DisplayText changed the length, since the advances then no longer
    // line up.
    bool natural = true;
    for (std::size_t i = 0; spaced && i < own.size(); ++i)
        natural = natural && std::abs(own[i] - given[i]) <= 1;
    if (natural || text.size() != shown.size()) {
        canvas.TextOut(x, y, text);
    } else {
        // Each character is drawn at its own given start.
        for (qsizetype i = 0; i < text.size(); ++i)
            canvas.TextOut(x + given[std::size_t(i)], y, QString(text[i]));
    }
    if (clipped) {
        s.clip = clipWas;
        s.clipOn = clipWasOn;
    }
    // The position moves by the drawn width turned back into logical units: 120 pixels at
    // fontScaleX 2 is 60 units.
    if ((s.textAlign & 1) && fontScaleX > 0) s.pos = at + QPointF(width / fontScaleX, 0);
}

void MetafileDc::Blit(QRectF dest, const QImage& source, QRectF sourceRect, std::uint32_t rop) {
    // Raster operations that ignore the source are pattern fills.
    if (!UsesSource(rop)) return PatBlt(dest, rop);
    if (source.isNull()) return;
    const QPointF a = map.map(dest.topLeft()), b = map.map(dest.bottomRight());
    QImage src = source;
    QRectF from = sourceRect;
    // A destination running backwards mirrors the picture.
    const bool flipX = b.x() < a.x(), flipY = b.y() < a.y();
    if (flipX || flipY) {
        src = source.mirrored(flipX, flipY);
        if (flipX) from.moveLeft(source.width() - from.right());
        if (flipY) from.moveTop(source.height() - from.bottom());
    }
    const TPoint p = Round(a), q = Round(b);
    const TRect to{std::min(p.x(), q.x()), std::min(p.y(), q.y()), std::max(p.x(), q.x()),
                   std::max(p.y(), q.y())};
    const TRect fromPx{Coordinate(from.left()), Coordinate(from.top()), Coordinate(from.right()),
                       Coordinate(from.bottom())};
    // Rectangles that round to nothing are skipped.
    if (to.IsEmpty() || fromPx.IsEmpty()) return;
    ApplyClip();
    // The whole raster code goes to the canvas as its copy mode.
    canvas.CopyMode = rop;
    canvas.CopyRect(to, TBitmap(src), fromPx);
}

void MetafileDc::PatBlt(QRectF dest, std::uint32_t rop) {
    constexpr std::uint32_t kBlackness = 0x00000042, kWhiteness = 0x00FF0062,
                            kDstInvert = 0x00550009, kPatInvert = 0x005A0049;
    const TRect r = PxRect(dest);
    if (r.IsEmpty()) return;
    ApplyClip();
    // Destination inversion uses a black brush under the not mode, and pattern inversion xors the
    // current brush. In both cases the pen draws nothing.
    if (rop == kDstInvert || rop == kPatInvert) {
        UseBrush();
        if (rop == kDstInvert) canvas.Brush = TBrush{clBlack, bsSolid, nullptr};
        canvas.Pen = TPen{};
        canvas.Pen.Style = psClear;
        canvas.Pen.Mode = rop == kDstInvert ? pmNot : pmXor;
        canvas.Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
        return;
    }
    // Blackness and whiteness fill with fixed colours. Every other code fills with the current
    // brush, without using the code itself.
    if (rop == kBlackness || rop == kWhiteness)
        canvas.Brush = TBrush{rop == kBlackness ? clBlack : clWhite, bsSolid, nullptr};
    else
        UseBrush();
    canvas.FillRect(r);
}

void MetafileDc::BeginPath() {
    // Any earlier figures are discarded, and drawing calls add figures until the path ends.
    inPath = true;
    path.clear();
}

void MetafileDc::AbortPath() {
    inPath = false;
    path.clear();
}

void MetafileDc::CloseFigure() {
    // Marks the last figure closed, so the next line starts a new figure from the current
    // position.
    if (!path.empty()) path.back().closed = true;
}

void MetafileDc::DrawPath(bool fill, bool stroke) {
    // Ends collecting and consumes the path. The figures are already in picture pixels, so they
    // are only rounded. Filling applies the alternate rule over all figures with no outline.
    // Stroking draws each figure and closes the closed ones back to their first point. The path is
    // emptied in every case.
    inPath = false;
    std::vector<std::vector<TPoint>> polys;
    for (const Figure& f : path) {
        std::vector<TPoint> px;
        for (const QPointF& p : f.pts) px.push_back(Round(p));
        polys.push_back(std::move(px));
    }
    if (fill) FillPolygons(polys);
    if (stroke) {
        ApplyClip();
        UsePen(true);
        for (std::size_t i = 0; i < polys.size(); ++i) {
            std::vector<TPoint>& px = polys[i];
            if (path[i].closed && !px.empty()) px.push_back(px.front());
            canvas.Polyline(px);
        }
    }
    path.clear();
}

void MetafileDc::SelectClipPath() {
    inPath = false;
    // The clip becomes the bounding box of every path point, intersected with any clip already on.
    // Each point is a tiny rectangle because a zero-size QRectF is null and would be left out of
    // the union. An empty path leaves the clip as it was.
    QRectF all;
    for (const Figure& f : path)
        for (const QPointF& p : f.pts) all |= QRectF(p, QSizeF(0.001, 0.001));
    path.clear();
    if (all.isNull()) return;
    const TRect r{Coordinate(all.left()), Coordinate(all.top()), Coordinate(all.right()),
                  Coordinate(all.bottom())};
    s.clip = s.clipOn ? IntersectRects(s.clip, r) : r;
    s.clipOn = true;
}
