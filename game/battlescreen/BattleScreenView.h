#pragma once
#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::engine {
class Button;
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class BattleController;
class GodData;
class BattleBottomMsgWindowController;
class BattleCommandButtonsController;
class BattleCommandButtonsEnableDisable;
class BattleTopParameterBoxController;
class TimeGaugeController;
class CharacterSpriteController;
class CharacterSpritesController;

// The battle layer's drawing: the battle logic keeps its state on plain fields so that it runs
// headless, and this copies that state onto the nodes once a frame, after the logic has moved.
class BattleScreenView : public engine::Behaviour {
  public:
    // One side of the screen; index 0 is the left god (godData1).
    struct Side {
        engine::Node* name = nullptr;
        engine::Node* colorBar = nullptr;
        engine::Node* region = nullptr;
        engine::Node* heart = nullptr;
        engine::Node* offense = nullptr;
        engine::Node* intellect = nullptr;
        engine::Node* speed = nullptr;
        engine::Node* sword = nullptr;
        engine::Node* share = nullptr;
        engine::Node* shareFrame = nullptr;
        // Between the side's share and the blank pool, pointing the way region is moving.
        engine::Node* shareArrow = nullptr;
        // The god's picture (made again when the god's image changes) under its holder, which
        // stands at spriteHome; shakes move the picture, never the holder.
        engine::Node* sprite = nullptr;
        engine::Node* spriteHolder = nullptr;
        CharacterSpriteController* spriteCtr = nullptr;
        engine::Node* paralyzeMarker = nullptr;
        engine::Node* gaugeFill = nullptr;
        engine::Node* gaugeFull = nullptr;
        engine::Vec3 spriteHome;
    };

    GameDataController* gdc = nullptr;
    BattleController* playerBC = nullptr;
    BattleBottomMsgWindowController* log = nullptr;
    BattleCommandButtonsController* commandButtons = nullptr;
    BattleCommandButtonsEnableDisable* enableDisable = nullptr;
    BattleTopParameterBoxController* topBox = nullptr;
    TimeGaugeController* timeGauge = nullptr;
    CharacterSpritesController* sprites = nullptr;

    engine::Node* titleText = nullptr;
    // The landscape, the defender's home ground (BattleGroundOf its origin column).
    engine::Node* ground = nullptr;
    engine::Node* offenseLabel = nullptr;
    engine::Node* blankShare = nullptr;
    engine::Node* logText = nullptr;
    engine::Node* turnText = nullptr;
    std::array<Side, 2> sides;
    float gaugeLeftX = -100;
    float gaugeWidth = 200;
    engine::Color heartColor{1, 1, 1, 1};
    engine::Color heartChangingColor{1, 0.45f, 0.35f, 1};
    engine::Color gaugeColor{1, 1, 1, 1};
    engine::Color gaugeFullColor{1, 1, 1, 1};

    engine::Button* attackButton = nullptr;
    engine::Button* equipButton = nullptr;
    engine::Button* occupyButton = nullptr;
    engine::Button* retreatButton = nullptr;
    engine::Button* ceaseButton = nullptr;

    void Start() override;
    void LateUpdate(float dt) override;
    void Draw();

    // The sword line of the top box: name, durability and special attack, or "-" unarmed.
    std::string SwordText(int side) const;

  private:
    void DrawAfterRoutines();
    void DrawSide(int index);
    void DrawSprite(int index, const GodData& gd);
    void DrawCommands();
};

}  // namespace talvenor::game
