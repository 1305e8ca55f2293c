// The table page's undo snapshots of the grid texts. Only the newest is kept whole; each one
// below it is kept as the cells that differ from the one above, so that a full table costs its
// size once and every further snapshot only what changed. At most Capacity snapshots stay; the
// oldest goes first.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class TTableSnapshots {
public:
    explicit TTableSnapshots(std::size_t Capacity) : capacity(Capacity) {}

    // Pushes Texts unless they equal the newest snapshot.
    void Save(const std::vector<QString>& Texts);
    // Drops the newest snapshot and gives the one below it; false with fewer than two.
    bool Undo(std::vector<QString>& Texts);
    std::size_t Count() const { return taken ? steps.size() + 1 : 0; }
    void Clear();

private:
    // The cells of a snapshot that differ from the one above it, with their texts.
    using TStep = std::vector<std::pair<std::uint32_t, QString>>;

    std::size_t capacity;
    bool taken = false;
    std::vector<QString> newest;
    std::deque<TStep> steps; // the last one leads from the newest to the one below
};
