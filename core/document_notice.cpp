#include "core/document_notice.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

struct ObserverList {
    std::vector<TDocumentObserver*> observers;
    // Notices being sent, nested when a handler's work sends one.
    int sending = 0;
    // An observer left while sending: its place holds null until the outermost send ends.
    bool holes = false;
};

ObserverList& List() {
    static ObserverList list;
    return list;
}

// Closes the holes once the outermost notice is sent, however its handlers end.
class Sending {
public:
    Sending() { ++List().sending; }
    ~Sending() {
        ObserverList& l = List();
        if (--l.sending > 0 || !l.holes) return;
        std::erase(l.observers, nullptr);
        l.holes = false;
    }
    Sending(const Sending&) = delete;
    Sending& operator=(const Sending&) = delete;
};

} // namespace

TDocumentObserver::TDocumentObserver(TDocumentHandler handler) : Handler(std::move(handler)) {
    List().observers.push_back(this);
}

TDocumentObserver::~TDocumentObserver() {
    ObserverList& l = List();
    const auto at = std::find(l.observers.begin(), l.observers.end(), this);
    if (at == l.observers.end()) return;
    if (l.sending > 0) {
        *at = nullptr;
        l.holes = true;
    } else {
        l.observers.erase(at);
    }
}

void NotifyDocument(const TDocumentNotice& notice) {
    const Sending sending;
    ObserverList& l = List();
    // Observers registered by a handler come after the end and wait for the next notice.
    const std::size_t count = l.observers.size();
    for (std::size_t i = 0; i < count; ++i)
        if (TDocumentObserver* o = l.observers[i]) o->Handler(notice);
}
