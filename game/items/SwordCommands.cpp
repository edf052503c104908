/*
 * Prices and starts a one-step grade raise: the command selects the grade, the grade sets the
 * gold, and the run passes that same gold to the god.
 */
#include "game/items/SwordCommands.h"

#include "game/gods/GodData.h"
#include "game/world/ItemData.h"

namespace talvenor::game::commands {

bool CanChooseSwordEnhancement(const GodData& god) {
    return god.enhancementStoneAmount > 0;
}

GRADE SwordGrade(const ItemData& sword, COMMAND c) {
    switch (c) {
        case COMMAND::ENH_WPN_OFN:
            return sword.offense;
        case COMMAND::ENH_WPN_DEF:
            return sword.defense;
        // ENH_WPN_TRK lands here, as does any other command.
        default:
            return sword.trick;
    }
}

Quote QuoteEnhanceSword(const GodData& god, const ItemData& sword, COMMAND c) {
    Quote q;
    q.gold = ItemData::GetGoldNeededToEnhance(SwordGrade(sword, c));
    q.stones = 1;
    // A negative price marks the top grade. It is tested first because a god with 0 gold or more
    // would pass the gold check.
    if (q.gold < 0)
        q.refusal = Refusal::AT_MAX;
    else if (god.gold < q.gold)
        q.refusal = Refusal::NOT_ENOUGH_GOLD;
    else if (god.enhancementStoneAmount < q.stones)
        q.refusal = Refusal::NOT_ENOUGH_STONES;
    return q;
}

// Does not look at the refusal, so ask for the quote first.
void EnhanceSword(GodData& god, ItemData& sword, COMMAND c) {
    god.EnhanceWeapon(c, &sword, QuoteEnhanceSword(god, sword, c).gold);
}

}  // namespace talvenor::game::commands
