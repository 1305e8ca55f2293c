// Fills the four neighbour service tables with fakes that record each call by name, and
// observes the document's notices as the data panel takes them; puts the harmless defaults back
// when it goes out of scope.
#pragma once

#include "core/document_notice.h"

#include <memory>
#include <string>
#include <vector>

class RecordingServices {
public:
    RecordingServices();
    ~RecordingServices();
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    std::vector<std::string> calls;

private:
    std::unique_ptr<TDocumentObserver> notices;
};
