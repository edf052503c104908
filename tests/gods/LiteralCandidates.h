#pragma once
// The candidate cells exactly as the rule reads: every rectangle of the god walks its years for
// the horizontal candidates and the whole table, reach by reach, for the vertical ones; the joined
// list is then emitted column by column and year by year. Slow on purpose: it is the reference the
// fast search is compared with.
#include <algorithm>
#include <vector>

#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionByYearData.h"
#include "game/world/RegionData.h"

namespace talvenor::game::literal {

inline bool VerticalCheck(const GodData& gd, const RegionData& rd, int32_t year) {
    if (rd.GetGodAtYear(year) != GOD::NONE) return false;
    const int32_t a = gd.GetYearsColonizable(rd);
    for (int32_t y = year + 1; y <= std::min(kLastYear, year + a); ++y) {
        const GOD g = rd.GetGodAtYear(y);
        if (g == GOD::NONE) continue;
        if (g == gd.god) return true;
        break;
    }
    for (int32_t y = year - 1; y >= std::max(kFirstYear, year - a); --y) {
        const GOD g = rd.GetGodAtYear(y);
        if (g == GOD::NONE) continue;
        if (g == gd.god) return true;
        break;
    }
    return false;
}

inline std::vector<RegionByYearData> CandidateCells(const GodData& gd) {
    const GameDataController& gdc = *gd.gdc;
    std::vector<RegionByYearData> left, right, vertical;
    auto cell = [](REGION_ID rid, int32_t year) {
        RegionByYearData c;
        c.rid = rid;
        c.year = year;
        return c;
    };
    for (const OccupiedRegionController* orc : gdc.GetNormalORCList(gd.god)) {
        const RegionData* l = gdc.GetRegionDataInLeft(orc->occupiedRegionID);
        const RegionData* r = gdc.GetRegionDataInRight(orc->occupiedRegionID);
        for (int32_t y = orc->fromYear; y <= orc->toYear; ++y) {
            if (l != nullptr && l->GetGodAtYear(y) == GOD::NONE)
                left.push_back(cell(l->regionID, y));
            if (r != nullptr && r->GetGodAtYear(y) == GOD::NONE)
                right.push_back(cell(r->regionID, y));
        }
        const RegionData* own = gdc.GetRegionDataFromRegionID(orc->occupiedRegionID);
        if (own == nullptr) continue;
        for (int32_t y = kFirstYear; y <= kLastYear; ++y)
            if (VerticalCheck(gd, *own, y)) vertical.push_back(cell(orc->occupiedRegionID, y));
    }
    std::vector<RegionByYearData> joined = left;
    joined.insert(joined.end(), right.begin(), right.end());
    joined.insert(joined.end(), vertical.begin(), vertical.end());
    if (joined.empty()) return {};
    int32_t least = joined.front().year, greatest = joined.front().year;
    for (const auto& c : joined) {
        least = std::min(least, c.year);
        greatest = std::max(greatest, c.year);
    }
    // Membership by table rather than by searching the list: the walks above are what costs.
    std::vector<bool> in(static_cast<size_t>(kRegionColumnCount * kYearCount), false);
    auto at = [](REGION_ID rid, int32_t y) {
        return static_cast<size_t>((static_cast<int32_t>(rid) - 1) * kYearCount + YearToIndex(y));
    };
    for (const auto& c : joined) in[at(c.rid, c.year)] = true;
    std::vector<RegionByYearData> out;
    for (REGION_ID rid = REGION_ID::NORTH_AFRICA_COAST; rid != REGION_ID::NONE;
         rid = gdc.GetRegionIDInRight(rid)) {
        for (int32_t y = least; y <= greatest; ++y)
            if (in[at(rid, y)]) out.push_back(cell(rid, y));
    }
    return out;
}

}  // namespace talvenor::game::literal
