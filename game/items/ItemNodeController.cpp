#include "game/items/ItemNodeController.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetUtil.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/EnhanceWeaponMsgBoxController.h"
#include "game/items/ItemScrollController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"

namespace talvenor::game {

namespace dp = dialog_parts;

void ItemNodeController::Update(float) {
    if (highlightImage != nullptr)
        highlightImage->SetActive(toggle != nullptr && toggle->node()->activeSelf() &&
                                  toggle->isOn());
}

void ItemNodeController::SetItemData(ItemData* id) {
    itemData = id;
    if (id == nullptr) return;
    dp::SetText(itemNameText, id->GetName());
    // Some names take three lines: the row keeps them whole in a smaller size.
    if (itemNameText != nullptr)
        if (auto* label = itemNameText->GetBehaviour<engine::TextLabel>())
            label->ShrinkToFit(kNameFontSize, 15);
    dp::SetText(itemDurabilityText,
                std::to_string(id->durability) + "/" + std::to_string(id->maxDurability));
    dp::SetText(itemOffenseText, EnhanceWeaponMsgBoxController::GradeLetter(id->offense));
    dp::SetText(itemDefenseText, EnhanceWeaponMsgBoxController::GradeLetter(id->defense));
    dp::SetText(itemTrickText, EnhanceWeaponMsgBoxController::GradeLetter(id->trick));
    dp::SetText(itemSpecialText, id->GetSpecialAttackStringShort());
    const engine::Color ink = id->durability <= 0 ? dp::kWornOut : dp::kInk;
    for (engine::Node* n : {itemNameText, itemDurabilityText, itemOffenseText, itemDefenseText,
                            itemTrickText, itemSpecialText})
        if (n != nullptr) n->color = ink;
}

void ItemNodeController::OnClickWeapon() {
    if (itemData == nullptr || gdc == nullptr || itemScrollCtr == nullptr) return;
    if (itemScrollCtr->scrollMode == SCROLL_MODE::BATTLE) {
        // Choosing a sword to fight with: anywhere on the row chooses it. A tap on the box
        // itself is the box's own, which also lets the player untick it.
        if (toggle == nullptr || !toggle->node()->activeSelf()) return;
        if (engine::IsUnder(runtime().PressedCanvasNode(), toggle->node())) return;
        if (!toggle->isOn()) toggle->SetIsOn(true);
        return;
    }
    GodData* player = gdc->playerGodData;
    if (player == nullptr || itemData->ownerGod != player->god) return;
    if (gdc->currentGameMode != GAME_MODE::MAIN) return;
    if (player->enhancementStoneAmount < 1) return;
    // Starting an enhancement replaces the god's command; from the information box a command may
    // be running, and its paid gold and growing rectangle would be lost.
    if (player->commandInProgress != COMMAND::NONE) return;
    if (itemScrollCtr->enhWpnMsgBoxCtr != nullptr) itemScrollCtr->enhWpnMsgBoxCtr->Open(itemData);
}

}  // namespace talvenor::game
