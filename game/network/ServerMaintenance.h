#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ICloudFileClient.h"
#include "engine/services/IDeviceInfo.h"

namespace talvenor::game {

// The rules of the server tools, apart from the tools themselves.
class ServerMaintenance {
  public:
    static constexpr const char* kPlayerFileMark = "TQ_PlayerGameDataES3";

    // Seconds since 1970 of a UTC calendar time.
    static int64_t UtcSeconds(const engine::LocalDateTime& utc);

    struct PruneStep {
        std::string name;
        int64_t days = 0;  // whole days between the file's time and the reference time
        bool remove = false;
        std::string logLine;
    };
    // Which uploaded games to delete: those at least `min_age_days` whole days older than the
    // reference time (the network clock, UTC), both times in UTC. Other files are never
    // touched; a file dated after the reference time is kept.
    static std::vector<PruneStep> PlanPrune(const std::vector<engine::CloudFileEntry>& files,
                                            double reference_utc_seconds, int min_age_days);

    // "<Time: y.m.d@h:m:s>", numbers without leading zeros.
    static std::string TimeStampFileName(const engine::LocalDateTime& t);
    // "name@y/m/d h:m:s", the server's time in UTC.
    static std::string FileListLine(const engine::CloudFileEntry& e);
};

}  // namespace talvenor::game
