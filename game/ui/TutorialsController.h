#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;
class MessageBoxController;
class TutorialMsgBoxController;

// The first-time hints: each opens once at its moment of play, is remembered in the settings'
// shown list when the player closes it, and stays closed until the list is reset.
class TutorialsController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    // True while any hint lives (waiting to open, on screen or closing); the dialog manager
    // counts it as an open dialog, so game time stands still behind a hint.
    bool tutorialShowing = false;
    engine::Node* topLayer = nullptr;
    engine::Node* middleLayer = nullptr;
    engine::Node* bottomLayer = nullptr;
    // Entry k of templateList builds the hint for entry k of tutorialList.
    std::vector<TUTORIAL> tutorialList;
    std::vector<engine::NodeTemplate> templateList;
    // A battle hint to show at the player's next battle command; NONE when none.
    TUTORIAL tutorialUponNextBattleCommand = TUTORIAL::NONE;
    // The hint opened last.
    TutorialMsgBoxController* t_mbc = nullptr;
    // The automatic save of the running game (the scene provides it).
    std::function<void()> autoSave;
    // What the welcome hint reads; the scene provides them from the model.
    std::function<std::string()> playerGodName;
    std::function<int32_t()> liveGodCount;
    std::function<int32_t()> playerRegionRank;
    // Whether the player's god is the first (left) side of the running battle.
    std::function<bool()> playerIsFirstGod;

    static constexpr float kWelcomeSaveSecs = 0.5f;

    void Start() override;

    // Opens hint t after wait_sec seconds unless it was shown before or is already on its way;
    // true when it will open.
    bool CheckAndOpen(TUTORIAL t, float wait_sec);
    // The same with the hint's own delay (the welcome waits 1.5 s, the table hint and the search
    // hints 0.3 s, the others none).
    bool Offer(TUTORIAL t);
    static float DelayOf(TUTORIAL t);
    bool Shown(TUTORIAL t) const;
    // Whether hint t waits to open or is on screen.
    bool Live(TUTORIAL t) const;

    void AddToShownList(TUTORIAL t);
    void RemoveFromShownList(TUTORIAL t);
    void ResetAllTutorials();
    void AutoSaveInvoke();
    // Called when the player's battle command choice is offered: opens the pending occupation
    // hint; true when one opens.
    bool CheckAndShowNextTutorialUponBattleCommand();

    // A hint's end: it takes itself out of the live hints.
    void HintGone(TutorialMsgBoxController* hint);
    const std::vector<TutorialMsgBoxController*>& liveHints() const { return live_; }

  private:
    engine::Routine OpenRoutine(TUTORIAL t, float wait_sec);
    engine::Node* LayerOf(TUTORIAL_POS pos) const;
    std::vector<TutorialMsgBoxController*> live_;
    // Hints asked for whose routine has not made them yet.
    std::vector<TUTORIAL> pending_;
};

// One hint: a dialog, up to three pointer frames, and what it tells.
class TutorialMsgBoxController : public engine::Behaviour {
  public:
    TUTORIAL tutorialID = TUTORIAL::NONE;
    TUTORIAL_POS tutorialPos = TUTORIAL_POS::MIDDLE;
    bool playNotificationSound = true;
    MessageBoxController* mbc = nullptr;
    engine::Node* frameObj = nullptr;
    engine::Node* frameObj2 = nullptr;
    engine::Node* frameObj3 = nullptr;
    bool showFrame1 = true;
    bool showFrame2 = true;
    bool showFrame3 = true;
    TutorialsController* tutorialsCtr = nullptr;
    bool closed = false;

    static constexpr float kFrameSecs = 0.5f;
    static constexpr float kTableHintSecs = 0.3f;
    static constexpr float kDestroySecs = 0.5f;

    void Open();
    void ShowFrame();
    void HideFrames();
    void Close();
    void SetTutorialTextAndFrame(TUTORIAL t);
};

// Empties the shown list, so every hint opens again (the difficulty dialog's tutorial switch);
// works with or without a tutorials controller in the scene.
void ResetAllTutorials(GameDataController& gdc);

// The welcome message's assessment of a rank by region amount: Japanese players read the weak
// band down to rank 22, English players to 21. A rank outside every band (0, when the god is
// not ranked) reads the nearest band.
int32_t WelcomeAssessmentBand(int32_t rank, bool japanese);
std::string WelcomeMessage(const std::string& name, int32_t liveGods, int32_t rank, bool japanese);

}  // namespace talvenor::game
