#include "game/gods/NewGodFounding.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/gods/GodData.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/RegionData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Log;

namespace {

struct NameList {
    std::vector<REGION> areas;
    const char* key;  // newgod.names.<key>.<k>
};

// The areas whose founded gods share a list of names. Every area has one, so a god founded on
// the Balkans or the Persian plateau is named like any other.
const std::vector<NameList>& NameLists() {
    static const std::vector<NameList> lists = {
        {{REGION::NORTH_AFRICA, REGION::EUROPE}, "europe"},
        {{REGION::EGYPT}, "egypt"},
        {{REGION::WEST_ASIA}, "westAsia"},
        {{REGION::CHINA}, "china"},
        {{REGION::KOREA}, "korea"},
        {{REGION::JAPAN}, "japan"},
        {{REGION::SOUTH_ASIA}, "southAsia"},
        {{REGION::BALKAN}, "balkan"},
        {{REGION::PERSIAN_PLATEAU}, "persianPlateau"},
    };
    return lists;
}

constexpr int kNamesPerArea = 3;

std::vector<std::string> KeysOf(const NameList& list) {
    std::vector<std::string> keys;
    for (int k = 0; k < kNamesPerArea; ++k)
        keys.push_back(fmt::format("newgod.names.{}.{}", list.key, k));
    return keys;
}

int32_t Draw(engine::IRandom& random, int32_t a, int32_t b) {
    return std::clamp(random.Range(a, b), a, b);
}

}  // namespace

bool BlankRun::IsAdjacentTo(const BlankRun& o) const {
    if (AreAdjacentRegions(rid, o.rid)) return o.fromYear <= toYear && o.toYear >= fromYear;
    return rid == o.rid && (toYear + 1 == o.fromYear || o.toYear + 1 == fromYear);
}

REGION AreaOfRegion(const GameDataController& gdc, REGION_ID rid) {
    const RegionData* rd = rid == REGION_ID::NONE ? nullptr : gdc.GetRegionDataFromRegionID(rid);
    return rd ? rd->regionL : REGION::NONE;
}

