#pragma once
#include <cstdint>

#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class BattleController;
class BattleBottomMsgWindowController;
class BattleCommandButtonsController;
class BattleCommandButtonsEnableDisable;
class DialogRegistry;

// The two turn gauges of a player battle: decides each frame whose turn is due and hands it to
// the player's command buttons or to the automatic player.
class TimeGaugeController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    BattleController* playerBC = nullptr;
    BattleController* nonPlayerBC = nullptr;
    BattleBottomMsgWindowController* battleMsgCtr = nullptr;
    BattleCommandButtonsController* battleCommandButtonsCtr = nullptr;
    DialogRegistry* mBoxesCtr = nullptr;
    BattleCommandButtonsEnableDisable* battleCommandButtonsEnableDiable = nullptr;
    float gauge1Count = 0;
    float gauge2Count = 0;
    float gaugeMaxX = 200;
    bool firstCount = true;
    bool tutorialChecked = false;
    float haltSec = 0;

    // What the gauge bars draw.
    float bar1Width = 0;
    float bar2Width = 0;
    bool fullMarker1Shown = false;
    bool fullMarker2Shown = false;

    static constexpr float kTurnCount = 100;

    void Start() override;
    void Update(float dt) override;

    void InitializeTimeGauge();
    void SetGauge1Size(float count);
    void SetGauge2Size(float count);
    void ShowSelectCommandMsg();
    void AddTimeGaugeHaltSec(float sec);
};

}  // namespace talvenor::game
