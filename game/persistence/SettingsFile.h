#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/IDeviceStore.h"
#include "engine/services/ITransferFile.h"

namespace talvenor::game {

class GameDataController;

// The settings: cleared gods, shown tutorials, the god of the last automatic save, the version
// that wrote them, the network ID, the orbs and the frame cap. In the device store they are the
// file "TQ_Data_SV"; in the transfer file the same names are keys, all but the frame cap, which
// belongs to the device the game runs on rather than to the game.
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
    static constexpr const char* kFrameCap = "frameCap";
    // Frames a second at most; 0 shows a frame as often as the display takes one.
    static constexpr int32_t kDefaultFrameCap = 60;
    static constexpr int32_t kMaxFrameCap = 1000;

    // Writes every setting in one transaction; false (nothing changed) when the store refused.
    // `record_player_god`: in main mode the running god becomes the one to resume first.
    static bool Save(GameDataController& gdc, engine::IDeviceStore& store,
                     bool record_player_god = true);
    static void Load(GameDataController& gdc, engine::IDeviceStore& store);
    static bool Save(GameDataController& gdc, engine::ITransferFile& file);
    static void Load(GameDataController& gdc, const engine::ITransferFile& file);
    // The stored frame cap, read before any scene exists (the window's pacing starts first);
    // nothing when none is stored or the stored one is out of range (said in an error line).
    static std::optional<int32_t> StoredFrameCap(engine::IDeviceStore& store);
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
