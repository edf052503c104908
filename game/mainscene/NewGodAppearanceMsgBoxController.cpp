/*
 * Announces a newly appeared god in a dialog. Open has Initialize build the Japanese and English
 * messages from the god's year, origin region and name, then places a fresh portrait, plays the
 * notification sound and opens the box. Close shuts the box, ends the god's blinking and removes
 * the portrait. It reaches the god through newGod, so that object must live until the dialog is
 * closed.
 */
#include "game/mainscene/NewGodAppearanceMsgBoxController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/RegionData.h"
#include "game/world/TextCatalog.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

void NewGodAppearanceMsgBoxController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void NewGodAppearanceMsgBoxController::Initialize(GodData* gd) {
    newGod = gd;
    if (!gd) return;
    // Refreshes the origin before originRegionID is read for the lookup below.
    gd->UpdateOriginRegion();
    // Without a gdc or a matching region the message is still built, with an empty region name.
    const RegionData* origin = gdc ? gdc->GetRegionDataFromRegionID(gd->originRegionID) : nullptr;
    const std::string o = origin ? origin->GetRegionNameString() : std::string{};
    const int32_t year = gd->GetFromYear();
    // The name and the region follow the language; each text keeps its own year format.
    const std::string n = gd->GetNameText();
    msgJPN = FormatText("mainscene.newGod.message", true, GetYearString(year, true), o, n);
    msgENG = FormatText("mainscene.newGod.message", false, GetYearString(year, false), o, n);
    if (frameObj) frameObj->color = {gd->color.r, gd->color.g, gd->color.b, 1};
    gd->UpdateRegionAmount();
}

void NewGodAppearanceMsgBoxController::Open(GodData* gd) {
    Initialize(gd);
    if (!gd || !mbc) return;
    // A second Open without a Close in between would otherwise leave the earlier portrait under
    // the new one.
    if (face_) scene()->Destroy(face_);
    face_ = nullptr;
    if (faceHolder) {
        face_ = scene()->CreateNode("NewGodFace", faceHolder);
        face_->shape = engine::ImageShape{dialog_parts::GodPicture("face", gd->imageGod),
                                          {faceSize, faceSize}};
        // Above the paper wherever the dialog was stacked: the holder carries its lift.
        face_->order = faceHolder->order + 6;
        face_->layer = faceHolder->layer;
    }
    mbc->setTitleText(FixedText("mainscene.newGod").ja, FixedText("mainscene.newGod").en);
    mbc->setMessageText(msgJPN, msgENG);
    if (gdc) gdc->PlayNotificationSound();
    mbc->Open();
}

void NewGodAppearanceMsgBoxController::Close() {
    if (mbc) mbc->Close();
    if (newGod) newGod->battleBlinking = false;
    if (face_) scene()->Destroy(face_);
    face_ = nullptr;
}

}  // namespace talvenor::game
