#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "game/gods/GodCommands.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class GameDataController;
class GodData;
class EnhanceMsgBoxController;

// One parameter row of the enhancement dialog: the value now, the points chosen, the result and
// the two arrows.
class EnhanceAmountFrameController : public engine::Behaviour {
  public:
    PARAMETER parameter = PARAMETER::TERR_OFN;
    GameDataController* gdc = nullptr;
    EnhanceMsgBoxController* enhMBC = nullptr;
    engine::Node* textTitle = nullptr;
    engine::Node* textValueNow = nullptr;
    engine::Node* textValueDelta = nullptr;
    engine::Node* textValueResult = nullptr;
    int32_t valueNow = 0;
    int32_t valueDelta = 0;
    int32_t valueResult = 0;
    int32_t maxValue = 0;
    engine::Node* textMax = nullptr;
    engine::Node* arrowUpObj = nullptr;
    engine::Node* arrowDownObj = nullptr;

    void Update(float dt) override;

    void Initialize();
    void OnButtonValueUp();
    void OnButtonValueDown();
    // The gold for the chosen points, plus one more point when one_next is 1.
    int32_t GetGoldToConsume(int32_t one_next) const;
    int32_t GetEnhStoneToConsume(int32_t one_next) const;
    // Whether one more point here keeps the whole choice valid (maximum, gold and stones).
    bool CanGoUpOneMore() const;
    // Why one more point cannot be bought (no stones, no gold); NONE when it can or at the top.
    commands::Refusal WhyNoMore() const;
    void Refresh();

  private:
    GodData* Player() const;
    // The raw value of this row's parameter; 999 for a row without one of the four.
    int32_t CurrentValue() const;
};

}  // namespace talvenor::game
