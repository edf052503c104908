#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "game/gods/GodCommands.h"

namespace talvenor::engine {
class Button;
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class MessageBoxController;
class EnhanceAmountFrameController;
class ItemScrollController;
class ProceedEnhanceMsgBoxController;

// The parameter enhancement dialog: four rows, the gold and stones now, to consume and after.
class EnhanceMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    int32_t goldAmountToConsume = 0;
    int32_t enhStoneAmountToConsume = 0;
    engine::Button* bhEnhance = nullptr;
    engine::Node* textGoldAmountNow = nullptr;
    engine::Node* textEnhStoneAmountNow = nullptr;
    engine::Node* textGoldAmountToConsume = nullptr;
    engine::Node* textEnhStoneAmountToConsume = nullptr;
    engine::Node* textGoldAmountAfter = nullptr;
    engine::Node* textEnhStoneAmountAfter = nullptr;
    engine::Node* textWhy = nullptr;  // why a parameter has no "+"
    EnhanceAmountFrameController* eafCtrTerrOfn = nullptr;
    EnhanceAmountFrameController* eafCtrChrnOfn = nullptr;
    EnhanceAmountFrameController* eafCtrInt = nullptr;
    EnhanceAmountFrameController* eafCtrSpeed = nullptr;
    ItemScrollController* itemScrollCtr = nullptr;
    int32_t totalGoldToConsume = 0;
    int32_t totalEnhStoneToConsume = 0;
    ProceedEnhanceMsgBoxController* proceedEnhMBC = nullptr;
    int32_t gold_now = 0;
    int32_t stone_now = 0;
    int32_t gold2consume = 0;
    int32_t enh_stone2consume = 0;

    void Start() override;
    void Update(float dt) override;

    void Open();
    void Close();
    void OpenItemEnhanceScroll();
    void OnButtonProceedEnhanceParameters();
    void Refresh();

    // Sums over the four rows, fresh each call so that a row never reads last frame's totals.
    // The points chosen in the four rows, in the model's order.
    commands::ParameterPoints ChosenPoints() const;
    int32_t SumGoldToConsume() const;
    int32_t SumEnhStoneToConsume() const;
    int32_t SumDelta() const;

  private:
    void FindScene();
};

// The rows' arrows are "enhUp_<PARAMETER>" and "enhDown_<PARAMETER>" (TERR_OFN, CHRN_OFN,
// INTELLECT, SPEED); the buttons "enhParamProceed" and "enhParamCancel".
EnhanceMsgBoxController* BuildEnhanceMsgBox(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
