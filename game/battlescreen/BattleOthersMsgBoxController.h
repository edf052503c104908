#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::engine {
class Scene;
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class MessageBoxController;
class BackToBeforeBattleMsgBoxController;

// The battle screen's others menu: how a battle is played, and the way back to before the
// battle.
class BattleOthersMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    BackToBeforeBattleMsgBoxController* backToBeforeBattleMBC = nullptr;
    // Opens the rules pages on the battle commands (the scene provides it).
    std::function<void()> openHowToPlay;

    void Start() override;

    void Open();
    void Close();
    void OnButtonHowToPlay();
    void OnButtonBackToBeforeBattle();

  private:
    // Only while the player's battle is still being fought.
    bool BattleGoingOn() const;
};

// Adds the "battleOthers" button to the battle screen's `screenLayer` at `buttonPos`, and on
// `canvas` the menu it opens ("battleOthersBox": "battleHowToPlay", "battleBackToBefore",
// "battleOthersBoxOK") and the confirmation of going back ("backToBefore": "backToBeforeOK",
// "backToBeforeCancel"). "battleHowToPlay" opens the rules pages on the battle commands.
BattleOthersMsgBoxController* BuildBattleOthers(engine::Scene& scene, engine::Node* canvas,
                                                engine::Node* screenLayer, engine::Vec3 buttonPos,
                                                bool inJapanese);

}  // namespace talvenor::game
