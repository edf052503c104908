#pragma once

namespace talvenor::game {

class GodData;

// Where an automatic god's chosen battle goes: the battle-announcement dialog on screen, or a
// headless host that starts the battle at once. Implement it on a behaviour of the main scene;
// the automatic player finds it there. Opening it is what starts the battle, so the controller
// that will fight is expected to be marked battling from this call on.
class BattleAnnouncement {
  public:
    virtual ~BattleAnnouncement() = default;

    // The invader's battle field of the chosen kind already exists when this is called.
    virtual void Open(GodData& invading_gd, GodData& invaded_gd, bool terr_battle) = 0;
};

}  // namespace talvenor::game
