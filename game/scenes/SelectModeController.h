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
class GodData;
class LoadCharacterMsgBoxController;
class MainSceneController;
class NewGodNameInputMBController;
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
    // While the player picks the created god's territory: the message over the table, the
    // bottom buttons and, once a range is placed, the create button among them.
    engine::Node* tapAndChooseMessage = nullptr;
    engine::Node* bottomButtons = nullptr;
    engine::Node* createNewGodButton = nullptr;
    NewGodNameInputMBController* nameInputCtr = nullptr;
    // A New Game Plus whose game file could not be read: why (select mode opens as usual).
    std::function<void(const std::string&)> newGamePlusRefused;

    void Awake() override;
    void Update(float dt) override;
    void StartSelectMode() override;
    void ShowSelectChoices(float wait_sec);
    void ShowSelectChoices();
    void BackToSelectChoices();
    void OpenSetParameterBox(GOD god);
    void OnButtonSelectFromTable();
    // The blank runs of the table as candidate strips the player taps.
    void CreateOccupiedRegionsToChooseNewGodFrom();
    OccupiedRegionController* CreateNewORCtoChooseFrom();
    void OnButtonCreateNewGod();
    // The name dialog for the created god over whatever is open (the parameter dialog too).
    void OpenNameInput();
    // The difficulty dialog has opened: for the created god the chosen range becomes its
    // territory, its music follows its origin and it stands idle.
    void OnLevelDialogOpened();
    // The table with the player's god blinking, then the difficulty dialog.
    void ShowTableThenLevels();

    LoadCharacterMsgBoxController* chooser() const;
    SetParametersBoxController* parameterBox() const;

  private:
    engine::Routine ShowTableRoutine();
    engine::Routine SelectFromTable();
    void OnNewGodNamed(GodData& gd);
    bool NewGamePlus() const;
};

}  // namespace talvenor::game
