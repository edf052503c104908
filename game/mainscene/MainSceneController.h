#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/gods/GodSceneEvents.h"
#include "game/world/Enums.h"
#include "game/world/MainSceneFlow.h"

namespace talvenor::engine {
class Button;
}

namespace talvenor::game {

class GameDataController;
class GodData;
class ItemData;
class MessageBoxController;
class MessageBoxesController;
class ChronologyTableController;
class OccupiedRegionController;
class SlidingButton;
class ChooseAndProceedBoxController;
class CommandButtonsController;
class CommandButtonBackController;
class CommandProgressBarController;
class MainCommandButtonsEnableDisable;
class TopBottomMessageWindowController;
class TopParameterBoxController;
class SearchResultController;
class NewGodAppearanceMsgBoxController;
class OthersBoxController;
class ConfirmNewGamePlusMsgBoxController;

// Turns the player's taps in the main scene into commands of the player's god, asks for gold and
// confirmation, starts and leaves main mode, founds new gods from time to time and ends the game.
// It keeps no game data: everything it changes lives on the player's god and the game data
// controller.
class MainSceneController : public engine::Behaviour, public MainSceneFlow, public GodSceneEvents {
  public:
    GameDataController* gdc = nullptr;
    CommandProgressBarController* commandProgressBarCtr = nullptr;
    MessageBoxController* mbNormal = nullptr;
    MessageBoxController* mbDevelopOK = nullptr;
    MessageBoxController* mbHeartIncreaseOK = nullptr;
    MessageBoxController* mbSearch = nullptr;
    MessageBoxController* mbSearchResult = nullptr;
    SearchResultController* searchResultCtr = nullptr;
    MessageBoxController* mbColonize = nullptr;
    MessageBoxController* mbData = nullptr;
    MessageBoxController* mbGameOver = nullptr;
    MessageBoxController* mbGameCleared = nullptr;
    CommandButtonsController* commandButtonsCtr = nullptr;
    MessageBoxController* othersBoxCtr = nullptr;
    OthersBoxController* othersBox = nullptr;  // the controller of othersBoxCtr
    // New Game Plus from the others box, offered for a god cleared before.
    ConfirmNewGamePlusMsgBoxController* confirmNewGamePlusCtr = nullptr;
    MessageBoxesController* mBoxesCtr = nullptr;
    TopBottomMessageWindowController* topBottomMessageWindowCtr = nullptr;
    CommandButtonBackController* backButtonCtr = nullptr;
    ChronologyTableController* chronologyTableCtr = nullptr;
    OccupiedRegionController* expandableORC = nullptr;
    SlidingButton* fixColonizeRegionButtonCtr = nullptr;
    SlidingButton* initiateBattleButtonCtr = nullptr;
    ChooseAndProceedBoxController* chooseBoxDevelop = nullptr;
    ChooseAndProceedBoxController* chooseBoxColonize = nullptr;
    ChooseAndProceedBoxController* chooseBoxIncreaseHeart = nullptr;
    TopParameterBoxController* topParameterBoxCtr = nullptr;
    MainCommandButtonsEnableDisable* mainCommandButtonsEnableDisable = nullptr;
    NewGodAppearanceMsgBoxController* newGodAppearanceMBC = nullptr;
    MessageBoxController* backToTitleMsgBox = nullptr;
    engine::Button* bhEnhanceAbility = nullptr;
    engine::Button* bhEnhanceWeapon = nullptr;
    std::vector<engine::Node*> UIObjects;
    // `timeFlowHalted` comes from MainSceneFlow.

    // The screens other parts of the game provide; a missing one leaves its button silent.
    std::function<void(GodData*)> openGodDataBox;  // the god information box
    std::function<void()> openGodsList;
    std::function<void()> openEnhanceMenu;
    std::function<void(DATA_MODE)> openSaveLoad;
    std::function<void()> saveGameData;      // replaces the automatic save of the player's god
    std::function<GodData*()> createNewGod;  // stands in for the world's founding rule
    std::function<void(TUTORIAL)> offerTutorial;
    std::function<void(const std::string&)> loadScene;  // defaults to the runtime's scene load

