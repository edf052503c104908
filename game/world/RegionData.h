#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;

// One column of the chronology table: its breadth, its name parts and the occupant of every year.
class RegionData : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    REGION_ID regionID = REGION_ID::NONE;
    REGION regionL = REGION::NONE;
    REGION regionM = REGION::NONE;
    REGION regionS = REGION::NONE;
    int32_t breadth = 0;
    std::string longName;
    bool isAllOccupied = false;
    std::array<GOD, kYearCount> occupyingGodByYearList{};

    void Awake() override;
    void Start() override;

    // Years outside the table have no occupant and cannot be set.
    GOD GetGodAtYear(int32_t year) const;
    void SetGodAtYear(int32_t year, GOD god);

    void UpdateOccupyingGodByYearList();
    std::string GetRegionNameString() const;

    // "Region" + the column's member name + "-part" for each present part, small part first.
    void UpdateLongName();
};

// The colonization reach, in single precision and in this order: the product of the two factors
// first, then the column's share; the other order rounds differently.
int32_t YearsColonizable(float colonizeRatio, int32_t chronicalOffenseWithBonus, int32_t breadth);

struct YearRange {
    int32_t fromYear = 0;
    int32_t toYear = 0;
};

// The range a colonization takes inside the strip [F, T] with `reach` years, centred on
// `anchorYear` (the year the player tapped, or an end of the strip). Clamping at the top lengthens
// the range by a year and clamping at the bottom shortens it; the colonization takes the range
// exactly as placed here.
YearRange PlaceColonizeRange(int32_t F, int32_t T, int32_t reach, int32_t anchorYear);

}  // namespace talvenor::game
