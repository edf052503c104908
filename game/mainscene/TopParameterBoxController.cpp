/*
 * Fills the box from the player's GodData. Initialize sets the name, frame colour and portrait,
 * and has to be called again when the player's god changes, because Update rewrites only the
 * numbers, and only in MAIN mode.
 */
#include "game/mainscene/TopParameterBoxController.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

using engine::Log;

void TopParameterBoxController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void TopParameterBoxController::Initialize() {
    GodData* p = gdc ? gdc->playerGodData : nullptr;
    // Without a player god the box stays as it was, so call this once the god is known.
    if (!p) return;
    if (nameText)
        if (auto* t = nameText->ShapeAs<engine::TextShape>()) t->text = p->GetNameText();
    // Update only reads regionAmount, so it is brought up to date here.
    p->UpdateRegionAmount();
    if (frameObj) frameObj->color = {p->color.r, p->color.g, p->color.b, 1};
    CreateFaceImage();
}

void TopParameterBoxController::CreateFaceImage() {
    GodData* p = gdc ? gdc->playerGodData : nullptr;
    if (!p || !faceHolder) return;
    // A picture that was already destroyed elsewhere counts as none, so it is made anew and not
    // destroyed a second time.
    if (faceImage && !faceImage->IsDestroyed()) {
        // The same god keeps its picture; a change of faceSize alone does not rebuild it.
        if (faceGod_ == p->imageGod) {
            Log::Info("Player god has not been changed.  Face image creationg skipped.");
            return;
        }
        Log::Info("Creating face image");
        scene()->Destroy(faceImage);
    } else {
        Log::Info("Creating face image for the first time.");
    }
    faceImage = scene()->CreateNode("FaceImage", faceHolder);
    faceImage->shape =
        engine::ImageShape{dialog_parts::GodPicture("face", p->imageGod), {faceSize, faceSize}};
    faceImage->order = 3;
    faceImage->layer = faceHolder->layer;
    faceGod_ = p->imageGod;
}

void TopParameterBoxController::Update(float) {
    if (!gdc || gdc->currentGameMode != GAME_MODE::MAIN) return;
    const GodData* p = gdc->playerGodData;
    if (!p) return;
    // The order must match the Number enum, because the index also picks the text node: values[2]
    // is the economy and goes to numberTexts[ECONOMY].
    const int32_t values[kNumberCount] = {p->gold,
                                          p->enhancementStoneAmount,
                                          p->economy,
                                          p->regionAmount,
                                          p->heart,
                                          p->GetTerritorialBattleOffense(false),
                                          p->GetChronicalBattleOffense(false),
                                          p->GetIntellect(false),
                                          p->GetSpeed(false),
                                          p->swordAmount};
    for (int i = 0; i < kNumberCount; ++i) {
        engine::Node* n = numberTexts[static_cast<size_t>(i)];
        if (!n) continue;
        if (auto* t = n->ShapeAs<engine::TextShape>()) t->text = fmt::format("{}", values[i]);
    }
}

// Without a player god nothing happens, not even the sound.
void TopParameterBoxController::MoveChronoTableToPlayerGod() {
    GodData* p = gdc ? gdc->playerGodData : nullptr;
    if (!p) return;
    gdc->PlayOKSound();
    p->UpdateOriginRegion();
    p->ForceMoveToCenter();
}

}  // namespace talvenor::game
