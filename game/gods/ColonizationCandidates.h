#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/world/Enums.h"
#include "game/world/RegionByYearData.h"

namespace talvenor::game {

// The candidate cells of one god, from the columns' stored occupancy. The plain rule walks the
// reach from every year of the table once per rectangle; here each column the god holds is read
// once as a sequence of blank runs between occupied years, and a blank year is a candidate when
// the occupied year closing its run above or below is the god's and lies within the reach. The
// cells, their order and their count are those of the plain rule.
class ColonizationCandidates {
  public:
    using Occupancy = std::array<GOD, kYearCount>;

    struct Table {
        // Indexed by column order (REGION_ID value - 1); null where the scene lacks the column.
        std::array<const Occupancy*, kRegionColumnCount> occupancy{};
        // The god's colonizable years in each column.
        std::array<int32_t, kRegionColumnCount> reach{};
    };

    struct OwnRect {
        REGION_ID rid = REGION_ID::NONE;
        int32_t fromYear = 0;
        int32_t toYear = 0;
    };

    static std::vector<RegionByYearData> Find(GOD god, const std::vector<OwnRect>& own,
                                              const Table& table);
};

}  // namespace talvenor::game
