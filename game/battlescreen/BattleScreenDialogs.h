#pragma once
#include <array>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class BattleEndMsgBox;
class ChooseRetreatAmountMsgBoxController;
class CeaseBattleYesNoMsgBox;
class MessageBoxController;

// The battle's dialogs as the player sees them. Their state lives with the battle logic (open or
// not, texts, enabled choices); this opens and closes the drawn dialogs to follow it, so that the
// logic closing a dialog by itself closes it on screen too.
class BattleScreenDialogs : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    ChooseRetreatAmountMsgBoxController* retreat = nullptr;
    CeaseBattleYesNoMsgBox* cease = nullptr;
    BattleEndMsgBox* result = nullptr;

    MessageBoxController* retreatBox = nullptr;
    MessageBoxController* ceaseBox = nullptr;
    MessageBoxController* resultBox = nullptr;
    MessageBoxController* seizureBox = nullptr;
    // S, M, L.
    std::array<engine::Button*, 3> retreatAmountButtons{};

    void Start() override;
    void LateUpdate(float dt) override;

  private:
    static void Follow(MessageBoxController* box, bool open);
    void DrawRetreat();
};

}  // namespace talvenor::game
