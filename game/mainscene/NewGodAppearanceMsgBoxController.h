#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class GodData;
class MessageBoxController;

// The announcement of a god the game has just founded on a blank stretch of the table.
class NewGodAppearanceMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    engine::Node* frameObj = nullptr;
    engine::Node* faceHolder = nullptr;
    GodData* newGod = nullptr;
    float faceSize = 120;
    std::string msgJPN, msgENG;

    void Start() override;

    void Open(GodData* gd);
    void Initialize(GodData* gd);
    void Close();

  private:
    engine::Node* face_ = nullptr;
};

}  // namespace talvenor::game
