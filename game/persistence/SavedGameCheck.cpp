/*
 * Judges stored game files without loading them into the scene: whether one can be loaded, how its
 * game ended, and whether New Game Plus can draw on it. The two problem checks go from the file's
 * presence to a full validation and stop at the first failure, returning its reason. SavedGameEnd
 * gives no reason, so its NONE does not prove that a file is readable.
 */
#include "game/persistence/SavedGameCheck.h"

#include <vector>

#include "engine/services/IDeviceStore.h"
#include "game/gods/GodData.h"
#include "game/persistence/EnumEntry.h"
#include "game/persistence/GameFileAccess.h"
#include "game/persistence/GodRecord.h"
#include "game/persistence/SavedGameIO.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"

namespace talvenor::game {

std::string SavedGameProblem(engine::IDeviceStore& store, const std::string& filename,
                             const GameDataController& gdc, GOD fileGod) {
    if (!store.FileExists(filename)) return filename + " does not exist";
    const auto stored = store.LoadInt(filename, SavedGameIO::kPlayerGod);
    if (!stored) return filename + " names no player's god";
    const auto god = EnumFromStored<GOD>(*stored, filename + "?tag=" + SavedGameIO::kPlayerGod);
    // The value must be a known GOD and the scene must have data for it. The empty case is tested
    // first because the lines below dereference god.
    if (!god || !gdc.GetGodData(*god)) return filename + " names no god of this game";
    if (fileGod != GOD::NONE && *god != fileGod)
        return filename + " was played as " + ToName(*god) + ", not as " + ToName(fileGod);
    std::vector<GOD> gods;
    for (const GodData* gd : gdc.GetGodDataList()) gods.push_back(gd->god);
    std::vector<std::string> items;
    if (gdc.itemList) items = gdc.itemList->StoredNames();
    DeviceStoreGameFile file(store, filename);
    std::string error;
    if (!SavedGameIO::Validate(file, gods, items, error)) return error;
    return {};
}

COMMAND SavedGameEnd(engine::IDeviceStore& store, const std::string& filename, GOD god) {
    DeviceStoreGameFile file(store, filename);
    const std::string part = SavedGameIO::GodPart(god);
    const auto ints = file.ReadAs<std::vector<int32_t>>(
        part, SavedGameIO::kIntList, engine::StoreType::IntList, GameFileAccess::Kind::GodList);
    if (!ints) return COMMAND::NONE;
    // The list is read into a temporary record, so no god of the scene changes while the ending is
    // looked up.
    GodRecord r;
    r.ReadIntList(*ints, file.Address(part, SavedGameIO::kIntList));
    if (r.commandInProgress == COMMAND::CLEARED || r.commandInProgress == COMMAND::DEAD)
        return r.commandInProgress;
    // Any other command in progress means the game is still running.
    return COMMAND::NONE;
}

NewGamePlusCheck CheckNewGamePlusSource(engine::IDeviceStore& store, GOD god,
                                        const std::vector<std::string>& items) {
    using Problem = NewGamePlusCheck::Problem;
    const std::string filename = GameDataController::GetSavedDataFileName(god);
    if (god == GOD::NONE) return {Problem::MISSING, "no god for New Game Plus"};
    if (!store.FileExists(filename)) return {Problem::MISSING, filename + " does not exist"};
    DeviceStoreGameFile file(store, filename);
    std::string error;
    // Only this god is passed for validation, since its strength is what gets carried over;
    // SavedGameProblem passes the scene's whole god list.
    if (!SavedGameIO::Validate(file, {god}, items, error)) return {Problem::DAMAGED, error};
    // The god's list is read again after validation because its length matters here: 9 values are
    // refused as DAMAGED, 10 are enough.
    const std::string part = SavedGameIO::GodPart(god);
    const auto ints = file.ReadAs<std::vector<int32_t>>(
        part, SavedGameIO::kIntList, engine::StoreType::IntList, GameFileAccess::Kind::GodList);
    // Without the first ten values the new game would start from the god's authored strength
    // and look as if it carried something.
    if (!ints || ints->size() < 10)
        return {Problem::DAMAGED, file.Address(part, SavedGameIO::kIntList) +
                                      " is missing or holds fewer than 10 values"};
    return {};
}

}  // namespace talvenor::game
