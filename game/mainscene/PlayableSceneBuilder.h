#pragma once
#include "game/battle/BattleObjects.h"
#include "game/flow/WorldBuilder.h"
#include "game/network/NetworkDialogBuilder.h"
#include "game/ui/TableView.h"

namespace talvenor::engine {
class Scene;
class Button;
}  // namespace talvenor::engine

namespace talvenor::game {

struct GameContent;
class MainSceneController;
class MessageBoxController;
class MessageBoxesController;
class ChooseAndProceedBoxController;
class CommandButtonsController;
class CommandButtonBackController;
class CommandProgressBarController;
class TopBottomWindowController;
class TopBottomMessageWindowController;
class StopPassingButtonWindowController;
class FixColonizeRegionButtonController;
class TopParameterBoxController;
class SearchResultController;
class GodDeadMsgBoxController;
class NewGodAppearanceMsgBoxController;
class MainCommandButtonsEnableDisable;
class Fader;
class SaveLoadMsgBoxController;
class ProceedSaveLoadMsgBoxController;
class OthersBoxController;
class ConfirmNewGamePlusMsgBoxController;
class TutorialsController;
class HowToPlayController;

// Everything a playable main scene is made of, for the app and for tests that play it.
struct PlayableSceneParts {
    WorldParts world;
    TableViewParts view;
    BattleParts battle;
    MainSceneController* msc = nullptr;
    MessageBoxesController* dialogs = nullptr;
    Fader* fader = nullptr;
    CommandButtonsController* commandButtons = nullptr;
    CommandButtonBackController* backButton = nullptr;
    MainCommandButtonsEnableDisable* enableDisable = nullptr;
    TopBottomWindowController* bottomWindow = nullptr;
    TopBottomMessageWindowController* messageLine = nullptr;
    CommandProgressBarController* progressBar = nullptr;
    StopPassingButtonWindowController* restWindow = nullptr;
    FixColonizeRegionButtonController* fixRegionButton = nullptr;
    TopParameterBoxController* topBox = nullptr;
    SearchResultController* searchResult = nullptr;
    GodDeadMsgBoxController* godDead = nullptr;
    NewGodAppearanceMsgBoxController* newGod = nullptr;
    ChooseAndProceedBoxController* chooseBoxDevelop = nullptr;
    ChooseAndProceedBoxController* chooseBoxColonize = nullptr;
    ChooseAndProceedBoxController* chooseBoxIncreaseHeart = nullptr;
    MessageBoxController* enhanceMenu = nullptr;
    OthersBoxController* othersBox = nullptr;
    SaveLoadMsgBoxController* saveLoad = nullptr;
    ProceedSaveLoadMsgBoxController* saveLoadProceed = nullptr;
    MessageBoxController* saveLoadNotice = nullptr;
    NetworkDialogs network;
    ConfirmNewGamePlusMsgBoxController* confirmNewGamePlus = nullptr;
    // The rules pages (the others box opens them with OpenMain, the battle screen's menu on the
    // battle page).
    HowToPlayController* howToPlay = nullptr;
    // Null when the scene was built without hints.
    TutorialsController* tutorials = nullptr;
};

struct PlayableSceneOptions {
    // The first-time hints. The game turns them on; a test or a tool that plays through the
    // screens leaves them off unless it is about them, since a hint halts time and takes taps.
    bool tutorials = false;
};

// Builds the main scene the player plays in: the world and its table view, both battle
// controllers, the panels around the table (command bar, back and fix-region buttons, the bottom
// windows, the parameter box) and every dialog of the command flow, all wired to one
// MainSceneController. Buttons carry stable names ("cmdDevelop", "chooseBoxDevelopS",
// "mbDevelopOK", ...) so that a test can play through them.
PlayableSceneParts BuildPlayableMainScene(engine::Scene& scene, const GameContent& content,
                                          bool inJapanese, PlayableSceneOptions options = {});

}  // namespace talvenor::game
