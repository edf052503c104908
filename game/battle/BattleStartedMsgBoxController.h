#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "game/gods/BattleAnnouncement.h"

namespace talvenor::game {

class GameDataController;
class GodData;
class BattleController;
class MessageBoxController;
class CharacterImagesController;
class CharacterImageController;
class ArrowBlinker;

// Announces a battle chosen by an automatic god, whoever it is fought against. From the moment
// it opens, the controller that will fight the battle counts as battling, which holds the main
// time until the battle's result is confirmed.
//
// With its drawn parts given (the dialog, the image holders and their positions, the arrow) it
// also shows the announcement: the two gods slide in from the sides, the arrow runs from the
// invader to the invaded god, and after OK they slide out again. Without them (the self-playing
// world) it keeps only the state.
class BattleStartedMsgBoxController : public engine::Behaviour, public BattleAnnouncement {
  public:
    GameDataController* gdc = nullptr;
    GodData* invadingGD = nullptr;
    GodData* invadedGD = nullptr;
    bool terrBattle = false;

    // Dialog state the screen draws from.
    bool isOpen = false;
    bool arrowLeftToRight = true;
    GodData* leftGD = nullptr;
    GodData* rightGD = nullptr;
    std::string msgJPN;
    std::string msgENG;

    // Drawn parts; all optional. God 1 is the left image, god 2 the right one.
    MessageBoxController* mBoxCtr = nullptr;
    CharacterImagesController* imagesCtr = nullptr;
    engine::Node* god1ImageParentObj = nullptr;
    engine::Node* god2ImageParentObj = nullptr;
    CharacterImageController* god1FullImageCtr = nullptr;
    CharacterImageController* god2FullImageCtr = nullptr;
    engine::Node* god1ShowPosObj = nullptr;
    engine::Node* god2ShowPosObj = nullptr;
    engine::Node* god1HidePosObj = nullptr;
    engine::Node* god2HidePosObj = nullptr;
    ArrowBlinker* arrowBlinker = nullptr;
    // Where the inner picture stands in its holder (CharacterImagesController::kNoDeltaX: centred).
    float imageDeltaX = -999;
    // Units per second of the frame's time, stepped every kImageStepSecs.
    static constexpr float kShowSpeed = 1200;
    static constexpr float kHideSpeed = 600;
    static constexpr float kImageStepSecs = 0.05f;

    void Open(GodData& invading_gd, GodData& invaded_gd, bool terr_battle) override;
    void OnButtonOK();
    engine::Routine ShowGodImages();
    engine::Routine ProcessClose();
    // The images are moving in or out, or standing.
    bool ImagesShown() const { return god1FullImageCtr != nullptr || god2FullImageCtr != nullptr; }

    // The controller that fights a battle with these two gods.
    BattleController* ControllerFor(const GodData* invading_gd, const GodData* invaded_gd) const;

  private:
    void CreateGodImages();
    void DestroyGodImages();
    engine::RoutineId showRoutine_ = 0;
    engine::RoutineId closeRoutine_ = 0;
};

}  // namespace talvenor::game
