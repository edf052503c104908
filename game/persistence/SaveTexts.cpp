/*
 * Turns a stored game's save date and played seconds into Japanese or English text. The overloads
 * that take a store read one value from the file and pass it to the overload that formats it, or
 * return an empty string when the value is missing.
 */
#include "game/persistence/SaveTexts.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/persistence/SavedGameIO.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

std::string SaveTexts::SavedDateTimeText(const engine::LocalDateTime& t, bool japanese) {
    // Japanese reads a 24-hour clock, English a 12-hour one with its AM or PM.
    const std::string minute = fmt::format("{:02}", t.minute);
    if (japanese)
        return FormatText("persistence.savedAt", true, t.year, t.month, t.day, t.hour, minute, "");
    // Hours 0 and 12 both leave remainder 0 and are shown as 12: 0:05 becomes 12:05 AM, 12:05
    // becomes 12:05 PM and 15:05 becomes 3:05 PM.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const BilingualText& noon =
        t.hour < 12 ? FixedText("persistence.clock.am") : FixedText("persistence.clock.pm");
    return FormatText("persistence.savedAt", false, t.year, t.month, t.day, hour12, minute,
                      noon.en);
}

std::string SaveTexts::PlayedTimeText(float played_secs, bool japanese) {
    // A damaged value must not overflow the minute count.
    const double secs = std::isfinite(played_secs) ? std::clamp<double>(played_secs, 0, 1e15) : 0;
    // The cast drops the started minute: 3959 seconds give 65 minutes, shown as 1 hour and 5
    // minutes.
    const auto minutes = static_cast<int64_t>(secs / 60);
    const int64_t hours = minutes / 60;
    return FormatText("persistence.played", japanese, hours, minutes % 60);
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
