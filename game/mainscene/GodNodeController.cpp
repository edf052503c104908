#include "game/mainscene/GodNodeController.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/mainscene/GodDataBoxController.h"

namespace talvenor::game {

namespace dp = dialog_parts;

void GodNodeController::SetGodData(GodData* gd) {
    godData = gd;
    if (gd == nullptr) return;
    regionAmount = gd->regionAmount;
    heartAmount = gd->heart;
    economyAmount = gd->economy;
    goldAmount = gd->gold;
    terrBattle = gd->GetTerritorialBattleOffense(false);
    chrnBattle = gd->GetChronicalBattleOffense(false);
    intellect = gd->GetIntellect(false);
    speed = gd->GetSpeed(false);
    dp::SetText(godNameText, gd->GetNameText());
    if (imageSquare != nullptr) imageSquare->color = {gd->color.r, gd->color.g, gd->color.b, 1};
    ShowNationalParameters();
}

void GodNodeController::ShowNationalParameters() {
    dp::SetText(column1Text, std::to_string(regionAmount));
    dp::SetText(column2Text, std::to_string(heartAmount));
    dp::SetText(column3Text, std::to_string(economyAmount));
    dp::SetText(column4Text, std::to_string(goldAmount));
}

void GodNodeController::ShowAbilityParameters() {
    dp::SetText(column1Text, std::to_string(terrBattle));
    dp::SetText(column2Text, std::to_string(chrnBattle));
    dp::SetText(column3Text, std::to_string(intellect));
    dp::SetText(column4Text, std::to_string(speed));
}

void GodNodeController::OpenGodDataBox() {
    if (godDataBoxCtr != nullptr && godData != nullptr) godDataBoxCtr->Open(godData);
}

void GodNodeController::Delete() {
    // Gone from name look-ups and taps at once; the node itself goes at the end of the frame.
    node()->SetName("godRowRemoved");
    node()->SetActive(false);
    scene()->Destroy(node());
}

int32_t GodNodeController::SortKeyValue(GODLIST_SORT_KEY key) const {
    switch (key) {
        case GODLIST_SORT_KEY::REGION_AMOUNT:
            return regionAmount;
        case GODLIST_SORT_KEY::GOLD:
            return goldAmount;
        case GODLIST_SORT_KEY::HEART:
            return heartAmount;
        case GODLIST_SORT_KEY::ECONOMY:
            return economyAmount;
        case GODLIST_SORT_KEY::TERR_BATTLE:
            return terrBattle;
        case GODLIST_SORT_KEY::CHR_BATTLE:
            return chrnBattle;
        case GODLIST_SORT_KEY::DEV:
            return intellect;
        case GODLIST_SORT_KEY::SPEED:
            return speed;
        default:
            return 0;
    }
}

}  // namespace talvenor::game