bool AreNeighbouringAreas(const GameDataController& gdc, REGION a, REGION b) {
    if (a == REGION::NONE || b == REGION::NONE || a == b) return false;
    for (size_t i = 0; i + 1 < kRegionIdOrderList.size(); ++i) {
        const REGION x = AreaOfRegion(gdc, kRegionIdOrderList[i]);
        const REGION y = AreaOfRegion(gdc, kRegionIdOrderList[i + 1]);
        if ((x == a && y == b) || (x == b && y == a)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Territory

std::vector<BlankRun> NewGodFounding::CollectBlankRuns(const GameDataController& gdc) {
    std::vector<BlankRun> runs;
    for (REGION_ID rid : kRegionIdOrderList) {
        const RegionData* rd = gdc.GetRegionDataFromRegionID(rid);
        if (rd == nullptr) continue;
        bool open = false;
        for (int32_t year = kFirstYear; year <= kLastYear; ++year) {
            if (rd->GetGodAtYear(year) != GOD::NONE) {
                open = false;
                continue;
            }
            if (open) {
                runs.back().toYear = year;
            } else {
                runs.push_back({rid, year, year});
                open = true;
            }
        }
    }
    return runs;
}

std::vector<BlankRun> NewGodFounding::ChooseTerritory(const std::vector<BlankRun>& runs) {
    if (runs.empty()) return {};
    size_t longest = 0;
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].OccupiedYears() > runs[longest].OccupiedYears()) longest = i;
    std::vector<bool> taken(runs.size(), false);
    taken[longest] = true;
    std::vector<BlankRun> territory = {runs[longest]};
    for (size_t i = 0; i < runs.size(); ++i) {
        if (taken[i] || !runs[i].IsAdjacentTo(runs[longest])) continue;
        taken[i] = true;
        territory.push_back(runs[i]);
    }
    // One pass only: a run taken here counts for the runs after it, not for those before.
    for (size_t i = 0; i < runs.size(); ++i) {
        if (taken[i]) continue;
        const bool touches =
            std::any_of(territory.begin(), territory.end(),
                        [&](const BlankRun& t) { return runs[i].IsAdjacentTo(t); });
        if (!touches) continue;
        taken[i] = true;
        territory.push_back(runs[i]);
    }
    return territory;
}

// ---------------------------------------------------------------------------------------------
// Colour, portrait and name

GodData* NewGodFounding::PickColourDonor(const GameDataController& gdc, REGION area,
                                         engine::IRandom& random) {
    const std::vector<GodData*> dead = gdc.GetDeadGodDataListForColor();
    if (dead.empty()) return nullptr;
    std::vector<GodData*> same, near;
    for (GodData* gd : dead) {
        const REGION a = AreaOfRegion(gdc, gd->originRegionID);
        if (area != REGION::NONE && a == area)
            same.push_back(gd);
        else if (AreNeighbouringAreas(gdc, area, a))
            near.push_back(gd);
    }
    // A Japanese god should not wear Greek art while a Japanese portrait is free to lend.
    const std::vector<GodData*>& pool = !same.empty() ? same : !near.empty() ? near : dead;
    return pool[static_cast<size_t>(Draw(random, 0, static_cast<int32_t>(pool.size()) - 1))];
}

std::vector<std::string> NewGodFounding::NameKeysOfArea(REGION area) {
    for (const NameList& list : NameLists())
        if (std::find(list.areas.begin(), list.areas.end(), area) != list.areas.end())
            return KeysOf(list);
    return {};
}

bool NewGodFounding::ChangeToNewGodName(GodData& gd, const GameDataController& gdc,
                                        engine::IRandom& random) {
    const REGION area = AreaOfRegion(gdc, gd.originRegionID);
    // Nearest first: the god's own area, its neighbours, then every other list.
    std::vector<const NameList*> order;
    auto has = [&](REGION a) {
        return [a](const NameList& l) {
            return std::find(l.areas.begin(), l.areas.end(), a) != l.areas.end();
        };
    };
    for (const NameList& l : NameLists())
        if (has(area)(l)) order.push_back(&l);
    for (const NameList& l : NameLists())
        if (std::find(order.begin(), order.end(), &l) == order.end() &&
            std::any_of(l.areas.begin(), l.areas.end(),
                        [&](REGION a) { return AreNeighbouringAreas(gdc, area, a); }))
            order.push_back(&l);
    for (const NameList& l : NameLists())
        if (std::find(order.begin(), order.end(), &l) == order.end()) order.push_back(&l);

    // A pair is taken when a live god bears either of its names: the player may switch language.
    std::vector<const GodData*> live;
    for (GodData* other : gdc.GetLiveGodDataList())
        if (other != &gd) live.push_back(other);
    auto taken = [&](const BilingualText& t) {
        return std::any_of(live.begin(), live.end(), [&](const GodData* o) {
            return o->nameJapanese == t.ja || o->nameEnglish == t.en;
        });
    };
    for (const NameList* list : order) {
        std::vector<const BilingualText*> free;
        for (const std::string& key : KeysOf(*list)) {
            const BilingualText& t = FixedText(key);
            if (!taken(t)) free.push_back(&t);
        }
        if (free.empty()) continue;
        const BilingualText& pick =
            *free[static_cast<size_t>(Draw(random, 0, static_cast<int32_t>(free.size()) - 1))];
        gd.nameJapanese = pick.ja;
        gd.nameEnglish = pick.en;
        return true;
    }
    Log::Info("All names used!");
    return false;
}

// ---------------------------------------------------------------------------------------------
// Founding

GodData* NewGodFounding::CountDown(float dt, const std::function<GodData*()>& found) {
    if (gdc_.currentGameMode != GAME_MODE::MAIN) return nullptr;
    const GodData* p = gdc_.playerGodData;
    if (p == nullptr || p->commandInProgress == COMMAND::NONE) return nullptr;
    if (gdc_.ctc != nullptr && gdc_.ctc->allRegionsOccupied) return nullptr;
    if (gdc_.TimeFlowHalted()) return nullptr;
    gdc_.secsUntilNewGodAppearance -= dt;
    if (gdc_.secsUntilNewGodAppearance >= 0) return nullptr;
    GodData* founded = found ? found() : nullptr;
    gdc_.secsUntilNewGodAppearance =
        static_cast<float>(Draw(random_, kNextAttemptMin, kNextAttemptMax));
    return founded;
}

GodData* NewGodFounding::CheckAndCreateNewGod() {
    ChronologyTableController* ctc = gdc_.ctc;
    if (ctc != nullptr) ctc->UpdateOccupyingGodByYear();
    if (ctc != nullptr && ctc->allRegionsOccupied) {
        Log::Info("All regions occupied!");
        return nullptr;
    }
    GodData* gd = gdc_.GetNextAvailableNewGodData();
    if (gd == nullptr) return nullptr;
    // Everything is decided before anything changes: a founding that cannot finish leaves no
    // borrowed colour, no rectangle and no name behind.
    const std::vector<BlankRun> territory = ChooseTerritory(CollectBlankRuns(gdc_));
    if (territory.empty()) {
        Log::Info("All regions occupied!");
        return nullptr;
    }
    const REGION area = AreaOfRegion(gdc_, territory.front().rid);
    GodData* donor = nullptr;
    if (gd->god != GOD::NEWGOD_1) {
        donor = PickColourDonor(gdc_, area, random_);
        if (donor == nullptr) {
            Log::Info("No available color found...");
            return nullptr;
        }
        gd->imageGod = donor->god;
        gd->color.r = donor->color.r;
        gd->color.g = donor->color.g;
        gd->color.b = donor->color.b;
        donor->color.r = donor->color.g = donor->color.b = 0;
    }

    gd->originRegionID = territory.front().rid;
    for (const BlankRun& run : territory) gd->CreateNewORObject(run.rid, run.fromYear, run.toYear);
    gd->battleBlinking = true;
    gd->UpdateFromYear();

    gd->baseTerrBattle = static_cast<float>(Draw(random_, 3, 5));
    gd->baseChrnBattle = static_cast<float>(Draw(random_, 3, 5));
    gd->baseIntellect = static_cast<float>(Draw(random_, 3, 5));
    gd->baseSpeed = static_cast<float>(Draw(random_, 3, 5));
    // NONE, S, A, B or C: a god the world founds is never among the weakest.
    const auto grade = static_cast<GRADE>(Draw(random_, 0, 4));
    gd->godGrade = static_cast<int32_t>(grade);
    gd->UpdateOriginRegion();
    if (dealGrade_) dealGrade_(*gd, grade);
    gd->godGrade = static_cast<int32_t>(grade);

    gd->SetGold(gd->gold * 3);
    gd->SetEconomy(gd->economy * 4);
    gd->SetHeart(gd->heart * 4);
    gd->UpdateRegionAmount();
    if (gd->regionAmount < gd->heart) {
        const int32_t r = gd->regionAmount <= 100 ? 100 : gd->regionAmount;
        gd->SetHeart(Draw(random_, static_cast<int32_t>(static_cast<float>(r) * 0.7f), r - 1));
    }
    gd->CalculateTitleAndBonusParameters();
    ChangeToNewGodName(*gd, gdc_, random_);

    gd->commandInProgress = COMMAND::REST;
    gd->totalSecsPassedInCommand = 0;
    gd->secsLeftUntilNextCommand = kRestSecs;
    gd->totalSecsPerCommand = kRestSecs;
    if (ctc != nullptr) ctc->UpdateOccupyingGodByYear();
    Log::Info(fmt::format("New god founded: {} in {} ({} rectangles, grade {})", gd->nameEnglish,
                          ToName(gd->originRegionID), territory.size(), ToName(grade)));
    return gd;
}

}  // namespace talvenor::game
