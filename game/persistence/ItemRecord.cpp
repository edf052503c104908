/*
 * Turns one item's saved values into an int list and a one-entry float list, and back again.
 * Positions carry the meaning, so ToList and the switch in ReadList have to agree on every index.
 * Grades, region and owner are checked against their enumerations and keep their running value
 * when refused, whereas the plain numbers are taken unchecked.
 */
#include "game/persistence/ItemRecord.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/persistence/EnumEntry.h"

namespace talvenor::game {

std::vector<int32_t> ItemRecord::ToList() const {
    return {durability,
            maxDurability,
            static_cast<int32_t>(offense),
            static_cast<int32_t>(defense),
            static_cast<int32_t>(trick),
            fromYear,
            toYear,
            static_cast<int32_t>(originRegionID),
            static_cast<int32_t>(ownerGod),
            proficiency};
}

void ItemRecord::ReadList(const std::vector<int32_t>& list, std::string_view where) {
    // A list of 9 stops after the owner, so proficiency keeps the value the record already had.
    const size_t n = std::min(list.size(), kCount);
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = list[i];
        const std::string entry = fmt::format("{} entry {}", where, i);
        switch (i) {
            case 0:
                durability = v;
                break;
            case 1:
                maxDurability = v;
                break;
            case 2:
                ReadEnumEntry(offense, v, entry);
                break;
            case 3:
                ReadEnumEntry(defense, v, entry);
                break;
            case 4:
                ReadEnumEntry(trick, v, entry);
                break;
            case 5:
                fromYear = v;
                break;
            case 6:
                toYear = v;
                break;
            case 7:
                ReadEnumEntry(originRegionID, v, entry);
                break;
            case 8:
                ReadEnumEntry(ownerGod, v, entry);
                break;
            case 9:
                proficiency = v;
                break;
            default:
                break;
        }
    }
}

std::vector<float> ItemRecord::ToFloatList() const {
    return {recoverSec};
}

void ItemRecord::ReadFloatList(const std::vector<float>& list, std::string_view where) {
    recoverSec = 0;
    // The timer was zeroed just above, so an empty list cannot leave the time of a previously
    // loaded game behind.
    if (list.empty()) return;
    // Only the first entry counts. Both ends of the range are allowed: 8 is kept, while 8.5 or -1
    // is refused.
    const float v = list[0];
    // NaN fails both comparisons and is refused with the rest.
    if (v >= 0 && v <= kMaxRecoverSec)
        recoverSec = v;
    else
        engine::Log::Errorf("{} entry 0 recovery timer out of range: {}; starting at 0", where, v);
}

}  // namespace talvenor::game
