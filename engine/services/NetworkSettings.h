#pragma once
#include <string>
#include <vector>

namespace talvenor::engine {

// The parts of the network configuration the game itself reads (the endpoints and their keys
// stay inside the cloud back end). Filled from the user's network configuration file.
struct NetworkSettings {
    // "host[:port]" entries, tried in order; the port defaults to 123.
    std::vector<std::string> timeServers;
    int timeReceiveTimeoutMs = 1500;
    int timeAttemptsPerServer = 2;
    // Where the game keeps its working copy of the transfer file (the data folder).
    std::string transferFolder;
};

}  // namespace talvenor::engine
