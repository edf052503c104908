/*
 * Holds one god's sort values as a snapshot and writes them into the texts of a row. SetGodData
 * fills the snapshot, copies eight of its values to the named fields and shows the national view.
 * The two Show methods then swap what the four columns display without asking the god again, and
 * SortKeyValue serves the same snapshot for sorting, so order and numbers agree.
 */
#include "game/mainscene/GodNodeController.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/mainscene/GodDataBoxController.h"

namespace talvenor::game {

namespace dp = dialog_parts;

// Null clears godData but leaves the old numbers and texts. The text nodes must be assigned before
// the call, because the values are written to them here.
void GodNodeController::SetGodData(GodData* gd) {
    godData = gd;
    if (gd == nullptr) return;
    // Fill the whole snapshot before the reads below, which would otherwise return the earlier
    // values.
    for (size_t k = 0; k < sortValues_.size(); ++k)
        sortValues_[k] = gd->SortValue(static_cast<GODLIST_SORT_KEY>(k));
    regionAmount = SortKeyValue(GODLIST_SORT_KEY::REGION_AMOUNT);
    heartAmount = SortKeyValue(GODLIST_SORT_KEY::HEART);
    economyAmount = SortKeyValue(GODLIST_SORT_KEY::ECONOMY);
    goldAmount = SortKeyValue(GODLIST_SORT_KEY::GOLD);
    terrBattle = SortKeyValue(GODLIST_SORT_KEY::TERR_BATTLE);
    chrnBattle = SortKeyValue(GODLIST_SORT_KEY::CHR_BATTLE);
    intellect = SortKeyValue(GODLIST_SORT_KEY::DEV);
    speed = SortKeyValue(GODLIST_SORT_KEY::SPEED);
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

// A key past SWORD, the last one stored, gives 0 instead of reading beyond the array.
int32_t GodNodeController::SortKeyValue(GODLIST_SORT_KEY key) const {
    const auto k = static_cast<size_t>(key);
    return k < sortValues_.size() ? sortValues_[k] : 0;
}

}  // namespace talvenor::game
