#include "game/persistence/SavedGameCheck.h"

#include <vector>

#include "engine/services/IDeviceStore.h"
#include "game/gods/GodData.h"
#include "game/items/ItemData.h"
#include "game/items/ItemList.h"
#include "game/persistence/EnumEntry.h"
#include "game/persistence/GameFileAccess.h"
#include "game/persistence/SavedGameIO.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

std::string SavedGameProblem(engine::IDeviceStore& store, const std::string& filename,
                             const GameDataController& gdc, GOD fileGod) {
    if (!store.FileExists(filename)) return filename + " does not exist";
    const auto stored = store.LoadInt(filename, SavedGameIO::kPlayerGod);
    if (!stored) return filename + " names no player's god";
    const auto god = EnumFromStored<GOD>(*stored, filename + "?tag=" + SavedGameIO::kPlayerGod);
    if (!god || !gdc.GetGodData(*god)) return filename + " names no god of this game";
    if (fileGod != GOD::NONE && *god != fileGod)
        return filename + " was played as " + ToName(*god) + ", not as " + ToName(fileGod);
    std::vector<GOD> gods;
    for (const GodData* gd : gdc.GetGodDataList()) gods.push_back(gd->god);
    std::vector<std::string> items;
    if (gdc.itemList)
        for (const auto& item : gdc.itemList->itemDataList)
            if (item) items.push_back(item->name);
    DeviceStoreGameFile file(store, filename);
    std::string error;
    if (!SavedGameIO::Validate(file, gods, items, error)) return error;
    return {};
}

}  // namespace talvenor::game
