/*
 * Decides at startup whether the run goes straight to the next scene or stops at the migration
 * dialog. The decision rests on the settings file in the device store and the version number kept
 * in it. Start finds the objects the check relies on before running it, and loads the next scene
 * itself only when no dialog was opened.
 */
#include "game/persistence/PreloadSceneController.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/services/IDeviceStore.h"
#include "game/persistence/DataMigrationMBController.h"
#include "game/persistence/SettingsFile.h"
#include "game/world/InterSceneParameters.h"

namespace talvenor::game {

using engine::Log;

void PreloadSceneController::Start() {
    if (!interSceneParameters) interSceneParameters = &GetOrCreateInterSceneParameters(runtime());
    if (!dataMigrationMBC) dataMigrationMBC = scene()->FindBehaviour<DataMigrationMBController>();
    interSceneParameters->lastPlayedGodInOldAutosave = GOD::NONE;
    // Handed over before the check, because once the dialog is open this controller no longer
    // loads the scene.
    if (dataMigrationMBC) dataMigrationMBC->nextScene = nextScene;
    if (!CheckDataMigration()) runtime().LoadScene(nextScene);
}

bool PreloadSceneController::CheckDataMigration() {
    engine::IDeviceStore* store = runtime().Get<engine::IDeviceStore>();
    if (!store || !store->FileExists(SettingsFile::kFileName)) {
        Log::Info("First time launch -> Skipping Data Migration");
        return false;
    }
    // A settings file without a version number counts as version 0.
    const int32_t stored =
        store->LoadInt(SettingsFile::kFileName, SettingsFile::kVersionNumber).value_or(0);
    // Used for the log line alone; the decision compares the stored number with kMigratedVersion.
    const int32_t running = interSceneParameters ? interSceneParameters->version : kVersionNumber;
    Log::Info(fmt::format("Preload Scene: Last version = {} / This version = {}", stored, running));
    if (stored < DataMigrationMBController::kMigratedVersion) {
        if (dataMigrationMBC) {
            if (!dataMigrationMBC->interSceneParameters)
                dataMigrationMBC->interSceneParameters = interSceneParameters;
            dataMigrationMBC->Open();
            return true;
        }
        // Answering false lets Start go on to the next scene instead of waiting for a dialog that
        // does not exist.
        Log::Error("No migration dialog in the preload scene; old saves not migrated");
        return false;
    }
    Log::Info("Version already updated to 1.3.0. Skipping Data Migration.");
    return false;
}

}  // namespace talvenor::game
