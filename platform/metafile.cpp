/*
 * Records canvas calls into a TMetafile and plays them back onto another canvas. Each Do override
 * of TMetafileCanvas builds one Record and passes it to Append. Append takes a snapshot of the
 * canvas's pen, brush, font, copy mode and clip, and stores a new State only when it differs from
 * the last one, so a run of calls with the same state shares one index. Replay walks the records
 * in order and applies a state again only when the index changes. It multiplies every coordinate
 * by the magnification, shifts it by the origin, and at the end restores the target's own state.
 */
#include "platform/metafile.h"

#include "platform/bitmap.h"

#include <map>
#include <memory>

// Patterns are compared by QImage cache key, not by pixels: two images made separately with equal
// pixels do not match, which only stores one more State.
bool TMetafile::State::SameAs(const State& o) const {
    return pen == o.pen && brush == o.brush && pattern.cacheKey() == o.pattern.cacheKey() &&
           font == o.font && copyMode == o.copyMode && clipOn == o.clipOn && clip == o.clip;
}

// Records hold indices into states, so both are emptied together; Width and Height keep their
// values.
void TMetafile::Clear() {
    states.clear();
    records.clear();
}

// Only the last stored state is compared, so the sequence A, B, A stores three states. Example:
// three calls with one pen give states.size() 1 and index 0 each, and a brush change before a
// fourth call gives index 1.
void TMetafile::Append(const TCanvas& canvas, Record&& record, const QImage& pattern) {
    State s;
    s.pen = canvas.Pen;
    s.brush = canvas.Brush;
    // The brush's bitmap pointer is not kept; the picture in pattern stands for it, and Replay
    // makes a bitmap from it.
    s.brush.Bitmap = nullptr;
    s.pattern = pattern;
    s.font = canvas.Font;
    s.copyMode = canvas.CopyMode;
    s.clipOn = canvas.HasClip();
    s.clip = canvas.ClipRect();
    if (states.empty() || !states.back().SameAs(s)) states.push_back(std::move(s));
    record.state = std::uint32_t(states.size() - 1);
    records.push_back(std::move(record));
}

void TMetafileCanvas::Add(TMetafile::Op op, std::vector<TPoint> points, TRect rect) {
    TMetafile::Record r;
    r.op = op;
    r.points = std::move(points);
    r.rect = rect;
    // With no bitmap the pattern is an empty image, which Replay takes as a brush without a
    // bitmap.
    const QImage pattern = Brush.Bitmap ? Brush.Bitmap->Image() : QImage();
    metafile.Append(*this, std::move(r), pattern);
}

void TMetafileCanvas::DoLine(TPoint from, TPoint to) {
    Add(TMetafile::Op::Line, {from, to});
}

void TMetafileCanvas::DoPolyline(std::span<const TPoint> points) {
    Add(TMetafile::Op::Polyline, {points.begin(), points.end()});
}

void TMetafileCanvas::DoPolygon(std::span<const TPoint> points) {
    Add(TMetafile::Op::Polygon, {points.begin(), points.end()});
}

void TMetafileCanvas::DoRectangle(const TRect& r) {
    Add(TMetafile::Op::Rectangle, {}, r);
}
void TMetafileCanvas::DoFillRect(const TRect& r) {
    Add(TMetafile::Op::FillRect, {}, r);
}
void TMetafileCanvas::DoFrameRect(const TRect& r) {
    Add(TMetafile::Op::FrameRect, {}, r);
}
void TMetafileCanvas::DoEllipse(const TRect& r) {
    Add(TMetafile::Op::Ellipse, {}, r);
}

void TMetafileCanvas::DoArc(ArcKind kind, const TRect& box, TPoint start, TPoint end) {
    const TMetafile::Op op = kind == ArcKind::Arc   ? TMetafile::Op::Arc
                             : kind == ArcKind::Pie ? TMetafile::Op::Pie
                                                    : TMetafile::Op::Chord;
    // The arc's start and end go in points and its box in rect; Replay reads pts[0], pts[1] and
    // box.
    Add(op, {start, end}, box);
}

