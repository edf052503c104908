#pragma once
// The commands a god can be given, by the player's dialogs and by the automatic player alike.
// Each command is asked first (a quote: may it start, what does it cost, what will it give) and
// then run; running does not ask again, so a caller runs only what its quote allowed. A dialog
// shows the quote and runs the command on OK; the automatic player runs it at once.
#include <array>
#include <cstdint>
#include <vector>

#include "game/world/Enums.h"

namespace talvenor::game {

class GodData;
class ItemData;
class ItemList;
class OccupiedRegionController;
class RegionData;

namespace commands {

// Why a command may not start, in the order a dialog reports them.
enum class Refusal : uint8_t {
    NONE,
    NOT_ENOUGH_GOLD,
    NOT_ENOUGH_HEART,
    NOT_ENOUGH_STONES,
    ECONOMY_AT_MAX,
    HEART_AT_MAX,
    TABLE_FULL,
    NOTHING_CHOSEN,
    AT_MAX,
    NO_SUCH_BATTLE,
};

struct Quote {
    Refusal refusal = Refusal::NONE;
    int32_t gold = 0;    // taken when the command starts
    int32_t stones = 0;  // enhancement stones taken when it starts (the speed-up stone aside)
    int32_t gain = 0;    // what it plans to add: economy or heart points, colonizable years
    bool ok() const { return refusal == Refusal::NONE; }
};

// The least gold develop, increase heart and colonize can be given.
inline constexpr int32_t kMinimumCommandGold = 50;

// ---- develop, increase heart, search ----
// With gold 0 the quote only says whether the command can be chosen at all; with an amount it
// also checks that the god holds it and plans the raise that amount buys. Develop refreshes the
// god's territory first: the economy's ceiling follows it.
Quote QuoteDevelop(GodData& god, int32_t gold = 0);
Quote QuoteIncreaseHeart(const GodData& god, int32_t gold = 0);
// The speed-up takes effect only while the god holds a stone; it spends that stone.
void Develop(GodData& god, int32_t gold, bool speedUp);
void IncreaseHeart(GodData& god, int32_t gold, bool speedUp);
void Search(GodData& god, bool speedUp);
// What a finished search turns up, drawn from the game's random numbers. An item is an unowned
// sword or book of the catalogue lying in one of the god's rectangles, each counted once; null
// when none lies there (and then nothing is drawn).
ItemData* DrawFoundItem(const GodData& god, const ItemList& items);
// A heap of 30 to 80 per cent of the god's intellect in gold: the catalogue's gold finding,
// holding the amount as its durability.
ItemData* DrawFoundGold(const GodData& god, ItemList& items);

// ---- colonize ----
// The amount stage: the table has a blank, the god holds the gold and a heart of a tenth of it.
Quote QuoteColonize(const GodData& god, int32_t gold = 0);
// The years a colonization with `gold` put in reaches in a column.
int32_t ColonizeReach(const RegionData& column, const GodData& god, int32_t gold);
// The range stage: a range [from, to] placed in `column` with `gold` put in costs the share of
// the reach it uses plus a quarter, never more than the gold put in; no reach costs it all.
Quote QuoteColonizeRange(const GodData& god, const RegionData& column, int32_t gold, int32_t from,
                         int32_t to);
// Puts `gold` into the colonization being set up: the candidate strips and the range placed on
// them read the reach from it.
void ChooseColonizeGold(GodData& god, int32_t gold);
// Pays `price` and starts colonizing the range of `orc`.
void Colonize(GodData& god, OccupiedRegionController& orc, int32_t price, bool speedUp);

// ---- enhance parameters ----
// Points chosen for territorial offense, chronical offense, intellect and speed.
using ParameterPoints = std::array<int32_t, 4>;
inline constexpr std::array<PARAMETER, 4> kEnhancedParameters = {
    PARAMETER::TERR_OFN, PARAMETER::CHRN_OFN, PARAMETER::INTELLECT, PARAMETER::SPEED};
// trunc((v + k) / 125 * v) summed over the n points, in single precision, v fixed at the value
// before the raise.
int32_t ParameterGoldPrice(int32_t value, int32_t points);
// Points that take the value above 100 cost one stone each.
int32_t ParameterStonePrice(int32_t value, int32_t points);
// The raw value and the maximum of one of the four; 999 and 0 for any other parameter.
int32_t ParameterValue(const GodData& god, PARAMETER p);
int32_t ParameterMax(const GodData& god, PARAMETER p);
// Whether the menu offers parameter enhancement: with a stone always, without one only while a
// value is below 100 (those points cost gold only).
bool CanChooseParameterEnhancement(const GodData& god);
// The price of the points, refused when nothing is chosen, a value would pass its maximum or the
// god lacks the gold or the stones.
Quote QuoteEnhanceParameters(const GodData& god, const ParameterPoints& points);
// Writes the plan (points and price) the enhancement completes with, before it is confirmed.
void PlanParameterEnhancement(GodData& god, const ParameterPoints& points);
// Pays the planned price and starts the enhancement.
void EnhanceParameters(GodData& god);

// ---- battle ----
// The god holds gold equal to its heart, and the enemy offers that kind of battle.
Quote QuoteBattle(const GodData& god, const GodData& enemy, bool territorial);
// Lays the battle field against `enemy`; the battle controller starts the battle on it.
std::vector<OccupiedRegionController*> LayBattleField(GodData& god, const GodData& enemy,
                                                      bool territorial);

}  // namespace commands
}  // namespace talvenor::game
