/*
 * Announces a battle and starts it when the player presses OK. Open records the two gods, marks
 * the fighting controller as battling, fills the texts and starts the slide-in; OnButtonOK hands
 * the same gods to that controller and starts the slide-out. At most one of the two slide routines
 * should run at a time, as both move the same image holders, and their ids are 0 when none is
 * running. The drawn parts are checked for null, so the state works without a screen.
 */
#include "game/battle/BattleStartedMsgBoxController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleFieldLink.h"
#include "game/gods/GodData.h"
#include "game/ui/Blinkers.h"
#include "game/ui/CharacterImagesController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/SoundEffectsController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

// Picks the player's controller if either god is the player's. The check against GOD::NONE keeps a
// world without a player from matching a god that is itself NONE. The result is null when the data
// controller is missing or its slot holds no BattleController, so callers have to test it.
BattleController* BattleStartedMsgBoxController::ControllerFor(const GodData* invading_gd,
                                                               const GodData* invaded_gd) const {
    if (gdc == nullptr) return nullptr;
    const bool withPlayer =
        gdc->playerGod != GOD::NONE && ((invading_gd && invading_gd->god == gdc->playerGod) ||
                                        (invaded_gd && invaded_gd->god == gdc->playerGod));
    return dynamic_cast<BattleController*>(withPlayer ? gdc->playerBC : gdc->nonPlayerBC);
}

void BattleStartedMsgBoxController::Open(GodData& invading_gd, GodData& invaded_gd,
                                         bool terr_battle) {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    invadingGD = &invading_gd;
    invadedGD = &invaded_gd;
    terrBattle = terr_battle;
    // The sides follow the map: an invader at x 100 against a god at x 300 stands left and the
    // arrow runs right. With equal x the invader takes the right side.
    arrowLeftToRight = invading_gd.GetCenterPos().x < invaded_gd.GetCenterPos().x;
    leftGD = arrowLeftToRight ? invadingGD : invadedGD;
    rightGD = arrowLeftToRight ? invadedGD : invadingGD;
    // Needs leftGD and rightGD, so it has to follow the choice of sides above.
    CreateGodImages();

    BattleFieldLink::ForceMoveToBattlingCenter(invading_gd);
    BattleFieldLink::ShowBattlingIcon(invading_gd, invaded_gd);
    if (BattleController* bc = ControllerFor(invadingGD, invadedGD)) bc->battling = true;

    const std::string_view announce =
        terr_battle ? "battle.announce.territorial" : "battle.announce.chronical";
    msgJPN = FormatText(announce, true, invading_gd.nameJapanese, invaded_gd.nameJapanese);
    msgENG = FormatText(announce, false, invading_gd.nameEnglish, invaded_gd.nameEnglish);
    isOpen = true;
    if (gdc)
        if (auto* sfx = dynamic_cast<SoundEffectsController*>(gdc->soundEffectsCtr))
            sfx->PlayInvadingSound();
    if (mBoxCtr) {
        const BilingualText& title = terr_battle ? FixedText("battle.title.territorial")
                                                 : FixedText("battle.title.chronical");
        mBoxCtr->setTitleText(title.ja, title.en);
        mBoxCtr->setMessageText(msgJPN, msgENG);
        // Reopened while still shrinking from the last announcement: it grows again from here.
        mBoxCtr->closing = false;
        mBoxCtr->Open();
    }
    if (arrowBlinker) {
        if (arrowLeftToRight)
            arrowBlinker->SetFromLeftToRight();
        else
            arrowBlinker->SetFromRightToLeft();
        arrowBlinker->StartBlinking();
    }
    // The routine reads the show positions without a null check; images exist only if
    // CreateGodImages found all the holders and positions, so this test covers them.
    if (ImagesShown()) showRoutine_ = StartRoutine(ShowGodImages());
}