void TMetafileCanvas::DoTextOut(int x, int y, const QString& text) {
    TMetafile::Record r;
    r.op = TMetafile::Op::Text;
    r.points = {TPoint{x, y}};
    r.text = text;
    // The rectangle is the text's drawn extent, used only for the clip test below.
    r.rect = TRect{x, y, x + TextWidth(text), y + TextHeight(text)};
    // Text wholly outside the clip draws nothing; kept, it would widen the picture for readers
    // that size it by what it draws and ignore the clip.
    if (HasClip() && IntersectRects(r.rect, ClipRect()).IsEmpty()) return;
    metafile.Append(*this, std::move(r), Brush.Bitmap ? Brush.Bitmap->Image() : QImage());
}

void TMetafileCanvas::DoCopy(const TRect& dest, const QImage& source, const TRect& sourceRect) {
    TMetafile::Record r;
    r.op = TMetafile::Op::Copy;
    r.rect = dest;
    r.source = sourceRect;
    // copy() makes a deep copy, so later changes to the caller's image leave the recording as it
    // was.
    r.image = source.copy();
    metafile.Append(*this, std::move(r), Brush.Bitmap ? Brush.Bitmap->Image() : QImage());
}

void TMetafileCanvas::DoDrawTransparent(int x, int y, const QImage& source, TColor transparent) {
    TMetafile::Record r;
    r.op = TMetafile::Op::Transparent;
    r.points = {TPoint{x, y}};
    r.rect = TRect{x, y, x + source.width(), y + source.height()};
    r.image = source.copy();
    r.color = transparent;
    metafile.Append(*this, std::move(r), Brush.Bitmap ? Brush.Bitmap->Image() : QImage());
}

void TMetafileCanvas::DoSetPixel(int x, int y, TColor color) {
    TMetafile::Record r;
    r.op = TMetafile::Op::Pixel;
    r.points = {TPoint{x, y}};
    r.color = color;
    metafile.Append(*this, std::move(r), Brush.Bitmap ? Brush.Bitmap->Image() : QImage());
}

void TMetafileCanvas::DoFloodFill(int x, int y) {
    Add(TMetafile::Op::FloodFill, {TPoint{x, y}});
}

namespace {

// The point is magnified first, then the origin is taken away, so the origin is in magnified
// pixels. Example: (10, 5) with m 3 and origin (20, 0) gives (10, 15).
TPoint Scaled(TPoint p, int m, TPoint o) {
    return TPoint{p.x() * m - o.x(), p.y() * m - o.y()};
}
TRect Scaled(const TRect& r, int m, TPoint o) {
    return TRect{r.Left * m - o.x(), r.Top * m - o.y(), r.Right * m - o.x(), r.Bottom * m - o.y()};
}

} // namespace

