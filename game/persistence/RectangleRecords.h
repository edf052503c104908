#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/world/Enums.h"

namespace talvenor::game {

// One stored rectangle: four ints in the order column, occupant, first year, last year.
struct RectangleRecord {
    REGION_ID occupiedRegionID = REGION_ID::NONE;
    GOD occupingGod = GOD::NONE;
    int32_t fromYear = 0;
    int32_t toYear = 0;
    bool operator==(const RectangleRecord&) const = default;
};

// The rectangle lists of a game file ("ORC_save_int_list" with "ORC_amount", and the same pair
// for colonizations in progress).
class RectangleRecords {
  public:
    static constexpr int32_t kStride = 4;

    static std::vector<int32_t> Encode(const std::vector<RectangleRecord>& records);

    // `amount` records at a stride of list length / amount. A stride below four would make
    // records overlap (an amount larger than the list can hold), so such a list is read as
    // length / 4 records of four instead. No record runs past the end of the list. A record whose
    // column or god names no member, or whose years are not a run within the table, is skipped
    // with an "[ERROR] " line naming `where`.
    static std::vector<RectangleRecord> Decode(std::optional<int32_t> amount,
                                               const std::vector<int32_t>& list,
                                               std::string_view where);
};

}  // namespace talvenor::game
