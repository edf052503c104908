#pragma once

namespace talvenor::game {

class GodData;
class ItemData;

// What the sword list asks of the player's battle when it opens in equip mode. The player's battle
// controller implements it and hands itself to the sword list when it starts.
class SwordListBattle {
  public:
    virtual ~SwordListBattle() = default;

    virtual bool InBattle() const = 0;
    virtual void Equip(ItemData* sword) = 0;
    // The player let go of the sword they came in with: the battle log says so and, when the
    // player's turn is due, asks for a command again.
    virtual void ReportDisarmed(GodData& player) = 0;
};

}  // namespace talvenor::game
