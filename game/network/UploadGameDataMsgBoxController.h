#pragma once
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace talvenor::game {

class GameDataController;
class MessageBoxController;
class NetworkDataController;

// The upload dialog: it shows the player's network ID (getting one first when there is none)
// and starts the upload.
class UploadGameDataMsgBoxController : public engine::Behaviour {
  public:
    MessageBoxController* mbc = nullptr;
    engine::Node* idText = nullptr;
    GameDataController* gdc = nullptr;
    NetworkDataController* ndc = nullptr;
    // How long the dialog waits for a new ID before it gives up with the time-out message.
    static constexpr double kIdWaitSeconds = 6;

    void Open();
    void UpdateNetworkIDText();
    void OnButtonStartUpload();
    void Update(float dt) override;

  private:
    engine::Routine OpenWhenIdIsKnown();
};

}  // namespace talvenor::game
