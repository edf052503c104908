#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class BattleController;

// The question before an invading player stops a battle.
class CeaseBattleYesNoMsgBox : public engine::Behaviour {
  public:
    BattleController* playerBC = nullptr;
    bool isOpen = false;
    std::string msgJPN;
    std::string msgENG;

    void Open(const std::string& jp, const std::string& en);
    void OnButtonYes();
    void OnButtonNo();
};

}  // namespace talvenor::game
