#pragma once
#include <array>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;

// The player's god at the top of the screen: portrait, name and every number the player plays
// with. A tap on it brings the god's territory back into view.
class TopParameterBoxController : public engine::Behaviour {
  public:
    enum Number {
        GOLD,
        STONES,
        ECONOMY,
        REGION,
        HEART,
        TERR_OFFENSE,
        CHRN_OFFENSE,
        INTELLECT,
        SPEED,
        SWORDS,
        kNumberCount
    };

    GameDataController* gdc = nullptr;
    engine::Node* nameText = nullptr;
    engine::Node* frameObj = nullptr;
    engine::Node* faceHolder = nullptr;
    engine::Node* faceImage = nullptr;
    std::array<engine::Node*, kNumberCount> numberTexts{};
    float faceSize = 88;

    void Start() override;
    void Update(float dt) override;

    void Initialize();
    void CreateFaceImage();
    void MoveChronoTableToPlayerGod();
    GOD faceGod() const { return faceGod_; }

  private:
    GOD faceGod_ = GOD::NONE;
};

}  // namespace talvenor::game
