#pragma once
#include <string>

#include "engine/services/IDeviceStore.h"
#include "engine/services/ITransferFile.h"

namespace talvenor::game {

class GameDataController;

// The settings: cleared gods, shown tutorials, the god of the last automatic save, the version
// that wrote them, the network ID and the orbs. In the device store they are the file
// "TQ_Data_SV"; in the transfer file the same names are keys.
class SettingsFile {
  public:
    static constexpr const char* kFileName = "TQ_Data_SV";
    static constexpr const char* kClearedGodList = "clearedGodList";
    static constexpr const char* kTutorialsShownList = "tutorialsShownList";
    static constexpr const char* kLastAutoSavedGod = "lastAutoSavedGod";
    static constexpr const char* kVersionNumber = "versionNumber";
    static constexpr const char* kPlayerNetworkID = "playerNetworkID";
    static constexpr const char* kOrbAmount = "orbAmount";
    static constexpr const char* kDateTimeLastOrbObtained = "dateTimeLastOrbObtained";

    // Writes every setting in one transaction; false (nothing changed) when the store refused.
    // `record_player_god`: in main mode the running god becomes the one to resume first.
    static bool Save(GameDataController& gdc, engine::IDeviceStore& store,
                     bool record_player_god = true);
    static void Load(GameDataController& gdc, engine::IDeviceStore& store);
    static bool Save(GameDataController& gdc, engine::ITransferFile& file);
    static void Load(GameDataController& gdc, const engine::ITransferFile& file);
    // Whether every settings key present has its type; the first that has not is in `error`.
    static bool Validate(const engine::ITransferFile& file, std::string& error);

  private:
    // While the player is in main mode the running god is the one to resume.
    static void RecordPlayerGod(GameDataController& gdc);
    // The god of a migrated old automatic save wins once, at the first load after the
    // migration; after that the settings' own value stands again.
    static void ApplyMigratedAutosave(GameDataController& gdc);
};

}  // namespace talvenor::game