    // The gold picked in the develop and heart boxes, run with on OK.
    int32_t developChosenAmount = 0;
    int32_t heartChosenAmount = 0;
    // The gold picked in the colonization box. The dialog's price is derived from it, never fed
    // back into it, so looking at the price and cancelling changes nothing.
    int32_t colonizeChosenAmount = 0;
    int32_t colonizeCost = 0;

    static constexpr float kSwitchToMainModeSecs = 1.25f;
    static constexpr float kFadeInSecs = 1.5f;
    static constexpr float kSceneLoadSecs = 0.4f;

    void Start() override;
    void Update(float dt) override;

    // --- MainSceneFlow ----------------------------------------------------------------------
    bool ACommandButtonIsShowing() const override;
    void StartMainMode() override;
    void SwitchToMainMode();

    // --- GodSceneEvents ---------------------------------------------------------------------
    void ShowSearchResult(GodData& player, ItemData* item) override;
    void OnPlayerTurnEnd(GodData& player, COMMAND finished) override;
    void OnAutoSaveFailed() override;
    void ForceMoveTo(engine::Vec2 pos) override;
    bool CheckGameClearedGameOver() override { return CheckGameClearedGameOverResult(); }
    std::function<void(engine::Vec2)> forceMoveTo;

    // --- Commands ---------------------------------------------------------------------------
    void OnButtonDevelop();
    void OnButtonDevelopProceed();
    void OnDevelopOK();
    void OnButtonIncreaseHeart();
    void OnButtonIncreaseHeartProceed();
    void OnIncreaseHeartOK();
    void OnButtonSearch();
    void OnSearchOK();
    void ShowSearchResult(ItemData* result_item);
    void OnSearchResultClosed();
    void OpenColonizeChooseBox();
    void ColonizeProceedChooseRegion();
    void OpenColonizeBox();
    void OnColonizeCancel();
    void OnColonizeOK();
    void OnButtonBattle();
    void OnButtonBackToCommands();
    void OnButtonRest();
    void OnButtonStopResting();
    void OnButtonEnhance();
    void OnEnhanceOK();
    // The price is the model's; the one the dialog showed is the same and goes unused.
    void OnEnhanceWeaponOK(COMMAND command, ItemData* id, int32_t shown_gold);

    // --- Menus ------------------------------------------------------------------------------
    void OnButtonOthers();
    // Asks whether to start a New Game Plus with the current player's god (the others box's
    // entry; the running game ends if the player goes on).
    void OnButtonNewGamePlus();
    void OnButtonViewGodsList();
    void OnButtonData();
    void OnButtonSave();
    void OnButtonLoad();
    void OpenPlayerGodDataBox();
    void OnButtonBackToTitle();
    void ProceedBackToTitle();
    void BackToTitleScene();

    // --- End of the game --------------------------------------------------------------------
    bool CheckGameClearedGameOverResult();
    void RunGameOver();
    void RunGameCleared();
    void LoadEndingScene();

    void OpenMessageBox(const std::string& titleJPN, const std::string& titleENG,
                        const std::string& msgJPN, const std::string& msgENG);
    GodData* CheckAndCreateNewGod();

  private:
    // "Stop resting" pressed while an automatic battle is announced or fought: applied once the
    // battle is over.
    bool stopRestingPending_ = false;
    GodData* P() const;
    void HideCommandButtons();
    void ShowCommandButtons();
    void SetProgressText(const std::string& jp, const std::string& en);
    // Whether the dialog's speed-up toggle is on; the command spends a stone only if there is one.
    static bool SpeedToggleOn(const MessageBoxController* mb);
    void ClearExpandable();
    void SaveGame();
    void LoadSceneLater(const std::string& name);
};

}  // namespace talvenor::game
