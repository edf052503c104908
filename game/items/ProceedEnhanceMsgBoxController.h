#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class ItemData;
class MessageBoxController;

// The confirmation shared by parameter and sword enhancement.
class ProceedEnhanceMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    COMMAND command = COMMAND::NONE;
    int32_t amount = 0;
    int32_t delta = 0;
    int32_t goldAmount = 0;
    ItemData* itemData = nullptr;
    COMMAND enhWeaponCommand = COMMAND::NONE;

    // The main scene's answers to OK: set the progress text, start the enhancement on the
    // player's god (EnhanceAbilityParameters or EnhanceWeapon), close every dialog and hide the
    // command buttons. Without them OK starts the enhancement and closes every dialog itself.
    std::function<void()> onEnhanceOK;
    std::function<void(COMMAND, ItemData*, int32_t)> onEnhanceWeaponOK;

    void Start() override;

    // For the parameters already copied into the player's EnhancingParametersData.
    void Open();
    void Open(ItemData* id, COMMAND c, GRADE cur_grade);
    void OnButtonOK();
    void OnButtonCancel();

    // What the command progress bar reads while the enhancement runs.
    static std::string ParameterProgressText(bool japanese);
    static std::string WeaponProgressText(bool japanese, const GameDataController& gdc, COMMAND c);
    static std::string ParameterConfirmText(bool japanese, int32_t stones, int32_t gold);
};

// Buttons "proceedEnhOK" and "proceedEnhCancel".
ProceedEnhanceMsgBoxController* BuildProceedEnhanceMsgBox(engine::Scene& scene,
                                                          engine::Node* parent);

}  // namespace talvenor::game
