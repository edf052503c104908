#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;

// Greys out the commands the player's god cannot run now. The buttons underneath still take the
// tap, so that the refusal can say why.
class MainCommandButtonsEnableDisable : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    engine::Node* developDisabledObj = nullptr;
    engine::Node* colonizeDisabledObj = nullptr;
    engine::Node* battleDisabledObj = nullptr;
    engine::Node* heartDisabledObj = nullptr;
    engine::Node* enhanceDisabledObj = nullptr;

    void Start() override;
    void UpdateButtonStatus();
};

}  // namespace talvenor::game
