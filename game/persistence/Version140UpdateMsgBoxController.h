#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class MessageBoxController;

// The notice for players whose stored data was written by a version before 1.4.0.
class Version140UpdateMsgBoxController : public engine::Behaviour {
  public:
    MessageBoxController* mbc = nullptr;
    GameDataController* gdc = nullptr;
    engine::Node* bonusOrbText = nullptr;

    void Awake() override;
    // Opens the notice and answers true when the settings were written by 1 to 139; 0 means
    // nothing was stored, so there is nobody to tell.
    bool CheckAndOpen();
    void OnButtonOK();

    static bool WrittenBefore140(int32_t saved_version) {
        return saved_version >= 1 && saved_version <= 139;
    }
};

}  // namespace talvenor::game
