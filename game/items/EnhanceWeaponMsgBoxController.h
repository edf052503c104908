/*
 * Declares the dialog that raises one grade of a sword, together with the function that builds it;
 * Open has to supply the sword before the buttons can act.
 */
#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Button;
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class ItemData;
class MessageBoxController;
class ProceedEnhanceMsgBoxController;

// The sword enhancement dialog: one button for each of offense, defense and trick.
class EnhanceWeaponMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    // The sword last given to Open, null before that and kept after Close. The press handlers
    // return early while it is null.
    ItemData* itemData = nullptr;
    engine::Button* bhEnhanceOFN = nullptr;
    engine::Button* bhEnhanceDEF = nullptr;
    engine::Button* bhEnhanceTRK = nullptr;
    engine::Node* offeseAmountText = nullptr;
    engine::Node* defenseAmountText = nullptr;
    engine::Node* trickAmountText = nullptr;
    engine::Node* specialContentText = nullptr;
    engine::Node* buttonEnhOfnText = nullptr;
    engine::Node* buttonEnhDefText = nullptr;
    engine::Node* buttonEnhTrkText = nullptr;
    // Looked up in Start; without it a press does nothing.
    ProceedEnhanceMsgBoxController* proceedEnhMsgBoxCtr = nullptr;

    void Start() override;

    void Open(ItemData* id);
    void Close();
    void OnButtonEnhanceOFN();
    void OnButtonEnhanceDEF();
    void OnButtonEnhanceTRK();

    static std::string GradeLetter(GRADE g);

  private:
    // Reads itemData for the quote, so the sword has to be set first.
    void SetUpButton(engine::Button* button, engine::Node* text, GRADE grade, COMMAND c);
};

// Buttons "enhWpnOFN", "enhWpnDEF", "enhWpnTRK" and "enhWpnCancel".
EnhanceWeaponMsgBoxController* BuildEnhanceWeaponMsgBox(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
