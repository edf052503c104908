#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"
#include "game/world/SelectModeFlow.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class ChooseGameLevelMsgBoxController;
class GameDataController;
class GameStartMsgBoxController;
class LoadCharacterMsgBoxController;
class MainSceneController;
class OccupiedRegionController;
class SetParametersBoxController;

// Select mode: from the main scene's start to the first frame of play. The start dialog, the god
// chooser, the parameter dialog, the table with the difficulty dialog, and back again.
class SelectModeController : public engine::Behaviour, public SelectModeFlow {
  public:
    GameDataController* gdc = nullptr;
    MainSceneController* msc = nullptr;
    engine::Node* selectModeMainChooseUI = nullptr;
    engine::Node* selectModeTableUI = nullptr;
    engine::Node* tableBackButton = nullptr;
    GameStartMsgBoxController* gameStartMsgBoxCtr = nullptr;
    ChooseGameLevelMsgBoxController* chooseLevelCtr = nullptr;
    engine::Node* logoJPObj = nullptr;
    engine::Node* logoENObj = nullptr;
    OccupiedRegionController* expandingORC = nullptr;
    bool choosingFromTableMode = false;

    // The created god's placement on the table (it comes with the new-god feature); until then
    // the route ends here with the table shown.
    std::function<void()> startNewGodPlacement;
    // A New Game Plus whose game file could not be read: why (select mode opens as usual).
    std::function<void(const std::string&)> newGamePlusRefused;

    void Awake() override;
    void StartSelectMode() override;
    void ShowSelectChoices(float wait_sec);
    void ShowSelectChoices();
    void BackToSelectChoices();
    void OpenSetParameterBox(GOD god);
    void OnButtonSelectFromTable();
    // The table with the player's god blinking, then the difficulty dialog.
    void ShowTableThenLevels();

    LoadCharacterMsgBoxController* chooser() const;
    SetParametersBoxController* parameterBox() const;

  private:
    engine::Routine ShowTableRoutine();
    bool NewGamePlus() const;
};

}  // namespace talvenor::game
