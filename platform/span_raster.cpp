#include "platform/span_raster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSample = 1.0 / 32;

// A convex quadrilateral, as the x range it covers on a sample line.
struct QuadRows {
    struct Edge {
        double top, bottom, x, slope; // x at top; covers top <= y < bottom
    };
    Edge edges[4];
    int count = 0;
    double top = HUGE_VAL, bottom = -HUGE_VAL;

    explicit QuadRows(const QPointF (&c)[4]) {
        for (int k = 0; k < 4; ++k) {
            QPointF a = c[k], b = c[(k + 1) & 3];
            if (a.y() == b.y()) continue;
            if (a.y() > b.y()) std::swap(a, b);
            edges[count++] = {a.y(), b.y(), a.x(), (b.x() - a.x()) / (b.y() - a.y())};
            top = std::min(top, a.y());
            bottom = std::max(bottom, b.y());
        }
    }
    // Widens [left, right] by the quad's range on the sample line ys.
    void At(double ys, double& left, double& right) const {
        for (int k = 0; k < count; ++k) {
            const Edge& e = edges[k];
            if (e.top <= ys && ys < e.bottom) {
                const double x = e.x + (ys - e.top) * e.slope;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
};

// The x range of a disc on a sample line, or false.
inline bool DiscAt(QPointF c, double r, double ys, double& left, double& right) {
    const double dy = ys - c.y();
    if (dy < -r || dy >= r) return false;
    const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
    left = c.x() - half;
    right = c.x() + half;
    return true;
}

// Narrows [left, right] to the x with a * x + b >= 0.
inline void Bound(double a, double b, double& left, double& right) {
    if (a > 0)
        left = std::max(left, -b / a);
    else if (a < 0)
        right = std::min(right, -b / a);
    else if (b < 0)
        right = left;
}

// Sends clipped spans to the sink.
struct Spanner {
    SpanSink& sink;
    TRect clip;

    // The rows whose sample line lies in [top, bottom), clipped; false when there is none.
    bool Rows(double top, double bottom, int& first, int& end) const {
        const double f = std::max(std::ceil(top - kSample), double(clip.Top));
        const double e = std::min(std::ceil(bottom - kSample), double(clip.Bottom));
        if (!(f < e)) return false;
        first = int(f);
        end = int(e);
        return true;
    }
    // The pixels of row y whose sample point lies in [left, right).
    void Span(int y, double left, double right) {
        const double a = std::max(std::ceil(left - kSample), double(clip.Left));
        const double b = std::min(std::ceil(right - kSample), double(clip.Right));
        if (a < b) sink.Span(y, int(a), int(b));
    }

    void Quad(const QuadRows& q) {
        int first = 0, end = 0;
        if (!Rows(q.top, q.bottom, first, end)) return;
        for (int y = first; y < end; ++y) {
            double left = HUGE_VAL, right = -HUGE_VAL;
            q.At(y + kSample, left, right);
            if (left < right) Span(y, left, right);
        }
    }

    void Disc(QPointF c, double r) {
        int first = 0, end = 0;
        if (!Rows(c.y() - r, c.y() + r, first, end)) return;
        for (int y = first; y < end; ++y) {
            double left = 0, right = 0;
            if (DiscAt(c, r, y + kSample, left, right)) Span(y, left, right);
        }
    }

    // The round join at a vertex: the part of the disc beyond the end of the incoming segment
    // (direction u1) and before the start of the outgoing one (u2), the wedge on the outer side.
    void Join(QPointF c, double r, QPointF u1, QPointF u2) {
        int first = 0, end = 0;
        if (!Rows(c.y() - r, c.y() + r, first, end)) return;
        for (int y = first; y < end; ++y) {
            const double ys = y + kSample, dy = ys - c.y();
            double left = 0, right = 0;
            if (!DiscAt(c, r, ys, left, right)) continue;
            left -= c.x(), right -= c.x();
            // (x, dy) . u1 >= 0 and (x, dy) . u2 <= 0, as bounds on x.
            Bound(u1.x(), u1.y() * dy, left, right);
            Bound(-u2.x(), -u2.y() * dy, left, right);
            if (left < right) Span(y, c.x() + left, c.x() + right);
        }
    }
};

// Coordinates stay far below the range where squaring them could overflow.
double Length(QPointF d) {
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

// The segment a->b, of direction u, widened by r to each side and lengthened as given.
QuadRows SegmentQuad(QPointF a, QPointF b, QPointF u, double r, double extendStart,
                     double extendEnd) {
    const QPointF n(-u.y() * r, u.x() * r);
    const QPointF s = a - u * extendStart, e = b + u * extendEnd;
    const QPointF corners[4] = {s + n, e + n, e - n, s - n};
    return QuadRows(corners);
}

// One connected stretch of the stroke, without repeated points: a dash or the whole line.
void StrokePiece(Spanner& out, const std::vector<QPointF>& pts, bool closed,
                 const WidePenShape& pen) {
    const double r = pen.width / 2;
    const std::size_t n = pts.size();
    if (n == 1) return; // a piece of no length draws nothing
    const double square = pen.cap == WidePenShape::Square ? r : 0;
    const std::size_t segments = closed ? n : n - 1;
    std::vector<QPointF> units(segments);
    for (std::size_t i = 0; i < segments; ++i) {
        const QPointF d = pts[(i + 1) % n] - pts[i];
        units[i] = d / Length(d);
        const bool first = !closed && i == 0, last = !closed && i + 1 == segments;
        out.Quad(SegmentQuad(pts[i], pts[(i + 1) % n], units[i], r, first ? square : 0,
                             last ? square : 0));
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i + 1 == n)) {
            if (pen.cap == WidePenShape::Round) out.Disc(pts[i], r);
            continue;
        }
        out.Join(pts[i], r, units[(i + segments - 1) % segments], units[i]);
    }
}

} // namespace

void StrokePolyline(SpanSink& sink, std::span<const QPointF> points, bool closed,
                    const WidePenShape& pen, const TRect& clip) {
    if (points.empty() || clip.IsEmpty() || !(pen.width > 0)) return;
    std::vector<QPointF> pts;
    pts.reserve(points.size() + 1);
    for (const QPointF& p : points)
        if (pts.empty() || p != pts.back()) pts.push_back(p);
    if (closed && pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
    if (pts.size() < 2) closed = false;
    Spanner out{sink, clip};
    if (pen.dashes.empty()) {
        StrokePiece(out, pts, closed, pen);
        return;
    }
    // Dashes run on along the whole outline; each dash is stroked with its own caps.
    if (closed) pts.push_back(pts.front());
    std::size_t entry = 0;
    double left = pen.dashes[0] * pen.width;
    bool on = true;
    std::vector<QPointF> piece{pts[0]};
    for (std::size_t i = 1; i < pts.size(); ++i) {
        QPointF a = pts[i - 1];
        const QPointF b = pts[i];
        double len = Length(b - a);
        while (len >= left) {
            a += (b - a) * (left / len);
            len -= left;
            if (on) {
                if (a != piece.back()) piece.push_back(a);
                StrokePiece(out, piece, false, pen);
            }
            piece.assign(1, a);
            on = !on;
            entry = (entry + 1) % pen.dashes.size();
            left = pen.dashes[entry] * pen.width;
            if (!(left > 0)) return;
        }
        left -= len;
        if (on && b != piece.back()) piece.push_back(b);
    }
    if (on && piece.size() > 1) StrokePiece(out, piece, false, pen);
}

void StrokeSegment(SpanSink& sink, QPointF a, QPointF b, const WidePenShape& pen,
                   const TRect& clip) {
    if (a == b || !(pen.width > 0)) return; // a piece of no length draws nothing
    const double r = pen.width / 2;
    const double square = pen.cap == WidePenShape::Square ? r : 0;
    const QuadRows quad = SegmentQuad(a, b, (b - a) / Length(b - a), r, square, square);
    const bool round = pen.cap == WidePenShape::Round;
    double top = quad.top, bottom = quad.bottom;
    if (round)
        top = std::min({top, a.y() - r, b.y() - r}),
        bottom = std::max({bottom, a.y() + r, b.y() + r});
    Spanner out{sink, clip};
    int first = 0, end = 0;
    if (clip.IsEmpty() || !out.Rows(top, bottom, first, end)) return;
    // The segment with its caps is convex: one span per row, the hull of its parts' spans.
    for (int y = first; y < end; ++y) {
        const double ys = y + kSample;
        double left = HUGE_VAL, right = -HUGE_VAL, l = 0, r2 = 0;
        quad.At(ys, left, right);
        if (round) {
            if (DiscAt(a, r, ys, l, r2)) left = std::min(left, l), right = std::max(right, r2);
            if (DiscAt(b, r, ys, l, r2)) left = std::min(left, l), right = std::max(right, r2);
        }
        if (left < right) out.Span(y, left, right);
    }
}

void FillPolygons(SpanSink& sink, const QList<QPolygonF>& polygons, const TRect& clip) {
    struct Edge {
        double top, bottom, x, slope; // x at top; top < bottom
    };
    std::vector<Edge> edges;
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const QPolygonF& poly : polygons) {
        const qsizetype n = poly.size();
        for (qsizetype i = 0; i < n; ++i) {
            QPointF a = poly[i], b = poly[(i + 1) % n];
            if (a.y() == b.y()) continue;
            if (a.y() > b.y()) std::swap(a, b);
            edges.push_back({a.y(), b.y(), a.x(), (b.x() - a.x()) / (b.y() - a.y())});
            top = std::min(top, a.y());
            bottom = std::max(bottom, b.y());
        }
    }
    Spanner out{sink, clip};
    int first = 0, end = 0;
    if (edges.empty() || clip.IsEmpty() || !out.Rows(top, bottom, first, end)) return;
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.top < b.top; });
    std::vector<const Edge*> active;
    std::vector<double> xs;
    std::size_t next = 0;
    for (int y = first; y < end; ++y) {
        const double ys = y + kSample;
        std::erase_if(active, [ys](const Edge* e) { return e->bottom <= ys; });
        for (; next < edges.size() && edges[next].top <= ys; ++next)
            if (edges[next].bottom > ys) active.push_back(&edges[next]);
        xs.clear();
        for (const Edge* e : active) xs.push_back(e->x + (ys - e->top) * e->slope);
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) out.Span(y, xs[k], xs[k + 1]);
    }
}
