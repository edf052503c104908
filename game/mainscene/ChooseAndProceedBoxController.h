#pragma once
#include <cstdint>
#include <functional>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
}

namespace talvenor::game {

class GameDataController;
class MessageBoxController;

// The three-amount gold box in front of develop, increase heart and colonize. It only picks an
// amount; the command's proceed step reads `chosenAmount` and pays nothing itself.
class ChooseAndProceedBoxController : public engine::Behaviour {
  public:
    bool chooseColonizeBox = false;
    GameDataController* gdc = nullptr;
    MessageBoxController* msgBoxCtr = nullptr;
    int32_t chosenAmount = 0;
    engine::Button* buttonS = nullptr;
    engine::Button* buttonM = nullptr;
    engine::Button* buttonL = nullptr;
    engine::Button* okButton = nullptr;
    int32_t amountS = 100;
    int32_t amountM = 200;
    int32_t amountL = 400;
    // The command's proceed step, run by the OK button.
    std::function<void()> onProceed;

    void Start() override;

    void Open();
    void Close();
    void OnButtonS() { Choose(amountS, buttonS); }
    void OnButtonM() { Choose(amountM, buttonM); }
    void OnButtonL() { Choose(amountL, buttonL); }
    void OnButtonOK();
    // Whether the player could pick `amount` now.
    bool Affordable(int32_t amount) const;

  private:
    void Refresh();
    void Choose(int32_t amount, engine::Button* button);
};

}  // namespace talvenor::game
