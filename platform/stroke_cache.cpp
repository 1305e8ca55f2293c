#include "platform/stroke_cache.h"

#include <algorithm>
#include <cstring>
#include <list>

namespace {

// Sizes that bound the cache: a view of curves is a few dozen strokes, and runs are 12 bytes
// (12 MB at most).
constexpr std::size_t kMaxEntries = 96;
constexpr std::size_t kMaxRuns = std::size_t(1) << 20;

struct Entry {
    std::uint64_t hash = 0;
    std::vector<QPointF> points;
    bool closed = false;
    WidePenShape pen;
    TRect clip;
    std::vector<StrokeRun> runs;

    bool Matches(std::uint64_t h, std::span<const QPointF> p, bool c, const WidePenShape& s,
                 const TRect& r) const {
        return hash == h && closed == c && clip == r && pen.width == s.width && pen.cap == s.cap &&
               pen.dashes == s.dashes && points.size() == p.size() &&
               std::memcmp(points.data(), p.data(), p.size_bytes()) == 0;
    }
};

class RunRecorder final : public SpanSink {
public:
    explicit RunRecorder(std::vector<StrokeRun>& r) : runs(r) {}
    void Span(int y, int x0, int x1) override { runs.push_back({y, x0, x1}); }

private:
    std::vector<StrokeRun>& runs;
};

std::uint64_t HashOf(std::span<const QPointF> points) {
    // FNV-style mixing over the coordinates' bytes; equality is checked in full on a hit.
    std::uint64_t h = 0xcbf29ce484222325u ^ points.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(points.data());
    for (std::size_t i = 0; i + 8 <= points.size_bytes(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i, sizeof w);
        h = (h ^ w) * 0x100000001b3u;
        h ^= h >> 29;
    }
    return h;
}

// Sorts the runs and joins those that overlap or touch on a row.
void Merge(std::vector<StrokeRun>& runs) {
    std::sort(runs.begin(), runs.end(), [](const StrokeRun& a, const StrokeRun& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    std::size_t out = 0;
    for (const StrokeRun& r : runs) {
        if (out > 0 && runs[out - 1].y == r.y && r.x0 <= runs[out - 1].x1)
            runs[out - 1].x1 = std::max(runs[out - 1].x1, r.x1);
        else
            runs[out++] = r;
    }
    runs.resize(out);
}

// Most recently used first.
thread_local std::list<Entry> Entries;

} // namespace

const std::vector<StrokeRun>& CachedStrokeRuns(std::span<const QPointF> points, bool closed,
                                               const WidePenShape& pen, const TRect& clip) {
    const std::uint64_t hash = HashOf(points);
    for (auto it = Entries.begin(); it != Entries.end(); ++it) {
        if (!it->Matches(hash, points, closed, pen, clip)) continue;
        Entries.splice(Entries.begin(), Entries, it);
        return Entries.front().runs;
    }
    Entry e{hash, {points.begin(), points.end()}, closed, pen, clip, {}};
    RunRecorder recorder(e.runs);
    StrokePolyline(recorder, points, closed, pen, clip);
    Merge(e.runs);
    e.runs.shrink_to_fit();
    Entries.push_front(std::move(e));
    std::size_t kept = 0, count = 0;
    for (auto it = Entries.begin(); it != Entries.end(); ++it) {
        kept += it->runs.size();
        if (++count > kMaxEntries || (count > 1 && kept > kMaxRuns)) {
            Entries.erase(it, Entries.end());
            break;
        }
    }
    return Entries.front().runs;
}
