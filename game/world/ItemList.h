#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/world/ItemData.h"

namespace talvenor::game {

class GameDataController;
struct ItemContent;

// The registry of every item of the main scene. It owns the catalogue records and the two
// search findings and drives the catalogue's durability recovery each frame. What a search
// finds is the searching god's rule (game/gods/GodCommands.h); this only keeps the records.
class ItemList : public engine::Behaviour {
  public:
    ItemList();

    GameDataController* gdc = nullptr;
    // The catalogue in authored order.
    std::vector<std::unique_ptr<ItemData>> itemDataList;
    ItemData goldItemData;
    ItemData enhancementStoneItemData;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // Replaces the catalogue with the authored entries, in their order.
    void ApplyContent(const std::vector<ItemContent>& items);
    // Appends one record (the loader and tests build catalogues this way).
    ItemData* AddItem(std::unique_ptr<ItemData> item);
    void SetGameDataController(GameDataController* controller);

    // By name, or by a former name a save written before a rename still uses.
    ItemData* GetItemData(const std::string& name) const;
    // The names item records may be stored under: every item's name, then its former names.
    std::vector<std::string> StoredNames() const;
    void ResetAllOwnership();
    void DeleteAllItems();
    int32_t GetOwnedItemAmount(GOD god) const;
    int32_t GetEquippableItemAmount(GOD god) const;
    ItemData* GetNextEquipItem(GOD god) const;
    ItemData* GetEnhancementStoneItemData() { return &enhancementStoneItemData; }
    std::vector<ItemData*> GetOwnedWeaponsList(GOD god) const;
    std::vector<ItemData*> GetOwnedBooksList(GOD god) const;
    void GetAllOwnedItems(GOD takingGod, GOD takenGod);

    // Every catalogue record back at full durability, as when the main scene starts.
    void RestoreAllDurability();
};

}  // namespace talvenor::game
