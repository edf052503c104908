#pragma once
#include <cstdint>

#include "game/world/Enums.h"

namespace talvenor::game {

// One candidate cell of the table: a column, a year and who holds it.
class RegionByYearData {
  public:
    // A year outside the table, so a record nobody has filled in never matches a real row.
    static constexpr int32_t kUnsetYear = -1000;

    REGION_ID rid = REGION_ID::NONE;
    int32_t year = kUnsetYear;
    GOD god = GOD::NONE;
};

}  // namespace talvenor::game
