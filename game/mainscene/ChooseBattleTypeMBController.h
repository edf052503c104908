#pragma once
#include <cstdint>
#include <functional>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class GodData;
class GodDataBoxController;
class MessageBoxController;
class BattleController;

// The choice between a chronological and a territorial battle against the god of the
// information box.
class ChooseBattleTypeMBController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbCtr = nullptr;
    engine::Button* buttonHoverChronical = nullptr;
    engine::Button* buttonHoverTerritorial = nullptr;
    GodDataBoxController* gdBoxCtr = nullptr;
    GodData* enemyGD = nullptr;
    BattleController* playerBC = nullptr;

    // The main scene shows its launch button for the kind (top line, back button, view move)
    // with the number of battle-field rectangles just made. Without it the battle starts at
    // once.
    std::function<void(GodData* enemy, bool territorial, int32_t fieldCount)> onBattleTypeChosen;

    void Start() override;

    void Open();
    void Close();
    void OnButtonChronicalBattle();
    void OnButtonTerritorialBattle();

  private:
    void Choose(bool territorial);
};

// Buttons "battleTypeChronical", "battleTypeTerritorial" and "battleTypeCancel".
ChooseBattleTypeMBController* BuildChooseBattleTypeBox(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
