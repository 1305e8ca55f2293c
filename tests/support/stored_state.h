// What a stop must leave as it was: the document as the project text writes it, its modified
// flag and the undo history's depth.
#pragma once

#include "core/document_options.h"
#include "core/string_data.h"
#include "core/undo_stores.h"
#include "document/project_writer.h"

#include <QStringList>

#include <algorithm>
#include <ostream>
#include <string>

struct StoredState {
    QStringList text;
    bool modified = false;
    int undoDepth = 0;
    int undoEntries = 0;
    bool operator==(const StoredState&) const = default;
};

inline void PrintTo(const StoredState& s, std::ostream* os) {
    *os << s.text.size() << " lines, " << (s.modified ? "modified" : "not modified") << ", undo "
        << s.undoDepth << " of " << s.undoEntries;
}

inline StoredState StoredNow() {
    TstringData t;
    BuildProjectText(t);
    return {t, ProjectModified, BackUpData.BackupPt, BackUpData.lastpt};
}

// The first line that differs, for a failure's message.
inline std::string StoredDifference(const StoredState& a, const StoredState& b) {
    if (a.modified != b.modified) return "the modified flag";
    if (a.undoDepth != b.undoDepth || a.undoEntries != b.undoEntries) return "the undo history";
    for (qsizetype i = 0; i < std::min(a.text.size(), b.text.size()); ++i)
        if (a.text[i] != b.text[i])
            return "line " + std::to_string(i) + ": " + a.text[i].toStdString() + " / " +
                   b.text[i].toStdString();
    return a.text.size() == b.text.size() ? "nothing" : "the number of lines";
}
