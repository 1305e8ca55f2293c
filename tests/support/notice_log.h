// Records the document's notices while it lives, in the order they were sent.
#pragma once

#include "core/document_notice.h"

#include <algorithm>
#include <vector>

class NoticeLog {
public:
    NoticeLog() = default;
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;

    int Count(TDocumentChange change) const {
        return int(
            std::count_if(notices.begin(), notices.end(),
                          [change](const TDocumentNotice& n) { return n.change == change; }));
    }
    // Notices that the objects of `kind` changed.
    int Objects(TRowKind kind) const {
        return int(std::count_if(notices.begin(), notices.end(), [kind](const TDocumentNotice& n) {
            return n.change == TDocumentChange::Objects && n.kind == kind;
        }));
    }

    std::vector<TDocumentNotice> notices;

private:
    TDocumentObserver observer{[this](const TDocumentNotice& n) { notices.push_back(n); }};
};
