#pragma once

namespace talvenor::game {

// The part of the saved-game flow a forced battle end needs: going back to the last automatic
// save. The game-start dialog implements it.
class SavedGameRestorer {
  public:
    virtual ~SavedGameRestorer() = default;

    // Whether there is an automatic save to go back to.
    virtual bool HasAutoSave() const = 0;
    virtual void OnButtonRecoverGame() = 0;
};

}  // namespace talvenor::game
