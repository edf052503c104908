/*
 * Copies games from the numbered slot files into one file per god, then shows a dialog whose
 * button leads to the next scene. Slots are taken in rising order; for each, the god and the
 * played time are read, and the slot is copied if that god has no file yet or only a shorter game.
 * The files are reached through the device store, and a replacement runs inside one store
 * transaction.
 */
#include "game/persistence/DataMigrationMBController.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/services/IDeviceStore.h"
#include "game/persistence/EnumEntry.h"
#include "game/persistence/SavedGameIO.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"

namespace talvenor::game {

using engine::Log;

namespace {
constexpr int32_t kLastNumberedFile = 4;
}

void DataMigrationMBController::Awake() {
    // A value set beforehand is kept. The lookup may find nothing, which is why the migration
    // tests the pointer before using it.
    if (!interSceneParameters)
        interSceneParameters = runtime().FindBehaviour<InterSceneParameters>();
}

engine::IDeviceStore* DataMigrationMBController::Store() const {
    return runtime().Get<engine::IDeviceStore>();
}

std::optional<GOD> DataMigrationMBController::PlayerGodOf(engine::IDeviceStore& store,
                                                          const std::string& file) {
    const auto stored = store.LoadInt(file, SavedGameIO::kPlayerGod);
    if (!stored) {
        Log::Error(file + " names no player's god");
        return std::nullopt;
    }
    auto god = EnumFromStored<GOD>(*stored, file + "?tag=playerGod");
    // An empty optional does not equal NONE, so a number that could not be turned into a god
    // passes this test and is returned empty all the same.
    if (god == GOD::NONE) return std::nullopt;
    return god;
}

void DataMigrationMBController::Open() {
    MigrateData();
    if (mbc) mbc->Open();
}

void DataMigrationMBController::MigrateData() {
    Log::Info("★★★Migrating Data");
    engine::IDeviceStore* store = Store();
    if (!store) {
        Log::Error("No device store: nothing migrated");
        return;
    }
    for (int32_t index = 0; index <= kLastNumberedFile; ++index) {
        const std::string source = GameDataController::GetSlotFileName(index);
        if (!store->FileExists(source)) {
            Log::Info("★" + source + " does not exist. -> skipping");
            continue;
        }
        Log::Info("★" + source + " exists.");
        // A slot without a played time counts as 0 seconds: it can fill a place that is free, but
        // cannot win over a game with any time on it.
        const float played = store->LoadFloat(source, SavedGameIO::kPlayedSecs).value_or(0);
        const std::optional<GOD> god = PlayerGodOf(*store, source);
        // Slot 0 is recorded before the skip below, so an automatic save without a god is noted as
        // NONE instead of leaving an earlier value in place.
        if (index == 0 && interSceneParameters) {
            interSceneParameters->lastPlayedGodInOldAutosave = god.value_or(GOD::NONE);
            Log::Info("Last auto-saved god is " + ToName(god.value_or(GOD::NONE)));
        }
        if (!god) continue;

        const std::string destination = GameDataController::GetSavedDataFileName(*god);
        // Replacing a destination is one transaction, so an interruption never leaves the god
        // with neither its old game nor the copy.
        store->Transaction([&] {
            if (!store->FileExists(destination)) {
                Log::Info(destination + " does not exist");
                if (!CopySavedDataFromIndexToGod(index)) return false;
                Log::Info("Copied " + source + " -> " + destination);
                return true;
            }
            Log::Info(destination + " already exists.");
            const float destinationPlayed =
                store->LoadFloat(destination, SavedGameIO::kPlayedSecs).value_or(0);
            // Only a strictly longer game replaces the file. If slots 1, 3 and 4 hold the same god
            // with 500, 900 and 900 seconds, slot 1 is copied, slot 3 replaces it and slot 4 is
            // passed over. For the same reason a second run copies nothing over a finished first
            // one.
            if (!(played > destinationPlayed)) {
                Log::Info(
                    "Played secs of copy_from file is shorter than that of copy_to file -> not "
                    "copied");
                return true;
            }
            Log::Info("Played secs of copy_from file is longer than that of copy_to file.");
            DeleteSavedData(*god);
            if (!CopySavedDataFromIndexToGod(index)) return false;
            Log::Info("Deleted and copied " + source + " -> " + destination);
            return true;
        });
    }
    Log::Info("★★★Data Migration Complete!");
}

bool DataMigrationMBController::CopySavedDataFromIndexToGod(int32_t index) {
    engine::IDeviceStore* store = Store();
    const std::string source = GameDataController::GetSlotFileName(index);
    if (!store || !store->FileExists(source)) {
        Log::Info("<COPY ERROR> " + source + " does not exist!");
        return false;
    }
    const std::optional<GOD> god = PlayerGodOf(*store, source);
    if (!god) return false;
    const std::string destination = GameDataController::GetSavedDataFileName(*god);
    Log::Info("<COPY> Copying game data: " + source + " -> " + destination);
    return store->Transaction([&] {
        // The pattern also takes in files whose names merely begin with the slot's name. Whatever
        // follows that name is carried over, so the source name plus "_x" becomes the destination
        // name plus "_x".
        for (const std::string& name : store->ListFiles(source + "*")) {
            const std::string copy = destination + name.substr(source.size());
            if (!store->CopyFile(name, copy)) return false;
            Log::Info("<COPY> Copied file: " + name + " -> " + copy);
        }
        return true;
    });
}

void DataMigrationMBController::DeleteSavedData(GOD deleting_god) {
    engine::IDeviceStore* store = Store();
    if (!store) return;
    store->Transaction([&] {
        const std::string prefix = GameDataController::GetSavedDataFileName(deleting_god);
        for (const std::string& name : store->ListFiles(prefix + "*")) {
            if (!store->DeleteFile(name)) return false;
            Log::Info("Data Deleted: " + name);
        }
        return true;
    });
}

void DataMigrationMBController::OnButtonMigrateDataOK() {
    if (mbc) mbc->Close();
    // The lambda reads nextScene when it runs, 0.3 seconds later, so a change made in between
    // still counts.
    Invoke([this] { runtime().LoadScene(nextScene); }, 0.3f);
}

}  // namespace talvenor::game
