/*
 * Keeps a column's year-by-year occupants as a cache of the scene's rectangles and works out how
 * far and where a colonization reaches. UpdateOccupyingGodByYearList repaints the array from the
 * rectangles; the getter and setter work on that array alone. The two free functions are pure
 * arithmetic.
 */
#include "game/world/RegionData.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Scene.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

void RegionData::Awake() {
    occupyingGodByYearList.fill(GOD::NONE);
    UpdateLongName();
}

void RegionData::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    UpdateLongName();
    UpdateOccupyingGodByYearList();
}

GOD RegionData::GetGodAtYear(int32_t year) const {
    if (!IsYearInTable(year)) return GOD::NONE;
    return occupyingGodByYearList[static_cast<size_t>(YearToIndex(year))];
}

// The next UpdateOccupyingGodByYearList overwrites a value set here, and isAllOccupied is not
// recomputed.
void RegionData::SetGodAtYear(int32_t year, GOD god) {
    if (!IsYearInTable(year)) return;
    occupyingGodByYearList[static_cast<size_t>(YearToIndex(year))] = god;
}

void RegionData::UpdateOccupyingGodByYearList() {
    occupyingGodByYearList.fill(GOD::NONE);

    // A colonization in progress already counts as held, so nobody else is offered those years.
    std::vector<OccupiedRegionController*> here;
    for (OccupiedRegionController* orc : scene()->FindBehaviours<OccupiedRegionController>()) {
        if (orc->occupiedRegionID != regionID) continue;
        if (orc->IsNormalGodORC() || (orc->IsExpandingObject() && !orc->destroying))
            here.push_back(orc);
    }

    // Later rectangles win where rectangles overlap: painting each one's years in turn gives the
    // same table as asking every year which rectangles contain it.
    for (OccupiedRegionController* orc : here) {
        // The loop indexes without the IsYearInTable test, so this clamp keeps it inside the
        // array; a rectangle wholly outside the table gives from > to and paints nothing.
        const int32_t from = std::max(orc->fromYear, kFirstYear);
        const int32_t to = std::min(orc->toYear, kLastYear);
        for (int32_t year = from; year <= to; ++year)
            occupyingGodByYearList[static_cast<size_t>(YearToIndex(year))] = orc->occupingGod;
    }

    isAllOccupied = std::none_of(occupyingGodByYearList.begin(), occupyingGodByYearList.end(),
                                 [](GOD g) { return g == GOD::NONE; });
}

std::string RegionData::GetRegionNameString() const {
    const bool inJapanese = gdc && gdc->inJapanese;
    return game::GetRegionNameString(regionL, regionM, regionS, inJapanese);
}

// The cast drops the fraction: ratio 0.5, offense 30 and breadth 10 give 15 * 2.5 = 37.5, so 37
// years.
int32_t YearsColonizable(float colonizeRatio, int32_t chronicalOffenseWithBonus, int32_t breadth) {
    if (breadth <= 0) return 0;
    const float reach = colonizeRatio * static_cast<float>(chronicalOffenseWithBonus);
    const float share = 25.0f / static_cast<float>(breadth);
    return static_cast<int32_t>(reach * share);
}

// In a strip 0 to 100 with reach 20, anchor 50 gives 40 to 60; anchor 0 gives -10 to 10, then 0 to
// 21; anchor 100 gives 90 to 110, then 81 to 100. A reach covering the strip ignores the anchor
// and takes it whole.
YearRange PlaceColonizeRange(int32_t F, int32_t T, int32_t reach, int32_t anchorYear) {
    int32_t from = F;
    int32_t to = T;
    if (reach < T - F + 1) {
        from = anchorYear - reach / 2;
        to = anchorYear + reach / 2;
    }
    if (from < F) {
        to = to + std::abs(F - from + 1);
        from = F;
    }
    if (to > T) {
        from = from - std::abs(T - to + 1);
        to = T;
    }
    return {from, to};
}

void RegionData::UpdateLongName() {
    longName = "Region" + ToName(regionID);
    for (REGION part : {regionS, regionM, regionL})
        if (part != REGION::NONE) longName += "-" + game::GetRegionNameString(part, false);
}

}  // namespace talvenor::game
