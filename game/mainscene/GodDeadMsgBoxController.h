#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class BattleController;
class MessageBoxController;

// The notice that a god lost its last region in a battle and vanished.
class GodDeadMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    engine::Node* frameObj = nullptr;
    engine::Node* faceHolder = nullptr;
    engine::Node* backdrop = nullptr;
    BattleController* bc = nullptr;
    float faceSize = 120;

    static constexpr float kBackdropSecs = 0.4f;
    static constexpr float kBackdropAlpha = 0.6f;

    void Start() override;
    void Update(float dt) override;

    void Open(BattleController* battle);
    void Close();

  private:
    engine::Node* face_ = nullptr;
    float backdropTarget_ = 0;
};

}  // namespace talvenor::game
