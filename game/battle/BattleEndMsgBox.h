#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class BattleController;

// The result dialog of every battle, and the pillage that follows when the invaded god lost its
// last region. Its OK applies the result; the main time flows again only then.
class BattleEndMsgBox : public engine::Behaviour {
  public:
    BattleController* battleController = nullptr;
    GameDataController* gdc = nullptr;
    int32_t goldTaken = 0;
    int32_t stoneTaken = 0;
    int32_t swordTaken = 0;
    int32_t economyTaken = 0;

    // Dialog state the screen draws from.
    bool isOpen = false;
    std::string msgJPN;
    std::string msgENG;
    // The disappearance notice of a pillaged god.
    bool godDeadShown = false;
    // The seizure notice.
    bool obtainedOpen = false;
    std::string obtainedJPN;
    std::string obtainedENG;
    // Shows a plain notice (title and text in both languages); without it the seizure notice
    // is only kept in the fields above.
    std::function<void(const std::string&, const std::string&, const std::string&,
                       const std::string&)>
        openMessageBox;
    // Shows the disappearance notice of a pillaged god; on a player battle its close opens the
    // seizure notice.
    std::function<void(BattleController*)> openGodDeadMsgBox;

    void Start() override;

    void SetMessage(const std::string& jp, const std::string& en);
    void Open();
    // The OK button. Ignored while the dialog is closed, so a second tap applies nothing twice.
    void OnButtonBattleResultOK();
    void OpenBattlePillageMsgBox();
    void CloseObtainedMsgBox() { obtainedOpen = false; }

  private:
    engine::Routine OpenObtainedMsgBox(std::string strJP, std::string strEN);
};

}  // namespace talvenor::game
