/*
 * Save keeps the newest grid whole and, for each later change, pushes the old texts of the cells
 * that differed. Undo writes the last such step back over the newest and hands it out.
 */
#include "script/table_snapshots.h"

void TTableSnapshots::Save(const std::vector<QString>& Texts) {
    if (!taken || Texts.size() != newest.size()) {
        // The first snapshot, or a grid of another size: nothing below it can be restored.
        Clear();
        newest = Texts;
        taken = true;
        return;
    }
    TStep step;
    for (std::size_t i = 0; i < Texts.size(); ++i)
        if (Texts[i] != newest[i]) step.emplace_back(static_cast<std::uint32_t>(i), newest[i]);
    if (step.empty()) return;
    newest = Texts;
    // Count includes the whole newest, so the trim below keeps at most capacity - 1 steps.
    steps.push_back(std::move(step));
    while (Count() > capacity && !steps.empty()) steps.pop_front();
}

bool TTableSnapshots::Undo(std::vector<QString>& Texts) {
    if (steps.empty()) return false;
    for (auto& [index, text] : steps.back()) newest[index] = std::move(text);
    steps.pop_back();
    Texts = newest;
    return true;
}

void TTableSnapshots::Clear() {
    taken = false;
    newest.clear();
    steps.clear();
}
