/*
 * Turns a request to a god into a price or a refusal, then starts the command on the god. A quote
 * function weighs the god's gold, heart, stones and ceilings and fills a Quote. The matching run
 * function stores the gold to consume and the speed-up flag in GodData and calls its method, which
 * reads those fields, so they must be written first. Control also flows the other way: GodData
 * asks the quotes here whether a command can be chosen, and calls the two draw functions when a
 * search ends.
 */
#include "game/gods/GodCommands.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/gods/GodData.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"

namespace talvenor::game::commands {

namespace {

// The quote keeps its zero gold, stones and gain, so a refusal made this way shows no price.
Quote Refused(Refusal r) {
    Quote q;
    q.refusal = r;
    return q;
}

// Runs before the god's own command method, which reads the flag for the length of the command and
// for spending the stone. A speed-up asked for without a stone is dropped, and the command runs at
// normal length.
void SetSpeedUp(GodData& god, bool speedUp) {
    god.enhanceCommandSpeed = speedUp && god.enhancementStoneAmount > 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Develop, increase heart, search

Quote QuoteDevelop(GodData& god, int32_t gold) {
    // Short of gold is the first thing to say, even when the economy is at its ceiling too.
    if (god.gold < kMinimumCommandGold) return Refused(Refusal::NOT_ENOUGH_GOLD);
    // Reading the ceiling recounts the territory and may lower the economy to it, which is why the
    // god is not const. An economy above the ceiling is refused whether it is read before or after
    // that cut.
    if (god.economy >= god.GetMaxRegionParameterAmount()) return Refused(Refusal::ECONOMY_AT_MAX);
    if (god.gold < gold) return Refused(Refusal::NOT_ENOUGH_GOLD);
    Quote q;
    q.gold = gold;
    q.gain = god.GetDevelopmentAmount(gold);
    return q;
}

// The heart's ceiling is a fixed field, so unlike the develop quote this one changes nothing in
// the god.
Quote QuoteIncreaseHeart(const GodData& god, int32_t gold) {
    if (god.gold < kMinimumCommandGold) return Refused(Refusal::NOT_ENOUGH_GOLD);
    if (god.heart >= god.maxHeart) return Refused(Refusal::HEART_AT_MAX);
    if (god.gold < gold) return Refused(Refusal::NOT_ENOUGH_GOLD);
    Quote q;
    q.gold = gold;
    q.gain = god.GetHeartIncreaseAmount(gold);
    return q;
}

// The amount goes through a field because god.Develop takes no arguments and deducts what it finds
// there.
void Develop(GodData& god, int32_t gold, bool speedUp) {
    god.goldToConsumeInThisCommand = gold;
    SetSpeedUp(god, speedUp);
    god.Develop();
}

void IncreaseHeart(GodData& god, int32_t gold, bool speedUp) {
    god.goldToConsumeInThisCommand = gold;
    SetSpeedUp(god, speedUp);
    god.IncreaseHeart();
}

void Search(GodData& god, bool speedUp) {
    SetSpeedUp(god, speedUp);
    god.Search();
}

// Candidates are gathered by rectangle, then by catalogue order, and one random index picks among
// them. Changing either loop's order changes what a given random number finds.
ItemData* DrawFoundItem(const GodData& god, const ItemList& items) {
    std::vector<ItemData*> candidates;
    for (OccupiedRegionController* orc : god.GetNormalORCList()) {
        for (const auto& item : items.itemDataList) {
            if (!orc->ContainsItem(*item)) continue;
            // An item inside two rectangles would otherwise be listed twice and be twice as likely
            // to be found.
            if (std::find(candidates.begin(), candidates.end(), item.get()) != candidates.end())
                continue;
            candidates.push_back(item.get());
        }
    }
    // Without this the index would be drawn from 0 to -1. The caller goes on to its gold or stone
    // roll when it gets null.
    if (candidates.empty()) return nullptr;
    const int32_t index =
        god.runtime().Get<engine::IRandom>()->Range(0, static_cast<int32_t>(candidates.size()) - 1);
    return candidates[static_cast<size_t>(index)];
}

// The intellect includes the title bonus: at 100 the heap lies between 30 and 80, with the
// fraction dropped. The amount overwrites the catalogue's one gold item, so it has to be used
// before the next draw.
ItemData* DrawFoundGold(const GodData& god, ItemList& items) {
    const float i = static_cast<float>(god.GetIntellect(false));
    const float amount = god.runtime().Get<engine::IRandom>()->Range(i * 0.3f, i * 0.8f);
    items.goldItemData.durability = static_cast<int32_t>(amount);
    return &items.goldItemData;
}

// ---------------------------------------------------------------------------------------------
// Colonize

Quote QuoteColonize(const GodData& god, int32_t gold) {
    // A god not yet linked to a table skips this test instead of failing it.
    if (god.ctc != nullptr && god.ctc->allRegionsOccupied) return Refused(Refusal::TABLE_FULL);
    // With gold 0 the second half and the heart test below pass, so the minimum alone decides.
    // With 250 gold the heart must be at least 25.
    if (god.gold < kMinimumCommandGold || god.gold < gold) return Refused(Refusal::NOT_ENOUGH_GOLD);
    // A colonization costs heart as well as gold: a tenth of the amount, at least.
    if (god.heart < gold / 10) return Refused(Refusal::NOT_ENOUGH_HEART);
    // The gain stays 0 at this stage, because the reach depends on a column that is not chosen
    // yet.
    Quote q;
    q.gold = gold;
    return q;
}

// Uses the same ratio, gold over 125, as GodData::GetColonizeRatio. The two must change together,
// or the price and the reach the god reports for itself would disagree.
int32_t ColonizeReach(const RegionData& column, const GodData& god, int32_t gold) {
    return YearsColonizable(static_cast<float>(gold) / 125.0f, god.GetChronicalBattleOffense(false),
                            column.breadth);
}

// With 200 gold and a reach of 100 years, a range of 50 years costs 0.5 + 0.25 of the gold, 150;
// from 75 years on it costs the full 200. Gold is the one thing refused here, as the table and the
// heart belong to the amount stage.
Quote QuoteColonizeRange(const GodData& god, const RegionData& column, int32_t gold, int32_t from,
                         int32_t to) {
    Quote q;
    q.gain = ColonizeReach(column, god, gold);
    float ratio = 1;
    // A reach of 0 cannot be divided by, so the ratio stays 1.
    if (q.gain > 0)
        ratio = std::min(1.0f, static_cast<float>(to - from) / static_cast<float>(q.gain) + 0.25f);
    q.gold = static_cast<int32_t>(ratio * static_cast<float>(gold));
    if (god.gold < q.gold) q.refusal = Refusal::NOT_ENOUGH_GOLD;
    return q;
}

void ChooseColonizeGold(GodData& god, int32_t gold) {
    god.goldToConsumeInThisCommand = gold;
}

// The price replaces the amount put in earlier, and from here on the god's own reach is computed
// from the price, which may be smaller.
void Colonize(GodData& god, OccupiedRegionController& orc, int32_t price, bool speedUp) {
    god.goldToConsumeInThisCommand = price;
    SetSpeedUp(god, speedUp);
    god.Colonize(orc);
}

// ---------------------------------------------------------------------------------------------
// Enhance parameters

int32_t ParameterGoldPrice(int32_t value, int32_t points) {
    // Each point is truncated before it is added. Raising 100 by 2 costs 80 + 80 = 160, while two
    // separate raises cost 80 and then 81, since the second starts from 101.
    int32_t total = 0;
    const float fv = static_cast<float>(value);
    for (int32_t k = 0; k < points; ++k)
        total += static_cast<int32_t>(std::trunc((fv + static_cast<float>(k)) / 125.0f * fv));
    return total;
}

// At 95, 8 points cost 3 stones, the first 5 being free. At 120 the inner max stops the distance
// to 100 from going negative and adding stones, so 4 points cost 4.
int32_t ParameterStonePrice(int32_t value, int32_t points) {
    return std::max(points - std::max(100 - value, 0), 0);
}

// The fallback of 999, with the maximum of 0 below, makes a raise of any other parameter come out
// as past its maximum.
int32_t ParameterValue(const GodData& god, PARAMETER p) {
    switch (p) {
        case PARAMETER::TERR_OFN:
            return god.territorialBattleOffense;
        case PARAMETER::CHRN_OFN:
            return god.chronicalBattleOffense;
        case PARAMETER::INTELLECT:
            return god.intellect;
        case PARAMETER::SPEED:
            return god.speed;
        default:
            return 999;
    }
}

int32_t ParameterMax(const GodData& god, PARAMETER p) {
    switch (p) {
        case PARAMETER::TERR_OFN:
            return god.maxTerritorialBattleOffense;
        case PARAMETER::CHRN_OFN:
            return god.maxChronicalBattleOffense;
        case PARAMETER::INTELLECT:
            return god.maxIntellect;
        case PARAMETER::SPEED:
            return god.maxSpeed;
        default:
            return 0;
    }
}

// Compares raw values, so a title bonus that lifts 98 to 101 does not close the menu.
bool CanChooseParameterEnhancement(const GodData& god) {
    if (god.enhancementStoneAmount != 0) return true;
    for (PARAMETER p : kEnhancedParameters)
        if (ParameterValue(god, p) < 100) return true;
    return false;
}

// Adds up the entries before deciding, so even a refused quote carries the full price of the
// chosen points. Entry i of the points belongs to entry i of kEnhancedParameters.
Quote QuoteEnhanceParameters(const GodData& god, const ParameterPoints& points) {
    Quote q;
    int32_t chosen = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const int32_t n = points[i];
        if (n <= 0) continue;
        const int32_t v = ParameterValue(god, kEnhancedParameters[i]);
        chosen += n;
        q.gold += ParameterGoldPrice(v, n);
        q.stones += ParameterStonePrice(v, n);
        if (v + n > ParameterMax(god, kEnhancedParameters[i])) q.refusal = Refusal::AT_MAX;
    }
    // A value past its maximum is reported ahead of missing gold or stones.
    if (q.refusal != Refusal::NONE) return q;
    // Nothing chosen costs nothing and would pass the price tests below, so it needs its own
    // answer.
    if (chosen == 0)
        q.refusal = Refusal::NOTHING_CHOSEN;
    else if (god.gold < q.gold)
        q.refusal = Refusal::NOT_ENOUGH_GOLD;
    else if (god.enhancementStoneAmount < q.stones)
        q.refusal = Refusal::NOT_ENOUGH_STONES;
    return q;
}

// The price is worked out again from the points, so the stored price and the stored points agree.
// The indexes follow the order of kEnhancedParameters.
void PlanParameterEnhancement(GodData& god, const ParameterPoints& points) {
    const Quote q = QuoteEnhanceParameters(god, points);
    EnhancingParametersData& e = god.enhancingParametersData;
    e.goldToConsume = q.gold;
    e.enhStoneToConsume = q.stones;
    e.enhancingTerrOfnAmount = points[0];
    e.enhancingChrnOfnAmount = points[1];
    e.enhancingIntAmount = points[2];
    e.enhancingSpeedAmount = points[3];
}

// Takes no points: the plan must already be written in the god.
void EnhanceParameters(GodData& god) {
    god.EnhanceAbilityParameters();
}

// ---------------------------------------------------------------------------------------------
// Battle

Quote QuoteBattle(const GodData& god, const GodData& enemy, bool territorial) {
    // CanBattle also fails at heart 0, so that case is reported with this same refusal.
    if (!god.CanBattle()) return Refused(Refusal::NOT_ENOUGH_GOLD);
    if (territorial ? !god.CanTerritorialBattleWith(enemy.god)
                    : !god.CanChronicalBattleWith(enemy.god))
        return Refused(Refusal::NO_SUCH_BATTLE);
    Quote q;
    q.gold = god.GetGoldNeededToBattle();
    return q;
}

std::vector<OccupiedRegionController*> LayBattleField(GodData& god, const GodData& enemy,
                                                      bool territorial) {
    return territorial ? god.CreateTerritorialBattleFieldORCs(enemy.god)
                       : god.CreateChronicalBattleFieldORCs(enemy.god);
}

}  // namespace talvenor::game::commands
