/*
 * Announces the god beaten in a battle, then passes on to the battle's spoils. Open reads the
 * invaded god from the given battle, tints the frame, rebuilds the face, sets the backdrop's
 * target alpha and opens the message box. Update moves the backdrop towards that target, and Close
 * sets the target back to 0. The battle stays in bc from Open to Close, which uses it to open the
 * pillage dialog.
 */
#include "game/mainscene/GodDeadMsgBoxController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/gods/GodData.h"
#include "game/ui/CharacterImagesController.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

void GodDeadMsgBoxController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (backdrop) {
        backdrop->color.a = 0;
        backdrop->SetActive(false);
    }
}

void GodDeadMsgBoxController::Update(float dt) {
    if (!backdrop || !backdrop->activeSelf()) return;
    // A full fade covers 0.6 of alpha in 0.4 seconds, so a frame of 0.1 seconds moves it by 0.15.
    const float step = kBackdropAlpha * dt / kBackdropSecs;
    float& a = backdrop->color.a;
    a = a < backdropTarget_ ? std::min(backdropTarget_, a + step)
                            : std::max(backdropTarget_, a - step);
    // The node stays active until the fade out has reached 0; once inactive, it makes Update
    // return early until the next Open.
    if (a <= 0 && backdropTarget_ <= 0) backdrop->SetActive(false);
}

void GodDeadMsgBoxController::Open(BattleController* battle) {
    bc = battle;
    GodData* dead = bc ? bc->invadedGD : nullptr;
    if (!dead || !mbc) return;
    if (frameObj) frameObj->color = {dead->color.r, dead->color.g, dead->color.b, 1};
    // A face left by an earlier Open goes first, or two would lie on the holder.
    if (face_) scene()->Destroy(face_);
    face_ = nullptr;
    if (faceHolder) {
        face_ = scene()->CreateNode("DeadGodFace", faceHolder);
        face_->shape = engine::ImageShape{CharacterImagesController::FaceImageName(dead->imageGod),
                                          {faceSize, faceSize}};
        // Above the paper wherever the dialog was stacked: the holder carries its lift.
        face_->order = faceHolder->order + 6;
        face_->layer = faceHolder->layer;
    }
    if (backdrop) {
        backdrop->SetActive(true);
        backdropTarget_ = kBackdropAlpha;
    }
    const std::string name = dead->GetNameText();
    const BilingualText& title = FixedText("mainscene.godDead.title");
    mbc->setTitleText(title.ja, title.en);
    mbc->setMessageText(FormatText("mainscene.godDead.message", true, name),
                        FormatText("mainscene.godDead.message", false, name));
    mbc->Open();
    if (gdc) gdc->PlayDeadSound();
}

void GodDeadMsgBoxController::Close() {
    if (mbc) mbc->Close();
    backdropTarget_ = 0;
    // After the game's last battle the end dialog speaks instead of the list of spoils.
    const GodData* p = gdc ? gdc->playerGodData : nullptr;
    // Without gdc or a player god, ended is false and the spoils can still open.
    const bool ended =
        p && (p->commandInProgress == COMMAND::CLEARED || p->commandInProgress == COMMAND::DEAD);
    if (bc && bc->playerBattle && bc->battleEndMsgBox && !ended)
        bc->battleEndMsgBox->OpenBattlePillageMsgBox();
}

}  // namespace talvenor::game
