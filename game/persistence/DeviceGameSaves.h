#pragma once
#include "engine/services/IDeviceInfo.h"
#include "game/world/GameSaves.h"

namespace talvenor::engine {
class IDeviceStore;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;

// The game's saves over the runtime's device store and transfer file, in the saved-game format of
// this folder. The store and the file are looked up at each call: without a store nothing is stored
// or read and every running value stays as it is (saves and loads answer false).
class DeviceGameSaves final : public GameSaves {
  public:
    explicit DeviceGameSaves(GameDataController& gdc) : gdc_(gdc) {}

    // Gives `gdc` its saves; every scene that stores games is built with this.
    static void InstallOn(GameDataController& gdc);

    void SaveSettings() override;
    void LoadSettings() override;

    bool SaveGameDataToFile(const std::string& filename) override;
    bool LoadGameDataFromFile(const std::string& filename, bool start_main_mode) override;
    bool SavedDataExists(GOD checking_god) override;
    bool SaveGodData(const std::string& filename) override;
    void LoadGodData(const std::string& filename) override;
    bool LoadCheckedGameData(GOD god, bool start_main_mode, std::string* problem) override;
    bool LoadNewGamePlusGodData(std::string* problem) override;
    bool DeleteSavedData(GOD deleting_god) override;
    void DeleteAllSavedData() override;

    bool SaveGameDataES3() override;
    bool CopyStoredGameES3(engine::ITransferFile& file, GOD god) override;
    bool LoadGameDataES3() override;
    bool LoadGameDataES3(const engine::ITransferFile& file, const std::string& nid,
                         std::string& error) override;
    bool CheckGameDataES3(const engine::ITransferFile& file, std::string& error) override;
    bool SaveSettingsES3(engine::ITransferFile& file) override;
    void LoadSettingsES3(const engine::ITransferFile& file) override;
    bool SaveGameDataToFileES3(engine::ITransferFile& file, const std::string& tagname) override;
    void LoadGameDataFromFileES3(engine::ITransferFile& file, const std::string& tagname) override;
    bool SavedDataExistsES3(GOD checking_god, const engine::ITransferFile& file) const override;
    bool SavePasscodeES3(int32_t passcode) override;
    int32_t GetPasscodeES3(const std::string& filename) override;

  private:
    GameDataController& gdc_;
    engine::IDeviceStore* DeviceStore() const;
    engine::ITransferFile* TransferFile() const;
    engine::LocalDateTime Now() const;
};

}  // namespace talvenor::game
