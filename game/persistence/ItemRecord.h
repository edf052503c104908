#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/world/Enums.h"

namespace talvenor::game {

// The saved part of one catalogue item: the untagged int list of its item file, and the float
// list next to it.
struct ItemRecord {
    int32_t durability = 0;
    int32_t maxDurability = 0;
    GRADE offense = GRADE::NONE;
    GRADE defense = GRADE::NONE;
    GRADE trick = GRADE::NONE;
    int32_t fromYear = 0;
    int32_t toYear = 0;
    REGION_ID originRegionID = REGION_ID::NONE;
    GOD ownerGod = GOD::NONE;
    int32_t proficiency = 0;
    // Seconds toward the next point of durability; below one point's worth at every frame's end.
    float recoverSec = 0;

    static constexpr size_t kCount = 10;
    static constexpr size_t kFloatCount = 1;
    // ItemData::kSecsPerDurabilityPoint, which SavedGameIO checks against this.
    static constexpr float kMaxRecoverSec = 8;

    std::vector<int32_t> ToList() const;
    // Takes the entries the list has; lists of 9 come from versions without proficiency, and
    // entries past the tenth are ignored.
    void ReadList(const std::vector<int32_t>& list, std::string_view where);

    std::vector<float> ToFloatList() const;
    // A timer that is negative, not a number or past one point's worth is refused with an
    // "[ERROR] " line and starts afresh at 0, as it does for a save without the list.
    void ReadFloatList(const std::vector<float>& list, std::string_view where);
};

}  // namespace talvenor::game
