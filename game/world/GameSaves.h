#pragma once
#include <cstdint>
#include <string>

#include "game/world/Enums.h"

namespace talvenor::engine {
class ITransferFile;
}

namespace talvenor::game {

// Where the game is stored: the settings, the games on the device and the transfer file. The
// controller's save and load entry points hand their work to it, so the world knows that a game is
// saved but not how; the saved-game format implements it (`DeviceGameSaves`) and is installed on
// the controller by whoever builds the scene. Each operation means what the controller's method
// of the same name says.
class GameSaves {
  public:
    virtual ~GameSaves() = default;

    virtual void SaveSettings() = 0;
    virtual void LoadSettings() = 0;

    virtual bool SaveGameDataToFile(const std::string& filename) = 0;
    virtual bool LoadGameDataFromFile(const std::string& filename, bool start_main_mode) = 0;
    virtual bool SavedDataExists(GOD checking_god) = 0;
    virtual bool SaveGodData(const std::string& filename) = 0;
    virtual void LoadGodData(const std::string& filename) = 0;
    virtual bool LoadCheckedGameData(GOD god, bool start_main_mode, std::string* problem) = 0;
    virtual bool LoadNewGamePlusGodData(std::string* problem) = 0;
    virtual bool DeleteSavedData(GOD deleting_god) = 0;
    virtual void DeleteAllSavedData() = 0;

    virtual bool SaveGameDataES3() = 0;
    virtual bool CopyStoredGameES3(engine::ITransferFile& file, GOD god) = 0;
    virtual bool LoadGameDataES3() = 0;
    virtual bool LoadGameDataES3(const engine::ITransferFile& file, const std::string& nid,
                                 std::string& error) = 0;
    virtual bool CheckGameDataES3(const engine::ITransferFile& file, std::string& error) = 0;
    virtual bool SaveSettingsES3(engine::ITransferFile& file) = 0;
    virtual void LoadSettingsES3(const engine::ITransferFile& file) = 0;
    virtual bool SaveGameDataToFileES3(engine::ITransferFile& file, const std::string& tagname) = 0;
    virtual void LoadGameDataFromFileES3(engine::ITransferFile& file,
                                         const std::string& tagname) = 0;
    virtual bool SavedDataExistsES3(GOD checking_god, const engine::ITransferFile& file) const = 0;
    virtual bool SavePasscodeES3(int32_t passcode) = 0;
    virtual int32_t GetPasscodeES3(const std::string& filename) = 0;
};

}  // namespace talvenor::game
