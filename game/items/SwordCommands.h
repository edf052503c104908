#pragma once
// Enhancing a sword's grades, asked and run by the sword dialogs (see gods/GodCommands.h for the
// quote-then-run pattern).
#include "game/gods/GodCommands.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GodData;
class ItemData;

namespace commands {

// Whether the menu offers sword enhancement: every grade raise takes a stone.
bool CanChooseSwordEnhancement(const GodData& god);
// The grade ENH_WPN_OFN, ENH_WPN_DEF or ENH_WPN_TRK raises.
GRADE SwordGrade(const ItemData& sword, COMMAND c);
// One grade up for its price in gold and one stone; refused at S.
Quote QuoteEnhanceSword(const GodData& god, const ItemData& sword, COMMAND c);
// Pays the quoted price and starts raising the grade.
void EnhanceSword(GodData& god, ItemData& sword, COMMAND c);

}  // namespace commands
}  // namespace talvenor::game
