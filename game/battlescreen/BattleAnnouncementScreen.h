#pragma once
#include "engine/Behaviour.h"

namespace talvenor::engine {
class Scene;
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

class BattleStartedMsgBoxController;
class CharacterImagesController;
class MessageBoxController;

// The parts of the announcement that are not the dialog's own: the dimmed screen behind it and
// the name plates that ride on the two sliding gods.
class BattleAnnouncementView : public engine::Behaviour {
  public:
    BattleStartedMsgBoxController* announcement = nullptr;
    engine::Node* backdrop = nullptr;
    engine::Node* god1Name = nullptr;
    engine::Node* god2Name = nullptr;
    // The resting player's "Stop resting" window: lifted over the announcement while it shows,
    // so a press meant for it as the announcement opens still reaches it.
    engine::Node* restWindow = nullptr;
    float backdropAlpha = 0.5f;
    float backdropSecs = 0.25f;
    // Widest a plate may be: standing at its show position it stays inside the canvas.
    float plateWidth = 200;
    static constexpr float kPlateLargest = 24, kPlateSmallest = 12;
    static constexpr int kPlateLines = 2;

  private:
    int restLift_ = 0;

    void Start() override;
    void LateUpdate(float dt) override;
};

struct BattleAnnouncementParts {
    engine::Node* layer = nullptr;
    MessageBoxController* dialog = nullptr;
    CharacterImagesController* images = nullptr;
    BattleAnnouncementView* view = nullptr;
};

// Draws `announcement` on `canvas`: the dialog "battleStarted" with its button "battleStartedOK",
// the holders the two gods' full-length pictures slide in and out with, and the arrow that runs
// from the invader to the invaded god. Build it after everything it must cover and catch taps
// over (the battle screen, the information screens).
BattleAnnouncementParts BuildBattleAnnouncement(engine::Scene& scene, engine::Node* canvas,
                                                BattleStartedMsgBoxController& announcement);

}  // namespace talvenor::game
