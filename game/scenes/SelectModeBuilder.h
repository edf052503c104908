#pragma once

namespace talvenor::engine {
class Scene;
}

namespace talvenor::game {

struct GameContent;
struct PlayableSceneParts;
class SelectModeController;

// Adds select mode to a playable main scene: its main layer (the logo over the scene), the table
// layer, the start dialog, the difficulty dialog, and the templates of the god chooser and the
// parameter dialog, which are made afresh for each use. Buttons carry stable names: "startResume",
// "startNewGame", "startChooseGod", "Choose Box: HAN", "chooserChoose", "chooserLoad",
// "chooserAnew", "chooserBack", "paramFrame", "paramFix", "paramRedo", "paramBack",
// "paramNewGamePlusOK", "levelEasy", "levelNormal", "levelHard", "levelTutorial", "levelStart",
// "levelBack", "selectTableBack".
SelectModeController* BuildSelectMode(engine::Scene& scene, PlayableSceneParts& parts,
                                      const GameContent& content, bool inJapanese);

}  // namespace talvenor::game
