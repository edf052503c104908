#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
class Scene;
class ToggleGroup;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class GodData;
class ItemData;
class ItemNodeController;
class MessageBoxController;
class SwordListBattle;
class EnhanceWeaponMsgBoxController;

// The scrollable list of one god's swords. One dialog serves three uses: looking at any god's
// swords, choosing the player's sword in battle, and choosing the sword to enhance.
class ItemScrollController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    // Shown when the player confirms the equip list with no sword chosen.
    MessageBoxController* noWeaponConfirmMBC = nullptr;
    engine::Node* contentObj = nullptr;
    engine::Node* buttonsViewItemListObj = nullptr;
    engine::Node* buttonsEquipWeaponObj = nullptr;
    engine::ToggleGroup* toggleGroup = nullptr;
    // The player's battle, set by the battle when it starts; none outside a playable scene.
    SwordListBattle* playerBattle = nullptr;
    bool initiallyEquipped = false;
    SCROLL_MODE scrollMode = SCROLL_MODE::VIEW;
    EnhanceWeaponMsgBoxController* enhWpnMsgBoxCtr = nullptr;
    // Kept while the scene lives, so the list reopens the way the player last sorted it.
    ITEM_LIST_SORT_KEY lastItemSortKey = ITEM_LIST_SORT_KEY::DUR;
    GOD shownGod = GOD::NONE;

    static constexpr float kRowHeight = 84;

    void Start() override;

    void InitializeItemScroll(GOD god, SCROLL_MODE scroll_mode);
    void OpenView(GodData* gd);
    void OpenEquip();
    void Equip();
    void Disarm();
    void OpenEnhance();
    void OnClickEnhanceWeapon(ItemData* item_data);
    void Close();
    void SortByDurability();
    void SortByOffense();
    void SortBySpecialAttack();
    void SortByDefense();
    void SortByTrick();
    void SortByLastSortKey();
    void Sort(ITEM_LIST_SORT_KEY sort_key);

    // The rows in the order shown, top first.
    std::vector<ItemNodeController*> Rows() const;

    // Sort weight of a sword under a key; higher sorts first.
    static int32_t SortWeight(const ItemData& item, ITEM_LIST_SORT_KEY key);

  private:
    void FindScene();
    void LayOutRows(const std::vector<ItemNodeController*>& rows);

    std::vector<ItemNodeController*> rows_;
};

// Builds the sword list dialog under `parent` with its sort buttons ("swordSortDUR",
// "swordSortOFF", "swordSortDEF", "swordSortTRK", "swordSortSPC"), its close button
// ("swordListClose"), the equip buttons ("swordListEquip", "swordListDisarm") and the no-sword
// dialog ("noSwordOK"). Rows are named "swordRow_" + the sword's English name.
ItemScrollController* BuildItemScroll(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
