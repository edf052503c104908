#pragma once
#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class MessageBoxController;
class EnhanceMsgBoxController;

// The small menu of the enhance command: raise the parameters, or raise a sword's grade.
class EnhanceMenuController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    EnhanceMsgBoxController* enhMsgBoxCtr = nullptr;
    engine::Button* bhParameters = nullptr;
    engine::Button* bhSword = nullptr;

    void Start() override;

    void Open();
    void Close();
    void OnButtonParameters();
    void OnButtonSword();

    // Without a stone only points up to 100 can be bought, so the parameter dialog is worth
    // opening only when some raw parameter is still below 100.
    bool CanEnhanceParameters() const;
    bool CanEnhanceSword() const;
};

// Buttons "enhMenuParameters", "enhMenuSword" and "enhMenuCancel".
EnhanceMenuController* BuildEnhanceMenu(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
