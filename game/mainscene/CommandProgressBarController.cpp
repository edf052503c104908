/*
 * Shrinks a bar in proportion to the time left in the player's command and shows the command's
 * name on it. Start measures the full bar, and Update derives scale and position from those
 * measurements in the main game mode only.
 */
#include "game/mainscene/CommandProgressBarController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void CommandProgressBarController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (barObj) {
        // Measured once, while the bar is at full scale. A width of 200 centred on 0 puts the left
        // edge at -100; a fill of 0.25 then centres the bar at -75.
        barWidth_ = barObj->ShapeSize().x;
        barLeft_ = barObj->localPosition.x - barWidth_ / 2;
    }
}

void CommandProgressBarController::Update(float) {
    if (!gdc || gdc->currentGameMode != GAME_MODE::MAIN) return;
    const GodData* p = gdc->playerGodData;
    fill_ = 0;
    if (p && p->totalSecsPerCommand > 0)
        fill_ = p->secsLeftUntilNextCommand / p->totalSecsPerCommand;
    if (fill_ < 0) fill_ = 0;
    if (fill_ > 1) fill_ = 1;
    if (barObj) {
        barObj->localScale.x = fill_;
        // Anchored at its left edge so that it empties towards the left.
        barObj->localPosition.x = barLeft_ + barWidth_ * fill_ / 2;
    }
}

void CommandProgressBarController::SetCommandText(const std::string& strJPN,
                                                  const std::string& strENG) {
    textJPN = strJPN;
    textENG = strENG;
    if (!textObj) return;
    // The language is picked at the time of the call, English without gdc; a later switch shows
    // only after another call.
    if (auto* t = textObj->ShapeAs<engine::TextShape>())
        t->text = gdc && gdc->inJapanese ? strJPN : strENG;
}

void CommandProgressBarController::Show() {
    if (showPosObj) node()->localPosition = showPosObj->localPosition;
    showing = true;
}

void CommandProgressBarController::Hide() {
    if (hidePosObj) node()->localPosition = hidePosObj->localPosition;
    showing = false;
}

}  // namespace talvenor::game
