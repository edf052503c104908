#pragma once
#include "engine/Behaviour.h"

namespace talvenor::engine {
class Node;
class Toggle;
class ToggleGroup;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class ItemData;
class ItemScrollController;

// One row of the sword list: the sword's name, durability, three grades and special attack,
// with the switch that chooses it in battle.
class ItemNodeController : public engine::Behaviour {
  public:
    static constexpr float kNameFontSize = 24;
    GameDataController* gdc = nullptr;
    ItemData* itemData = nullptr;
    engine::Toggle* toggle = nullptr;
    ItemScrollController* itemScrollCtr = nullptr;
    engine::Node* itemNameText = nullptr;
    engine::Node* itemDurabilityText = nullptr;
    engine::Node* itemOffenseText = nullptr;
    engine::Node* itemDefenseText = nullptr;
    engine::Node* itemTrickText = nullptr;
    engine::Node* itemSpecialText = nullptr;
    engine::ToggleGroup* toggleGroup = nullptr;
    engine::Node* highlightImage = nullptr;

    void Update(float dt) override;

    void SetItemData(ItemData* id);
    ItemData* GetItemData() const { return itemData; }
    // A tap on the row. Only the player's own sword reacts, and only while the player's god is
    // idle in the main mode with a stone to spend: any running command would be replaced.
    void OnClickWeapon();
};

}  // namespace talvenor::game
