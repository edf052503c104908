#pragma once
#include "engine/Behaviour.h"
#include "game/battle/SavedGameRestorer.h"

namespace talvenor::game {

class GameDataController;

// Going back to the last automatic save, for a battle the player calls off: the game-start
// dialog's resume, without the dialog. Without it a forced end could only end the battle with
// nothing taken, which would let an invaded player undo any invasion for free.
class AutoSaveRestorer : public engine::Behaviour, public SavedGameRestorer {
  public:
    GameDataController* gdc = nullptr;

    bool HasAutoSave() const override;
    void OnButtonRecoverGame() override;
};

}  // namespace talvenor::game
