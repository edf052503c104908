#pragma once

namespace talvenor::engine {
class Scene;
}

namespace talvenor::game {

class BattleController;
class TimeGaugeController;
class BattleBottomMsgWindowController;
class BattleCommandButtonsController;
class BattleEndMsgBox;
class BattleStartedMsgBoxController;
class ChooseRetreatAmountMsgBoxController;
class CeaseBattleYesNoMsgBox;

// The battle objects of a main scene, as BuildBattleObjects made them.
struct BattleParts {
    BattleController* playerBC = nullptr;
    BattleController* nonPlayerBC = nullptr;
    TimeGaugeController* timeGauge = nullptr;
    BattleBottomMsgWindowController* log = nullptr;
    BattleCommandButtonsController* commandButtons = nullptr;
    BattleEndMsgBox* battleEndMsgBox = nullptr;
    BattleStartedMsgBoxController* announcement = nullptr;
    ChooseRetreatAmountMsgBoxController* retreatDialog = nullptr;
    CeaseBattleYesNoMsgBox* ceaseDialog = nullptr;
};

// Adds both battle controllers with their gauges, log, command panel and dialogs to a main scene
// whose game data controller already exists. They link to each other when the scene starts.
BattleParts BuildBattleObjects(engine::Scene& scene);

}  // namespace talvenor::game
