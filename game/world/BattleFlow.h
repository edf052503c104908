#pragma once
#include <string>

namespace talvenor::game {

class GodData;

// The part of a battle controller that decides whether game time may flow. Both battle controllers
// implement it and register as `GameDataController::playerBC` and `nonPlayerBC`.
class BattleFlow {
  public:
    virtual ~BattleFlow() = default;

    virtual bool ACommandButtonIsShowing() const = 0;
    virtual bool IsHalted() const = 0;
    // Whether this battle's log window is still printing a message.
    virtual bool MsgOutputInProgress() const = 0;
    // What the command bar reads for the command the battle left the player in ("Post Battle
    // Processing..."); empty when the battle left none.
    virtual std::string CommandProgressText() const { return {}; }
    // Whether this battle is on and the god is one of its two sides.
    virtual bool IsFighting(const GodData& god) const = 0;

    bool battling = false;
    bool addingHeart = false;
};

}  // namespace talvenor::game
