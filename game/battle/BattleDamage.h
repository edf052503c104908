#pragma once
#include <cstdint>

namespace talvenor::engine {
class IRandom;
}

namespace talvenor::game {

class GodData;
class ItemData;

// The numbers of an exchange: battle offense, damage and the chance of a special attack.
class BattleDamage {
  public:
    // Offense of the battle's kind with its bonus, times the sword and heart factors.
    static int32_t GetBattleOffense(const GodData& gd, bool chronical_battle);
    // At least 1. Draws the random factor (0.9 to 1.1) from `random`.
    static int32_t GetAttackDamage(const GodData& striker, const GodData& struck,
                                   bool chronical_battle, bool special_attack,
                                   engine::IRandom& random);
    // Percent, at most 80; may be 0 or less, which never fires.
    static int32_t SpecialAttackChance(const GodData& own, const GodData& other,
                                       const ItemData& sword);
};

}  // namespace talvenor::game
