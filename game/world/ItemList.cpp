/*
 * Keeps the item records and answers who owns what and which item a god takes up next.
 * ApplyContent builds each record and hands it to AddItem, which stamps it with the controller;
 * SetGameDataController stamps them again when the controller arrives later. Update checks the
 * clock once and lets the records recover. The raw pointers to catalogue records belong to this
 * list and dangle once ApplyContent or DeleteAllItems clears it.
 */
#include "game/world/ItemList.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

// The findings are members, not entries of itemDataList, so the name look-up, the counts and the
// recovery never meet them. Their grades are cleared because a fresh ItemData starts at B.
ItemList::ItemList() {
    goldItemData.itemType = ITEM_TYPE::GOLD;
    // The English name is the finding's identifier in saves, so it stays as written here.
    goldItemData.name = "Gold";
    goldItemData.nameJPN = FixedText("items.finding.gold").ja;
    goldItemData.offense = goldItemData.defense = goldItemData.trick = GRADE::NONE;
    enhancementStoneItemData.itemType = ITEM_TYPE::ENH_STONE;
    enhancementStoneItemData.name = "Enhancement Stone";
    enhancementStoneItemData.nameJPN = FixedText("items.finding.stone").ja;
    enhancementStoneItemData.offense = enhancementStoneItemData.defense =
        enhancementStoneItemData.trick = GRADE::NONE;
}

void ItemList::Awake() {
    if (gdc == nullptr) SetGameDataController(scene()->FindBehaviour<GameDataController>());
}

// A second try for a controller that was not in the scene yet at Awake; one already set is kept.
void ItemList::Start() {
    if (gdc == nullptr) SetGameDataController(scene()->FindBehaviour<GameDataController>());
}

void ItemList::SetGameDataController(GameDataController* controller) {
    gdc = controller;
    goldItemData.gdc = controller;
    enhancementStoneItemData.gdc = controller;
    for (auto& item : itemDataList) item->gdc = controller;
}

void ItemList::Update(float dt) {
    // One look at the clock for the whole catalogue: every item would ask the same question.
    const bool flows =
        gdc != nullptr && gdc->currentGameMode == GAME_MODE::MAIN && !gdc->TimeFlowHalted();
    if (!flows) return;
    for (auto& item : itemDataList) item->RecoverDurability(dt, true);
}

void ItemList::ApplyContent(const std::vector<ItemContent>& items) {
    itemDataList.clear();
    itemDataList.reserve(items.size());
    for (const ItemContent& c : items) {
        auto item = std::make_unique<ItemData>();
        item->ApplyContent(c);
        AddItem(std::move(item));
    }
}

// The returned pointer survives later additions, since a growing vector moves only the unique_ptr
// and the record stays in place.
ItemData* ItemList::AddItem(std::unique_ptr<ItemData> item) {
    item->gdc = gdc;
    itemDataList.push_back(std::move(item));
    return itemDataList.back().get();
}

// Two passes, so that a current name wins over another item's former name wherever the two stand
// in the catalogue.
ItemData* ItemList::GetItemData(const std::string& name) const {
    for (const auto& item : itemDataList)
        if (item->name == name) return item.get();
    for (const auto& item : itemDataList)
        for (const std::string& old : item->formerNames)
            if (old == name) return item.get();
    return nullptr;
}

std::vector<std::string> ItemList::StoredNames() const {
    std::vector<std::string> names;
    names.reserve(itemDataList.size());
    for (const auto& item : itemDataList)
        if (item) names.push_back(item->name);
    for (const auto& item : itemDataList)
        if (item) names.insert(names.end(), item->formerNames.begin(), item->formerNames.end());
    return names;
}

void ItemList::ResetAllOwnership() {
    for (auto& item : itemDataList) item->ownerGod = GOD::NONE;
}

void ItemList::DeleteAllItems() {
    itemDataList.clear();
}

int32_t ItemList::GetOwnedItemAmount(GOD god) const {
    return static_cast<int32_t>(std::count_if(itemDataList.begin(), itemDataList.end(),
                                              [god](const auto& i) { return i->ownerGod == god; }));
}

// An item worn down to 0 stays owned but drops out of this count until it recovers.
int32_t ItemList::GetEquippableItemAmount(GOD god) const {
    return static_cast<int32_t>(
        std::count_if(itemDataList.begin(), itemDataList.end(),
                      [god](const auto& i) { return i->ownerGod == god && i->durability > 0; }));
}

// Walks the catalogue in order and considers a usable item only if its durability is no lower and
// its grade total is higher than the thresholds. On HARD each such item replaces the last: with
// durability and total of 3/9, 5/6 and 5/12, the first is taken, the second skipped and the third
// returned. On other levels a random roll decides about each replacement. Returns null when
// nothing qualifies.
ItemData* ItemList::GetNextEquipItem(GOD god) const {
    ItemData* chosen = nullptr;
    int32_t durabilityThreshold = 0;
    int32_t gradeThreshold = 0;
    const bool hard = gdc != nullptr && gdc->gameLevel == GAME_LEVEL::HARD;
    for (const auto& item : itemDataList) {
        if (item->ownerGod != god) continue;
        if (item->durability < 1 || item->durability < durabilityThreshold) continue;
        if (item->GetTotalGradeInt() <= gradeThreshold) continue;
        // The first candidate is taken without a roll, so a god owning a usable graded item is not
        // left with null.
        if (chosen == nullptr || hard) {
            chosen = item.get();
        } else if (runtime().Get<engine::IRandom>()->Range(0, 99) > 50) {
            chosen = item.get();
        }
        durabilityThreshold = item->durability;
        gradeThreshold = item->GetTotalGradeInt();
    }
    return chosen;
}

std::vector<ItemData*> ItemList::GetOwnedWeaponsList(GOD god) const {
    std::vector<ItemData*> out;
    for (const auto& item : itemDataList)
        if (item->ownerGod == god && item->itemType == ITEM_TYPE::WEAPON) out.push_back(item.get());
    return out;
}

std::vector<ItemData*> ItemList::GetOwnedBooksList(GOD god) const {
    std::vector<ItemData*> out;
    for (const auto& item : itemDataList)
        if (item->ownerGod == god && item->itemType == ITEM_TYPE::BOOK) out.push_back(item.get());
    return out;
}

// With NONE as takingGod the items become unowned.
void ItemList::GetAllOwnedItems(GOD takingGod, GOD takenGod) {
    // Unowned items are nobody's to hand over.
    if (takenGod == GOD::NONE) return;
    for (auto& item : itemDataList)
        if (item->ownerGod == takenGod) item->ownerGod = takingGod;
}

void ItemList::RestoreAllDurability() {
    for (auto& item : itemDataList) item->durability = item->maxDurability;
}

}  // namespace talvenor::game
