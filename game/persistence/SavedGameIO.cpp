/*
 * Carries one game between the live scene and a stored file, with plain records in between:
 * RecordOf turns a god or an item into a record, Apply puts a record back, and rectangles pass
 * through RectangleRecords. Gods and items are read onto a record of the running object, so
 * entries the file lacks can keep their running value. Read takes the game values, items, gods and
 * rectangles in that order, because later steps use earlier ones, and then recomputes what follows
 * from them. Copy and Validate need no scene; they walk the list from ValuesOfGame, which has to
 * name the values that Write stores.
 */
#include "game/persistence/SavedGameIO.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/persistence/EnumEntry.h"
#include "game/persistence/RectangleRecords.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"

namespace talvenor::game {

using engine::Log;
using engine::StoreType;
using Kind = GameFileAccess::Kind;

static_assert(ItemRecord::kMaxRecoverSec == ItemData::kSecsPerDurabilityPoint,
              "the check of a stored recovery timer must follow the rule");

namespace {

// The braces below fill RectangleRecord by position: region, god, first year, last year. Swapping
// the two year fields in that struct would swap the years here without a compile error.
std::vector<RectangleRecord> RecordsOf(const std::vector<OccupiedRegionController*>& orcs) {
    std::vector<RectangleRecord> records;
    records.reserve(orcs.size());
    for (const OccupiedRegionController* orc : orcs)
        records.push_back({orc->occupiedRegionID, orc->occupingGod, orc->fromYear, orc->toYear});
    return records;
}

// The table controller's list counts when there is one, otherwise the game data controller's own.
// Write and ReadNormalRectangles both come through here, so what is saved and what is cleared
// before a load are chosen in the same way.
std::vector<OccupiedRegionController*> NormalRectangles(const GameDataController& gdc) {
    return gdc.ctc ? gdc.ctc->GetAllNormalORCList() : gdc.GetAllNormalORCList();
}

// Asks the table controller if there is one, else searches the scene, which must then exist. The
// search skips objects with the destroying flag, so a rectangle that Remove has just taken away is
// not written or removed a second time.
std::vector<OccupiedRegionController*> ExpandingRectangles(const GameDataController& gdc) {
    if (gdc.ctc) return gdc.ctc->GetAllExpandingORCList();
    std::vector<OccupiedRegionController*> list;
    for (OccupiedRegionController* orc : gdc.scene()->FindBehaviours<OccupiedRegionController>())
        if (orc->IsExpandingObject() && !orc->destroying) list.push_back(orc);
    return list;
}

// The flag is set first and by itself hides the rectangle from the scene search in
// ExpandingRectangles, whether or not it has a node. The node is switched off before it is handed
// to the scene's Destroy.
void Remove(OccupiedRegionController& orc) {
    orc.destroying = true;
    if (orc.node()) {
        orc.node()->SetActive(false);
        if (orc.scene()) orc.scene()->Destroy(orc.node());
    }
}

// The part an item's record was stored under: its name, or for a save written before the item
// was renamed, the first former name that is there.
std::string StoredItemPart(GameFileAccess& file, const ItemData& item) {
    // The current name is tried first, so once an item has a record under its new name, one left
    // under a former name is ignored. With no record at all the current part comes back, the
    // caller's read finds nothing there and the item is skipped.
    const std::string current = SavedGameIO::ItemPart(item.name);
    if (file.Exists(current, GameFileAccess::kItemTag)) return current;
    for (const std::string& old : item.formerNames) {
        std::string part = SavedGameIO::ItemPart(old);
        if (file.Exists(part, GameFileAccess::kItemTag)) return part;
    }
    return current;
}

// The catalogue items that have a place in the save: every entry of the registry, in order.
std::vector<ItemData*> CatalogueItems(const GameDataController& gdc) {
    // The pointers are borrowed from the registry and are good only while it keeps its items. Null
    // entries are left out, and without a registry the result is empty, so items are then neither
    // written nor read.
    std::vector<ItemData*> items;
    if (!gdc.itemList) return items;
    items.reserve(gdc.itemList->itemDataList.size());
    for (const auto& item : gdc.itemList->itemDataList)
        if (item) items.push_back(item.get());
    return items;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records of the scene's objects

GodRecord SavedGameIO::RecordOf(const GodData& gd) {
    // Serves saving and is also the starting point of a load: whatever the stored lists do not
    // overwrite goes back through Apply as it was. A new field must therefore be added both here
    // and in Apply; with Apply alone, a save that lacks the entry would reset the field to the
    // record's default.
    GodRecord r;
    r.originRegionID = gd.originRegionID;
    r.mainBGM = gd.mainBGM;
    r.heart = gd.heart;
    r.gold = gd.gold;
    r.economy = gd.economy;
    r.territorialBattleOffense = gd.territorialBattleOffense;
    r.chronicalBattleOffense = gd.chronicalBattleOffense;
    r.intellect = gd.intellect;
    r.speed = gd.speed;
    r.enhancementStoneAmount = gd.enhancementStoneAmount;
    r.commandInProgress = gd.commandInProgress;
    r.previousCIP = gd.previousCIP;
    r.initialCommandParameterAmount = gd.initialCommandParameterAmount;
    r.goldToConsumeInThisCommand = gd.goldToConsumeInThisCommand;
    r.fromYear = gd.fromYear;
    r.imageGod = gd.imageGod;
    r.maxGold = gd.maxGold;
    r.maxHeart = gd.maxHeart;
    r.maxTerritorialBattleOffense = gd.maxTerritorialBattleOffense;
    r.maxChronicalBattleOffense = gd.maxChronicalBattleOffense;
    r.maxIntellect = gd.maxIntellect;
    r.maxSpeed = gd.maxSpeed;
    r.experience = gd.experience;
    // Goes into the record but is the one number Apply does not take back; Read calls
    // UpdateRegionAmount once the rectangles are rebuilt.
    r.regionAmount = gd.regionAmount;
    r.enhanceCommandSpeed = gd.enhanceCommandSpeed;
    r.enhancingTerrOfnAmount = gd.enhancingParametersData.enhancingTerrOfnAmount;
    r.enhancingChrnOfnAmount = gd.enhancingParametersData.enhancingChrnOfnAmount;
    r.enhancingIntAmount = gd.enhancingParametersData.enhancingIntAmount;
    r.enhancingSpeedAmount = gd.enhancingParametersData.enhancingSpeedAmount;
    r.secPassedFromLastIncome = gd.secPassedFromLastIncome;
    r.totalIncreasedParameterAmount = gd.totalIncreasedParameterAmount;
    r.totalSecsPassedInCommand = gd.totalSecsPassedInCommand;
    r.secsLeftUntilNextCommand = gd.secsLeftUntilNextCommand;
    r.totalParameterIncreaseAmountPerCommand = gd.totalParameterIncreaseAmountPerCommand;
    r.totalSecsPerCommand = gd.totalSecsPerCommand;
    r.color = gd.color;
    // A god without a node gives an empty label, which Apply treats as no name to set.
    r.label = gd.node() ? gd.node()->name() : std::string();
    r.nameEnglish = gd.nameEnglish;
    r.nameJapanese = gd.nameJapanese;
    // A pointer means nothing in a file, so the item goes in by name and Apply looks that name up
    // in the catalogue. No item becomes the empty name.
    r.enhancingItemName = gd.enhancingItemData ? gd.enhancingItemData->name : std::string();
    return r;
}

// Assigns the numbers as they come, with no checks of its own, so a range check has to happen
// while the record is being read, before this call.
void SavedGameIO::Apply(const GodRecord& r, GodData& gd, const ItemList* items, bool set_label) {
    gd.originRegionID = r.originRegionID;
    gd.mainBGM = r.mainBGM;
    gd.heart = r.heart;
    gd.gold = r.gold;
    gd.economy = r.economy;
    gd.territorialBattleOffense = r.territorialBattleOffense;
    gd.chronicalBattleOffense = r.chronicalBattleOffense;
    gd.intellect = r.intellect;
    gd.speed = r.speed;
    gd.enhancementStoneAmount = r.enhancementStoneAmount;
    gd.commandInProgress = r.commandInProgress;
    gd.previousCIP = r.previousCIP;
    gd.initialCommandParameterAmount = r.initialCommandParameterAmount;
    gd.goldToConsumeInThisCommand = r.goldToConsumeInThisCommand;
    gd.fromYear = r.fromYear;
    gd.imageGod = r.imageGod;
    gd.maxGold = r.maxGold;
    gd.maxHeart = r.maxHeart;
    gd.maxTerritorialBattleOffense = r.maxTerritorialBattleOffense;
    gd.maxChronicalBattleOffense = r.maxChronicalBattleOffense;
    gd.maxIntellect = r.maxIntellect;
    gd.maxSpeed = r.maxSpeed;
    gd.experience = r.experience;
    gd.enhanceCommandSpeed = r.enhanceCommandSpeed;
    gd.enhancingParametersData.enhancingTerrOfnAmount = r.enhancingTerrOfnAmount;
    gd.enhancingParametersData.enhancingChrnOfnAmount = r.enhancingChrnOfnAmount;
    gd.enhancingParametersData.enhancingIntAmount = r.enhancingIntAmount;
    gd.enhancingParametersData.enhancingSpeedAmount = r.enhancingSpeedAmount;
    gd.secPassedFromLastIncome = r.secPassedFromLastIncome;
    gd.totalIncreasedParameterAmount = r.totalIncreasedParameterAmount;
    gd.totalSecsPassedInCommand = r.totalSecsPassedInCommand;
    gd.secsLeftUntilNextCommand = r.secsLeftUntilNextCommand;
    gd.totalParameterIncreaseAmountPerCommand = r.totalParameterIncreaseAmountPerCommand;
    gd.totalSecsPerCommand = r.totalSecsPerCommand;
    // Copied channel by channel: anything else the colour type holds keeps the value it has on the
    // god.
    gd.color.r = r.color.r;
    gd.color.g = r.color.g;
    gd.color.b = r.color.b;
    gd.nameEnglish = r.nameEnglish;
    gd.nameJapanese = r.nameJapanese;
    // An empty name would leave the object without a label in logs and look-ups by name.
    if (set_label && gd.node() && !r.label.empty()) gd.node()->SetName(r.label);
    // Cleared before the look-up, so that an empty name, a missing catalogue or an unknown item
    // leaves no pointer from the game that ran before.
    gd.enhancingItemData = nullptr;
    if (!r.enhancingItemName.empty() && items) {
        gd.enhancingItemData = items->GetItemData(r.enhancingItemName);
        if (!gd.enhancingItemData)
            Log::Info("Enhancing item not in the catalogue: " + r.enhancingItemName);
    }
}

ItemRecord SavedGameIO::RecordOf(const ItemData& item) {
    // Each field taken here is put back by the item Apply below, so an item that is recorded and
    // applied without a read in between comes out unchanged.
    ItemRecord r;
    r.durability = item.durability;
    r.maxDurability = item.maxDurability;
    r.offense = item.offense;
    r.defense = item.defense;
    r.trick = item.trick;
    r.fromYear = item.fromYear;
    r.toYear = item.toYear;
    r.originRegionID = item.originRegionID;
    r.ownerGod = item.ownerGod;
    r.proficiency = item.proficiency;
    r.recoverSec = item.recoverSec;
    return r;
}

// Replaces the owner along with the rest. LoadForNewGamePlus relies on clearing the ownership
// after its last call of this.
void SavedGameIO::Apply(const ItemRecord& r, ItemData& item) {
    item.durability = r.durability;
    item.maxDurability = r.maxDurability;
    item.offense = r.offense;
    item.defense = r.defense;
    item.trick = r.trick;
    item.fromYear = r.fromYear;
    item.toYear = r.toYear;
    item.originRegionID = r.originRegionID;
    item.ownerGod = r.ownerGod;
    item.proficiency = r.proficiency;
    item.recoverSec = r.recoverSec;
}

// ---------------------------------------------------------------------------------------------
// Writing

bool SavedGameIO::Write(GameDataController& gdc, GameFileAccess& file,
                        const engine::LocalDateTime& now) {
    // The results are joined with &=, which does not short-circuit: after one failed write the
    // remaining values are still attempted, and the caller gets false at the end.
    bool ok = true;
    ok &= file.Write("", kGameLevel, static_cast<int32_t>(gdc.gameLevel));
    ok &= file.Write("", kPlayerGod, static_cast<int32_t>(gdc.playerGod));
    ok &= file.Write("", kPlayedSecs, gdc.playedSecs);
    ok &= file.Write("", kPassedMainSceneSecs, gdc.passedMainSceneSecs);
    ok &= file.Write("", kSecsUntilNewGodAppearance, gdc.secsUntilNewGodAppearance);
    ok &= file.Write("", kGameSavedDateTime, now);

    ok &= WriteGods(gdc, file);

    // Items are written under their current name, even if they were loaded from a former one.
    // StoredItemPart looks there first, so the next load takes this record and not the old one.
    for (const ItemData* item : CatalogueItems(gdc)) {
        const ItemRecord r = RecordOf(*item);
        ok &= file.Write(ItemPart(item->name), GameFileAccess::kItemTag, r.ToList());
        ok &= file.Write(ItemPart(item->name), kFloatList, r.ToFloatList());
    }

    // A dead god's rectangles are already gone from the table; one that lingers this frame is
    // not written. The amount counts the records written, so a reader's stride is always 4.
    std::vector<OccupiedRegionController*> normal;
    // A rectangle whose god has no object is kept, since only a god found and dead rules it out.
    // With seven rectangles, two of them a dead god's, five go into the list and the amount
    // written is 5.
    for (OccupiedRegionController* orc : NormalRectangles(gdc)) {
        const GodData* owner = gdc.GetGodData(orc->occupingGod);
        if (owner && owner->commandInProgress == COMMAND::DEAD) continue;
        normal.push_back(orc);
    }
    ok &= file.Write("", kOrcAmount, static_cast<int32_t>(normal.size()));
    ok &= file.Write("", kOrcList, RectangleRecords::Encode(RecordsOf(normal)));

    // No filter by command here. The decision falls on loading, where ReadExpandingRectangles
    // takes only records of gods that are colonizing.
    const std::vector<OccupiedRegionController*> expanding = ExpandingRectangles(gdc);
    ok &= file.Write("", kExpandingOrcAmount, static_cast<int32_t>(expanding.size()));
    ok &= file.Write("", kExpandingOrcList, RectangleRecords::Encode(RecordsOf(expanding)));
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Reading

void SavedGameIO::Read(GameDataController& gdc, GameFileAccess& file) {
    // Each game value is read by itself, and one that is missing leaves its member alone. The
    // enumerations go through ReadEnumEntry with the address of the entry instead of being cast
    // straight from the stored number.
    if (auto v = file.ReadAs<int32_t>("", kGameLevel, StoreType::Int, Kind::GameValue))
        ReadEnumEntry(gdc.gameLevel, *v, file.Address("", kGameLevel));
    // Must be read before the god loop below, which compares each god with playerGod, and before
    // playerGodData is looked up at the end.
    if (auto v = file.ReadAs<int32_t>("", kPlayerGod, StoreType::Int, Kind::GameValue))
        ReadEnumEntry(gdc.playerGod, *v, file.Address("", kPlayerGod));
    if (auto v = file.ReadAs<float>("", kPlayedSecs, StoreType::Float, Kind::GameValue))
        gdc.playedSecs = *v;
    if (auto v = file.ReadAs<float>("", kPassedMainSceneSecs, StoreType::Float, Kind::GameValue))
        gdc.passedMainSceneSecs = *v;
    if (auto v =
            file.ReadAs<float>("", kSecsUntilNewGodAppearance, StoreType::Float, Kind::GameValue))
        gdc.secsUntilNewGodAppearance = *v;

    // The items' owners are set in this loop, so it has to run before the sword counts near the
    // end, which go by ownership.
    for (ItemData* item : CatalogueItems(gdc)) {
        const std::string part = StoredItemPart(file, *item);
        auto list = file.ReadAs<std::vector<int32_t>>(part, GameFileAccess::kItemTag,
                                                      StoreType::IntList, Kind::ItemOrRectangle);
        // Without an int list the item is left entirely alone, its recovery timer included; the
        // reset of the timer below applies only to items that have a record.
        if (!list) continue;
        ItemRecord r = RecordOf(*item);
        r.ReadList(*list, file.Address(part, GameFileAccess::kItemTag));
        // Saves from before the timer was kept have no float list: the repair starts afresh
        // rather than going on from the game that ran before the load.
        r.recoverSec = 0;
        if (auto floats = file.ReadAs<std::vector<float>>(part, kFloatList, StoreType::FloatList,
                                                          Kind::Added))
            r.ReadFloatList(*floats, file.Address(part, kFloatList));
        Apply(r, *item);
    }

    // Length of the player god's int list. It shows at the end whether the save is older than the
    // speed-up entry, and stays 0 if that god has no object or no list.
    size_t playerInts = 0;
    for (GodData* gd : gdc.GetGodDataList()) {
        const size_t ints = ReadGod(*gd, file, gdc.itemList, true);
        if (gd->god == gdc.playerGod) playerInts = ints;
    }

    // Both calls need the gods read first: the normal rectangles of a dead god are skipped, and a
    // growing one is accepted only for a god whose command is COLONIZE. With the commands of the
    // former game still in place, the wrong records would be dropped.
    ReadNormalRectangles(gdc, file);
    ReadExpandingRectangles(gdc, file);

    // The region amount, the titles with their bonuses and the table's occupancy by year are not
    // read back: they follow the rectangles just built. Without this a god that was dead in the
    // running game would die again at its first tick, battles would count the bonuses of the game
    // that ran before the load, and colonization would look for blank years on that game's table.
    if (gdc.ctc) gdc.ctc->UpdateOccupyingGodByYear();
    for (GodData* gd : gdc.GetGodDataList()) {
        gd->UpdateRegionAmount();
        gd->CalculateTitleAndBonusParameters();
    }

    // Not saved: a god's sword count is its owned swords, counted afresh wherever it is shown.
    for (GodData* gd : gdc.GetGodDataList()) gd->UpdateSwordAmount();

    // The pointer may still be that of the former game's player, so it is looked up again for the
    // god just read. It can be null, hence the check below.
    gdc.playerGodData = gdc.GetGodData(gdc.playerGod);
    // An automatic save written before the speed-up entry existed stored the player's command
    // that had just ended, not the settled NONE; taken as it is, the next turn could end twice.
    if (gdc.playerGodData && GodRecord::WrittenBeforeSpeedUp(playerInts))
        gdc.playerGodData->previousCIP = COMMAND::NONE;
}

// Three lists are written for each god, and a failure in one does not stop the others or the gods
// after it.
bool SavedGameIO::WriteGods(GameDataController& gdc, GameFileAccess& file) {
    bool ok = true;
    for (const GodData* gd : gdc.GetGodDataList()) {
        const GodRecord r = RecordOf(*gd);
        const std::string part = GodPart(gd->god);
        ok &= file.Write(part, kIntList, r.ToIntList());
        ok &= file.Write(part, kFloatList, r.ToFloatList());
        ok &= file.Write(part, kStrList, r.ToStringList());
    }
    return ok;
}

// Stops at the gods' own records. The region amounts, titles, sword counts and playerGodData that
// Read refreshes afterwards are not touched here.
void SavedGameIO::ReadGods(GameDataController& gdc, GameFileAccess& file) {
    for (GodData* gd : gdc.GetGodDataList()) ReadGod(*gd, file, gdc.itemList, true);
}

// Passes false for the label, so the detached record's node, if it has one, is not renamed after
// the save being previewed.
void SavedGameIO::PreviewGod(GodData& detached, GameFileAccess& file, const ItemList* items) {
    ReadGod(detached, file, items, false);
}

// The three lists are independent: each one that is present overwrites its part of the record, and
// a missing one leaves that part at the god's current values. A god with a float list but no int
// list thus gets its floats and the answer is 0.
size_t SavedGameIO::ReadGod(GodData& gd, GameFileAccess& file, const ItemList* items,
                            bool set_label) {
    const std::string part = GodPart(gd.god);
    GodRecord r = RecordOf(gd);
    size_t ints_read = 0;
    if (auto ints =
            file.ReadAs<std::vector<int32_t>>(part, kIntList, StoreType::IntList, Kind::GodList)) {
        r.ReadIntList(*ints, file.Address(part, kIntList));
        ints_read = ints->size();
    }
    if (auto floats =
            file.ReadAs<std::vector<float>>(part, kFloatList, StoreType::FloatList, Kind::GodList))
        r.ReadFloatList(*floats);
    if (auto strs = file.ReadAs<std::vector<std::string>>(part, kStrList, StoreType::StringList,
                                                          Kind::GodList))
        r.ReadStringList(*strs);
    // Runs even when no list was found. The god then gets its own values back, but the enhancing
    // item is looked up again by name and ends up null when items is null.
    Apply(r, gd, items, set_label);
    return ints_read;
}

bool SavedGameIO::LoadForNewGamePlus(GameDataController& gdc, GodData& gd,
                                     engine::IDeviceStore& store) {
    // The file is picked by the god itself and not by the running game, so each god carries over
    // from the game stored under its own name.
    const std::string game = GameDataController::GetSavedDataFileName(gd.god);
    DeviceStoreGameFile file(store, game);
    const std::string part = GodPart(gd.god);
    Log::Info("Loading for new game plus: <" + game + part + ">");
    // Comes before the first change to the god or the items, so a false answer means that nothing
    // was altered.
    if (!store.FileExists(game)) return false;

    // Starts as the god's present state. The fields that are not carried over below stay that way
    // and are written back unchanged by Apply.
    GodRecord r = RecordOf(gd);
    if (auto ints =
            file.ReadAs<std::vector<int32_t>>(part, kIntList, StoreType::IntList, Kind::GodList)) {
        // Only the carried entries: the command, the clocks and the year start afresh.
        GodRecord stored = r;
        // The whole list is read into a scratch copy because ReadIntList fills the record as a
        // unit. If the save holds a heart of 80 and a command in progress, r takes the 80 while
        // its command stays that of the new game.
        stored.ReadIntList(*ints, file.Address(part, kIntList));
        r.originRegionID = stored.originRegionID;
        r.mainBGM = stored.mainBGM;
        r.heart = stored.heart;
        r.gold = stored.gold;
        r.economy = stored.economy;
        r.territorialBattleOffense = stored.territorialBattleOffense;
        r.chronicalBattleOffense = stored.chronicalBattleOffense;
        r.intellect = stored.intellect;
        r.speed = stored.speed;
        r.enhancementStoneAmount = stored.enhancementStoneAmount;
        r.imageGod = stored.imageGod;
        r.maxGold = stored.maxGold;
        r.maxHeart = stored.maxHeart;
        r.maxTerritorialBattleOffense = stored.maxTerritorialBattleOffense;
        r.maxChronicalBattleOffense = stored.maxChronicalBattleOffense;
        r.maxIntellect = stored.maxIntellect;
        r.maxSpeed = stored.maxSpeed;
        r.experience = stored.experience;
    }
    if (auto floats = file.ReadAs<std::vector<float>>(part, kFloatList, StoreType::FloatList,
                                                      Kind::GodList)) {
        // The same scratch copy again: the colour is the only thing taken from the float list.
        GodRecord stored = r;
        stored.ReadFloatList(*floats);
        r.color = stored.color;
    }
    if (auto strs = file.ReadAs<std::vector<std::string>>(part, kStrList, StoreType::StringList,
                                                          Kind::GodList)) {
        // The label and the enhancing item's name are not copied over, so r keeps those of the god
        // as it stands.
        GodRecord stored = r;
        stored.ReadStringList(*strs);
        r.nameEnglish = stored.nameEnglish;
        r.nameJapanese = stored.nameJapanese;
    }
    // False keeps the object's name, and r still holds that name as its label in any case.
    Apply(r, gd, gdc.itemList, false);

    // Takes the items' int lists alone. Unlike Read, this loop neither resets the recovery timer
    // nor reads the float list that holds it.
    for (ItemData* item : CatalogueItems(gdc)) {
        const std::string itemPart = StoredItemPart(file, *item);
        auto list = file.ReadAs<std::vector<int32_t>>(itemPart, GameFileAccess::kItemTag,
                                                      StoreType::IntList, Kind::ItemOrRectangle);
        if (!list) continue;
        ItemRecord ir = RecordOf(*item);
        ir.ReadList(*list, file.Address(itemPart, GameFileAccess::kItemTag));
        Apply(ir, *item);
    }
    // Has to follow the loop, because each Apply in it sets the owner stored in the old game.
    if (gdc.itemList) gdc.itemList->ResetAllOwnership();
    return true;
}

// Replaces the normal rectangles as a whole: the running ones go first, then one is created for
// each usable record. A missing list is decoded as an empty one, so the old rectangles disappear
// without replacement.
void SavedGameIO::ReadNormalRectangles(GameDataController& gdc, GameFileAccess& file) {
    const auto amount = file.ReadAs<int32_t>("", kOrcAmount, StoreType::Int, Kind::ItemOrRectangle);
    const auto list =
        file.ReadAs<std::vector<int32_t>>("", kOrcList, StoreType::IntList, Kind::ItemOrRectangle);
    // The helper returns its vector by value, so removing rectangles cannot disturb the list this
    // loop is walking.
    for (OccupiedRegionController* orc : NormalRectangles(gdc)) Remove(*orc);

    const auto records = RectangleRecords::Decode(amount, list.value_or(std::vector<int32_t>{}),
                                                  file.Address("", kOrcList));
    for (const RectangleRecord& r : records) {
        // A rectangle is created through its god's object, so a record whose god has none in the
        // scene is logged and dropped while the others go on.
        GodData* gd = gdc.GetGodData(r.occupingGod);
        if (!gd) {
            Log::Errorf("Rectangle of a god without an object: {}", ToName(r.occupingGod));
            continue;
        }
        // The counterpart of the filter in Write, for a stored list that still holds rectangles of
        // a dead god.
        if (gd->commandInProgress == COMMAND::DEAD) continue;
        gd->CreateNewORObject(r.occupiedRegionID, r.fromYear, r.toYear);
    }
}

void SavedGameIO::ReadExpandingRectangles(GameDataController& gdc, GameFileAccess& file) {
    // Removal comes before the pointers are cleared and before anything is created, otherwise the
    // new rectangles would be found and removed too.
    for (OccupiedRegionController* orc : ExpandingRectangles(gdc)) Remove(*orc);
    // These pointers would otherwise still name the objects just removed, and the check for a
    // second record below would take them for rectangles already restored.
    for (GodData* gd : gdc.GetGodDataList()) gd->expandingORCObject = nullptr;

    const auto amount =
        file.ReadAs<int32_t>("", kExpandingOrcAmount, StoreType::Int, Kind::ItemOrRectangle);
    const auto list = file.ReadAs<std::vector<int32_t>>("", kExpandingOrcList, StoreType::IntList,
                                                        Kind::ItemOrRectangle);
    const auto records = RectangleRecords::Decode(amount, list.value_or(std::vector<int32_t>{}),
                                                  file.Address("", kExpandingOrcList));
    for (const RectangleRecord& r : records) {
        GodData* gd = gdc.GetGodData(r.occupingGod);
        // Only a god still colonizing grows a rectangle; the others' records are stale.
        if (!gd || gd->commandInProgress != COMMAND::COLONIZE) continue;
        // One growing rectangle per god: a second record would leave an orphan on the table.
        if (gd->expandingORCObject) {
            Log::Errorf("A second colonization in progress of {} is dropped", ToName(gd->god));
            continue;
        }
        // A local that merely carries the region and the two years into CreateExpandingORC; it is
        // gone at the end of this pass.
        OccupiedRegionController range;
        range.occupiedRegionID = r.occupiedRegionID;
        range.fromYear = r.fromYear;
        range.toYear = r.toYear;
        gd->CreateExpandingORC(range);
    }
}

// ---------------------------------------------------------------------------------------------
// Copying and checking stored games

namespace {

// One stored value: where it is, the type it must have and the kind handed to the file with each
// read. The tag is a bare pointer, so it must point to text that outlives the list, such as the
// constants of SavedGameIO.
struct Value {
    std::string part;
    const char* tag;
    StoreType type;
    Kind kind;
};

// Lists the values of a game in the order Write stores them, and has to be kept in step with it: a
// value added to Write alone would be lost by Copy and passed over by Validate. Two gods and three
// items give 6 game values, 2 x 3 god lists, 3 x 2 item lists and 4 rectangle values, 22 in all.
std::vector<Value> ValuesOfGame(const std::vector<GOD>& gods,
                                const std::vector<std::string>& items) {
    std::vector<Value> values = {
        {"", SavedGameIO::kGameLevel, StoreType::Int, Kind::GameValue},
        {"", SavedGameIO::kPlayerGod, StoreType::Int, Kind::GameValue},
        {"", SavedGameIO::kPlayedSecs, StoreType::Float, Kind::GameValue},
        {"", SavedGameIO::kPassedMainSceneSecs, StoreType::Float, Kind::GameValue},
        {"", SavedGameIO::kSecsUntilNewGodAppearance, StoreType::Float, Kind::GameValue},
        {"", SavedGameIO::kGameSavedDateTime, StoreType::DateTime, Kind::GameValue},
    };
    for (GOD god : gods) {
        const std::string part = SavedGameIO::GodPart(god);
        values.push_back({part, SavedGameIO::kIntList, StoreType::IntList, Kind::GodList});
        values.push_back({part, SavedGameIO::kFloatList, StoreType::FloatList, Kind::GodList});
        values.push_back({part, SavedGameIO::kStrList, StoreType::StringList, Kind::GodList});
    }
    // Takes the names as given. Former names are not tried as in StoredItemPart, so an item stored
    // under one is covered only if the caller lists that name.
    for (const std::string& item : items) {
        const std::string part = SavedGameIO::ItemPart(item);
        values.push_back({part, "", StoreType::IntList, Kind::ItemOrRectangle});
        values.push_back({part, SavedGameIO::kFloatList, StoreType::FloatList, Kind::Added});
    }
    values.push_back({"", SavedGameIO::kOrcAmount, StoreType::Int, Kind::ItemOrRectangle});
    values.push_back({"", SavedGameIO::kOrcList, StoreType::IntList, Kind::ItemOrRectangle});
    values.push_back({"", SavedGameIO::kExpandingOrcAmount, StoreType::Int, Kind::ItemOrRectangle});
    values.push_back(
        {"", SavedGameIO::kExpandingOrcList, StoreType::IntList, Kind::ItemOrRectangle});
    return values;
}

}  // namespace

// Works on the stored values as they are, without records, so no entry is repaired, defaulted or
// dropped inside a list on the way.
bool SavedGameIO::Copy(GameFileAccess& from, GameFileAccess& to, const std::vector<GOD>& gods,
                       const std::vector<std::string>& items, const engine::LocalDateTime& now) {
    bool ok = true;
    for (const Value& v : ValuesOfGame(gods, items)) {
        // The comparison is by text, not by pointer. The time is written even if the source has
        // none, and in its usual place in the order.
        if (v.part.empty() && std::string_view(v.tag) == kGameSavedDateTime) {
            ok &= to.Write("", kGameSavedDateTime, now);
            continue;
        }
        // Values a save of an older version does not have are not there to copy, nor to report.
        if (!from.Exists(v.part, v.tag)) continue;
        // The result of the copy speaks of failed writes alone; checking types is the task of
        // Validate.
        if (auto value = from.Read(v.part, v.tag, v.type, v.kind))
            ok &= to.Write(v.part, v.tag, *value);
    }
    return ok;
}

// Stops at the first value that does not read as its type and touches error only then. An empty
// file passes, since absent values are skipped.
bool SavedGameIO::Validate(GameFileAccess& file, const std::vector<GOD>& gods,
                           const std::vector<std::string>& items, std::string& error) {
    for (const Value& v : ValuesOfGame(gods, items)) {
        // Presence is the reader's business; what is there must be of its type.
        if (!file.Exists(v.part, v.tag)) continue;
        if (!file.Read(v.part, v.tag, v.type, v.kind)) {
            error = fmt::format("{} is not of type {}", file.Address(v.part, v.tag),
                                engine::StoreTypeName(v.type));
            return false;
        }
    }
    return true;
}

}  // namespace talvenor::game
