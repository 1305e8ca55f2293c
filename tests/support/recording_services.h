// Fills the four neighbour service tables with fakes that record each call by name,
// and puts the harmless defaults back when it goes out of scope.
#pragma once

#include <string>
#include <vector>

class RecordingServices {
public:
    RecordingServices();
    ~RecordingServices();
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    std::vector<std::string> calls;
};
