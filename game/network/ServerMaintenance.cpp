/*
 * Works out, without contacting any server, which uploaded player files are old enough to delete,
 * and formats the time stamp and file list texts of the server tools.
 */
#include "game/network/ServerMaintenance.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace talvenor::game {

int64_t ServerMaintenance::UtcSeconds(const engine::LocalDateTime& utc) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0; timegm then reads the fields as UTC, where
    // mktime would apply the local time zone.
    tm.tm_year = utc.year - 1900;
    tm.tm_mon = utc.month - 1;
    tm.tm_mday = utc.day;
    tm.tm_hour = utc.hour;
    tm.tm_min = utc.minute;
    tm.tm_sec = utc.second;
    return static_cast<int64_t>(timegm(&tm));
}

std::vector<ServerMaintenance::PruneStep> ServerMaintenance::PlanPrune(
    const std::vector<engine::CloudFileEntry>& files, double reference, int min_age_days) {
    std::vector<PruneStep> plan;
    for (const engine::CloudFileEntry& f : files) {
        if (f.name.find(kPlayerFileMark) == std::string::npos) continue;
        PruneStep s;
        s.name = f.name;
        // Rounding down rather than towards zero keeps files from the future: one dated an hour
        // after the reference gives -1 day, not 0, so even a minimum age of 0 leaves it alone.
        s.days = static_cast<int64_t>(
            std::floor((reference - static_cast<double>(UtcSeconds(f.modifiedUtc))) / 86400.0));
        s.remove = s.days >= min_age_days;
        s.logLine =
            s.remove ? fmt::format("Deleting file '{}' is since {} days passed.", f.name, s.days)
                     : fmt::format("Not deleting file '{}'. Only {} days passed.", f.name, s.days);
        plan.push_back(std::move(s));
    }
    return plan;
}

std::string ServerMaintenance::TimeStampFileName(const engine::LocalDateTime& t) {
    return fmt::format("<Time: {}.{}.{}@{}:{}:{}>", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

std::string ServerMaintenance::FileListLine(const engine::CloudFileEntry& e) {
    const auto& t = e.modifiedUtc;
    // Only minutes and seconds are padded, as in 7:04:09.
    return fmt::format("{}@{}/{}/{} {}:{:02}:{:02}", e.name, t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

}  // namespace talvenor::game
