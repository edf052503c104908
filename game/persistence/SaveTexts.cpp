#include "game/persistence/SaveTexts.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/persistence/SavedGameIO.h"

namespace talvenor::game {

std::string SaveTexts::SavedDateTimeText(const engine::LocalDateTime& t, bool japanese) {
    if (japanese)
        return fmt::format("{}年{}月{}日 {}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return fmt::format("{}/{}/{} {}:{:02} {}", t.month, t.day, t.year, hour12, t.minute,
                       t.hour < 12 ? "AM" : "PM");
}

std::string SaveTexts::PlayedTimeText(float played_secs, bool japanese) {
    // A damaged value must not overflow the minute count.
    const double secs = std::isfinite(played_secs) ? std::clamp<double>(played_secs, 0, 1e15) : 0;
    const auto minutes = static_cast<int64_t>(secs / 60);
    const int64_t hours = minutes / 60;
    if (japanese) return fmt::format("{}時間{}分", hours, minutes % 60);
    return fmt::format("{} hr.  {} min.", hours, minutes % 60);
}

std::string SaveTexts::SavedDateTimeText(engine::IDeviceStore& store, const std::string& filename,
                                         bool japanese) {
    const auto t = store.LoadDateTime(filename, SavedGameIO::kGameSavedDateTime);
    return t ? SavedDateTimeText(*t, japanese) : std::string();
}

std::string SaveTexts::PlayedTimeText(engine::IDeviceStore& store, const std::string& filename,
                                      bool japanese) {
    const auto secs = store.LoadFloat(filename, SavedGameIO::kPlayedSecs);
    return secs ? PlayedTimeText(*secs, japanese) : std::string();
}

}  // namespace talvenor::game
