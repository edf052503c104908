#pragma once
#include <string>

#include "engine/services/IDeviceInfo.h"
#include "engine/services/IDeviceStore.h"

namespace talvenor::game {

// The texts the save slots and the god chooser show for a stored game.
class SaveTexts {
  public:
    // Japanese: the full date with the short time ("2026年12月23日 9:05"); English: the general
    // short form ("12/23/2026 9:05 AM").
    static std::string SavedDateTimeText(const engine::LocalDateTime& t, bool japanese);
    // Whole minutes, truncated: "1時間5分" / "1 hr.  5 min.".
    static std::string PlayedTimeText(float played_secs, bool japanese);

    // The same texts of a stored game file; empty when the value is missing.
    static std::string SavedDateTimeText(engine::IDeviceStore& store, const std::string& filename,
                                         bool japanese);
    static std::string PlayedTimeText(engine::IDeviceStore& store, const std::string& filename,
                                      bool japanese);
};

}  // namespace talvenor::game
