#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class IDeviceStore;
}

namespace talvenor::game {

class InterSceneParameters;
class MessageBoxController;

// Versions before 1.3.0 kept games only in the numbered files TQ_Data0 (the automatic save) to
// TQ_Data4. This copies each of them into the game file of the god it was played as; when
// several hold the same god, the longest played wins. The numbered files stay where they are.
class DataMigrationMBController : public engine::Behaviour {
  public:
    static constexpr int32_t kMigratedVersion = 130;
    static constexpr const char* kTitleScene = "TitleScene";

    InterSceneParameters* interSceneParameters = nullptr;
    MessageBoxController* mbc = nullptr;
    std::string nextScene = kTitleScene;  // where the dialog's OK leads

    void Awake() override;

    // Migrates to completion, then opens the dialog.
    void Open();
    void MigrateData();
    bool CopySavedDataFromIndexToGod(int32_t index);
    void DeleteSavedData(GOD deleting_god);
    void OnButtonMigrateDataOK();

  private:
    engine::IDeviceStore* Store() const;
    // The god a stored game was played as, if it names one.
    static std::optional<GOD> PlayerGodOf(engine::IDeviceStore& store, const std::string& file);
};

}  // namespace talvenor::game