void TMetafile::Replay(TCanvas& target, int magnification, TPoint origin) const {
    // A magnification of 0 or below is treated as 1.
    const int m = std::max(1, magnification);
    const TPen pen = target.Pen;
    const TBrush brush = target.Brush;
    const TFont font = target.Font;
    const TCopyMode copyMode = target.CopyMode;
    const TPoint penPos = target.PenPos;
    const bool clipOn = target.HasClip();
    const TRect clip = target.ClipRect();

    std::map<std::uint32_t, std::unique_ptr<TBitmap>> patterns;
    // This starts at the largest index, so the first record applies its state.
    std::uint32_t applied = std::uint32_t(-1);
    for (const Record& r : records) {
        if (r.state != applied) {
            const State& s = states[r.state];
            target.Pen = s.pen;
            // A width of 0 counts as 1 before scaling: width 0 with m 3 draws 3 pixels wide.
            if (m > 1) target.Pen.Width = std::max(1, s.pen.Width) * m;
            target.Brush = s.brush;
            if (!s.pattern.isNull()) {
                // One bitmap is made per state index and kept in the map until Replay returns,
                // since target.Brush.Bitmap points into it; the brush is restored before the map
                // is destroyed.
                auto& bmp = patterns[r.state];
                if (!bmp) {
                    const QImage p = m > 1 ? s.pattern.scaled(s.pattern.size() * m) : s.pattern;
                    bmp = std::make_unique<TBitmap>(p);
                }
                target.Brush.Bitmap = bmp.get();
            }
            target.Font = s.font;
            target.Font.Height = s.font.Height * m;
            target.Font.Width = s.font.Width * m;
            target.CopyMode = s.copyMode;
            if (s.clipOn)
                target.SetClipRect(Scaled(s.clip, m, origin));
            else if (target.HasClip())
                target.ClearClip();
            applied = r.state;
        }
        std::vector<TPoint> pts;
        pts.reserve(r.points.size());
        for (TPoint p : r.points) pts.push_back(Scaled(p, m, origin));
        // The rect is scaled even for ops that do not use it.
        const TRect box = Scaled(r.rect, m, origin);
        switch (r.op) {
        case Op::Line:
            target.MoveTo(pts[0].x(), pts[0].y());
            target.LineTo(pts[1].x(), pts[1].y());
            break;
        case Op::Polyline: target.Polyline(pts); break;
        case Op::Polygon: target.Polygon(pts); break;
        case Op::Rectangle: target.Rectangle(box); break;
        case Op::FillRect: target.FillRect(box); break;
        case Op::FrameRect: target.FrameRect(box); break;
        case Op::Ellipse: target.Ellipse(box); break;
        case Op::Arc:
            target.Arc(box.Left, box.Top, box.Right, box.Bottom, pts[0].x(), pts[0].y(), pts[1].x(),
                       pts[1].y());
            break;
        case Op::Pie:
            target.Pie(box.Left, box.Top, box.Right, box.Bottom, pts[0].x(), pts[0].y(), pts[1].x(),
                       pts[1].y());
            break;
        case Op::Chord:
            target.Chord(box.Left, box.Top, box.Right, box.Bottom, pts[0].x(), pts[0].y(),
                         pts[1].x(), pts[1].y());
            break;
        case Op::Text: target.TextOut(pts[0].x(), pts[0].y(), r.text); break;
        case Op::Copy: {
            // Only the destination box is scaled; r.source stays in the image's own pixels.
            const TBitmap source(r.image);
            target.CopyRect(box, source, r.source);
            break;
        }
        case Op::Transparent: {
            // The image is drawn at its own size at a point, so it is enlarged here to match the
            // magnification.
            const TBitmap source(m > 1 ? r.image.scaled(r.image.size() * m) : r.image);
            target.DrawTransparent(pts[0].x(), pts[0].y(), source, r.color);
            break;
        }
        case Op::Pixel:
            // A magnified pixel becomes an m by m solid square in its colour, with the brush saved
            // and put back. Example: m 2 at (3, 4) fills 6, 8 to 8, 10.
            if (m == 1) {
                target.SetPixel(pts[0].x(), pts[0].y(), r.color);
            } else {
                const TBrush keep = target.Brush;
                target.Brush = TBrush{r.color, bsSolid, nullptr};
                target.FillRect(TRect{pts[0].x(), pts[0].y(), pts[0].x() + m, pts[0].y() + m});
                target.Brush = keep;
            }
            break;
        case Op::FloodFill: target.FloodFill(pts[0].x(), pts[0].y()); break;
        }
    }

    // The target gets back the pen, brush, font, copy mode, pen position and clip it had before
    // Replay.
    target.Pen = pen;
    target.Brush = brush;
    target.Font = font;
    target.CopyMode = copyMode;
    target.PenPos = penPos;
    if (clipOn)
        target.SetClipRect(clip);
    else
        target.ClearClip();
}
