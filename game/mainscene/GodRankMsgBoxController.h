#pragma once
#include "engine/Behaviour.h"

namespace talvenor::engine {
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class GodData;
class MessageBoxController;

// One god's four ranks: region, total parameter, economy and swords.
class GodRankMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    GodData* godData = nullptr;
    engine::Node* headingText = nullptr;
    engine::Node* portraitObj = nullptr;
    engine::Node* lineTexts[4] = {};
    engine::Node* rankTexts[4] = {};

    void Start() override;

    void Open(GodData* gd);
    void Close();
};

// Button "godRankOK" (close).
GodRankMsgBoxController* BuildGodRankBox(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
