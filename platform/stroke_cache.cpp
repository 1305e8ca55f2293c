#include "platform/stroke_cache.h"

#include <cstring>
#include <iterator>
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

// Most recently used first.
thread_local std::list<Entry> Entries;

std::size_t KeptRuns() {
    std::size_t n = 0;
    for (const Entry& e : Entries) n += e.runs.capacity();
    return n;
}

} // namespace

const std::vector<StrokeRun>& CachedStrokeRuns(std::span<const QPointF> points, bool closed,
                                               const WidePenShape& pen, const TRect& clip) {
    const std::uint64_t hash = HashOf(points);
    for (auto it = Entries.begin(); it != Entries.end(); ++it) {
        if (!it->Matches(hash, points, closed, pen, clip)) continue;
        Entries.splice(Entries.begin(), Entries, it);
        return Entries.front().runs;
    }
    // A full cache gives its least recently used entry to the new stroke, storage and all, so
    // that strokes that change on every redraw allocate nothing.
    if (Entries.size() >= kMaxEntries || KeptRuns() > kMaxRuns)
        Entries.splice(Entries.begin(), Entries, std::prev(Entries.end()));
    else
        Entries.emplace_front();
    Entry& e = Entries.front();
    e.hash = hash;
    e.points.assign(points.begin(), points.end());
    e.closed = closed;
    e.pen = pen;
    e.clip = clip;
    e.runs.clear();
    RunRecorder recorder(e.runs);
    StrokePolyline(recorder, points, closed, pen, clip);
    // A large stroke may take the room of several others.
    while (Entries.size() > 1 && KeptRuns() > kMaxRuns) Entries.pop_back();
    return Entries.front().runs;
}
