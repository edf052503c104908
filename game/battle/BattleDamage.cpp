/*
 * Turns the gods' stats and swords into whole numbers for the battle: overall offense, the damage
 * of one blow and the chance of a special attack. The damage builds on the offense. No state is
 * kept, and chance enters only through the generator the caller passes in.
 */
#include "game/battle/BattleDamage.h"

#include <algorithm>

#include "engine/Random.h"
#include "game/gods/GodData.h"
#include "game/world/ItemData.h"

namespace talvenor::game {

int32_t BattleDamage::GetBattleOffense(const GodData& gd, bool chronical_battle) {
    const int32_t base = chronical_battle ? gd.GetChronicalBattleOffense(false)
                                          : gd.GetTerritorialBattleOffense(false);
    const ItemData* sword = gd.itemDataEquipWeapon;
    // Sword factor (grade factor + 1) and heart factor max(1, (heart - 100) / 200 + 1) in whole
    // hundredths and two-hundredths, so that 2.35 x 100 is 235 and not the 234 of floats.
    const int64_t weapon = sword ? ItemData::GetGradeFactorHundredths(sword->offense) + 100 : 200;
    // A heart below 100 counts as 100, giving a factor of 1. Without a sword, base 50 and heart
    // 300 give 200 * 50 * 400 / 20000 = 200.
    const int64_t heart = std::max<int64_t>(gd.GetHeart(), 100) + 100;
    return static_cast<int32_t>(weapon * base * heart / 20000);
}

int32_t BattleDamage::GetAttackDamage(const GodData& striker, const GodData& struck,
                                      bool chronical_battle, bool special_attack,
                                      engine::IRandom& random) {
    const ItemData* own = striker.itemDataEquipWeapon;
    const ItemData* theirs = struck.itemDataEquipWeapon;
    // A counter sword cuts through the opponent's guard on every blow, not only on counters.
    float d = 1.0f;
    if (theirs && !(own && own->specialAttack == SPECIAL_ATTACK::COUNTER))
        d = ItemData::GetGradeFactor(theirs->defense);
    if (d <= 0) d = 1.0f;
    const float r = random.Range(0.9f, 1.1f);
    float x = r * (static_cast<float>(GetBattleOffense(striker, chronical_battle)) / d);
    if (special_attack && own) x *= 1.0f + (ItemData::GetGradeFactor(own->trick) - 1.3f) * 0.5f;
    // A cleverer target softens the blow, but a duller one does not strengthen it. Offense 200
    // against no guard, with a draw of 1, deals 20, or 10 if the target has twice the intellect.
    const float q = std::max(static_cast<float>(struck.GetIntellect(false)) /
                                 static_cast<float>(std::max(1, striker.GetIntellect(false))),
                             1.0f);
    return static_cast<int32_t>(std::max(1.0f, x / q / 10.0f));
}

int32_t BattleDamage::SpecialAttackChance(const GodData& own, const GodData& other,
                                          const ItemData& sword) {
    const float p = static_cast<float>(own.GetIntellect(false)) +
                    (ItemData::GetGradeFactor(sword.trick) - 1.0f) * 100.0f -
                    static_cast<float>(other.GetIntellect(false));
    // Capped at 80 but not limited below, so a much cleverer opponent makes it negative. Intellect
    // 120 against 100 with a trick factor of 1.5 gives 70.
    return std::min(static_cast<int32_t>(p), 80);
}

}  // namespace talvenor::game