void BattleStartedMsgBoxController::CreateGodImages() {
    // A new announcement while the last one's gods are still leaving replaces them.
    if (closeRoutine_) StopRoutine(closeRoutine_);
    // Both routines must be stopped before the images are replaced: an old slide-in would keep
    // pushing the holders, and an old slide-out would end by destroying the new images.
    if (showRoutine_) StopRoutine(showRoutine_);
    closeRoutine_ = showRoutine_ = 0;
    DestroyGodImages();
    // All the parts are needed together; if one is missing no image is made, and ImagesShown then
    // keeps both slide routines from touching the holders.
    if (imagesCtr == nullptr || !god1ImageParentObj || !god2ImageParentObj || !god1HidePosObj ||
        !god2HidePosObj || !god1ShowPosObj || !god2ShowPosObj)
        return;
    god1FullImageCtr =
        imagesCtr->InstantiateFullImageObj(leftGD->imageGod, god1ImageParentObj, imageDeltaX);
    god1FullImageCtr->battleLeftPos = true;
    god1FullImageCtr->FaceRight();
    god2FullImageCtr =
        imagesCtr->InstantiateFullImageObj(rightGD->imageGod, god2ImageParentObj, imageDeltaX);
    god2FullImageCtr->FaceLeft();
    // Each holder starts from its hiding place, since the last announcement may have left it
    // anywhere along the way.
    god1ImageParentObj->localPosition = god1HidePosObj->localPosition;
    god2ImageParentObj->localPosition = god2HidePosObj->localPosition;
}

void BattleStartedMsgBoxController::DestroyGodImages() {
    for (CharacterImageController** c : {&god1FullImageCtr, &god2FullImageCtr}) {
        // The whole node goes, not just the behaviour. Clearing the pointer afterwards makes
        // ImagesShown false and a second call harmless.
        if (*c) scene()->Destroy((*c)->node());
        *c = nullptr;
    }
}

engine::Routine BattleStartedMsgBoxController::ShowGodImages() {
    engine::Node* left = god1ImageParentObj;
    engine::Node* right = god2ImageParentObj;
    const float leftTo = god1ShowPosObj->localPosition.x;
    const float rightTo = god2ShowPosObj->localPosition.x;
    while (true) {
        // The step grows with the frame's time: at 0.02 seconds it is 24 units, so an image 30
        // units short moves 24 and then 6. The clamps below make it land exactly on its place
        // instead of passing it.
        const float step = kShowSpeed * time().deltaTime;
        left->localPosition.x = std::min(left->localPosition.x + step, leftTo);
        right->localPosition.x = std::max(right->localPosition.x - step, rightTo);
        if (left->localPosition.x >= leftTo && right->localPosition.x <= rightTo) break;
        co_await engine::WaitSeconds(kImageStepSecs);
    }
    showRoutine_ = 0;
}

void BattleStartedMsgBoxController::OnButtonOK() {
    if (!isOpen) return;
    // Cleared before the battle starts, so a second tap cannot start it again.
    isOpen = false;
    // Asking with the same two gods gives the controller that Open marked as battling.
    if (BattleController* bc = ControllerFor(invadingGD, invadedGD))
        bc->StartBattle(invadingGD, invadedGD, terrBattle);
    // The gods leave from wherever they got to.
    if (showRoutine_) StopRoutine(showRoutine_);
    showRoutine_ = 0;
    // Without drawn parts there is nothing to take away, and no routine is started.
    if (mBoxCtr || arrowBlinker || ImagesShown()) closeRoutine_ = StartRoutine(ProcessClose());
}

engine::Routine BattleStartedMsgBoxController::ProcessClose() {
    if (mBoxCtr) mBoxCtr->Close();
    if (arrowBlinker) arrowBlinker->StopBlinking();
    if (ImagesShown()) {
        engine::Node* left = god1ImageParentObj;
        engine::Node* right = god2ImageParentObj;
        const float leftTo = god1HidePosObj->localPosition.x;
        const float rightTo = god2HidePosObj->localPosition.x;
        while (true) {
            const float step = kHideSpeed * time().deltaTime;
            left->localPosition.x = std::max(left->localPosition.x - step, leftTo);
            right->localPosition.x = std::min(right->localPosition.x + step, rightTo);
            if (left->localPosition.x <= leftTo || right->localPosition.x >= rightTo) break;
            co_await engine::WaitSeconds(kImageStepSecs);
        }
        DestroyGodImages();
    }
    closeRoutine_ = 0;
}

}  // namespace talvenor::game
