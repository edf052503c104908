#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class BattleController;

// The player's retreat dialog: three amounts of the player's share to give up for heart.
class ChooseRetreatAmountMsgBoxController : public engine::Behaviour {
  public:
    bool chooseColonizeBox = false;
    GameDataController* gdc = nullptr;
    BattleController* playerBC = nullptr;
    int32_t chosenAmount = 0;
    int32_t amountS = 100;
    int32_t amountM = 250;
    int32_t amountL = 500;

    // Dialog state the screen draws from.
    bool isOpen = false;
    bool buttonSEnabled = true;
    bool buttonMEnabled = true;
    bool buttonLEnabled = true;
    bool okButtonEnabled = false;
    char chosenButton = 0;  // 'S', 'M', 'L' or 0
    std::string textAmountS;
    std::string textAmountM;
    std::string textAmountL;

    void Open();
    void Close() { isOpen = false; }
    void UpdateButtonStatus();
    void OnButtonS();
    void OnButtonM();
    void OnButtonL();
    // The OK button.
    void OnButtonOK();

  private:
    int32_t PlayerShare() const;
    void Choose(int32_t amount, char button);
};

}  // namespace talvenor::game
