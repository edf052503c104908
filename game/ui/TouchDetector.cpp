/*
 * Turns short presses into game actions on the table. Update times a press from down to release
 * and passes a tap's world point to HandleTap, which gathers the territories under it, sorts them
 * by kind and acts by game mode and running command. Opening a god's box goes through a callback
 * set from outside; showing a region goes to the chronology table, together with the year read
 * from the tap's height.
 */
#include "game/ui/TouchDetector.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "game/gods/GodData.h"
#include "game/world/BattleFlow.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/DialogRegistry.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"

namespace talvenor::game {

namespace {
// A callback that was never set counts as false.
bool Call(const std::function<bool()>& f) {
    return f && f();
}
}  // namespace

void TouchDetector::Start() {
    // Only empty fields are filled, so wiring done by the builder wins.
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (gdc) {
        if (!mBoxesCtr) mBoxesCtr = gdc->mBoxesCtr;
        if (!chronologyTableCtr) chronologyTableCtr = gdc->ctc;
    }
}

bool TouchDetector::IsPointerOverUIObject() const {
    return runtime().IsPointerOverUIObject();
}

int32_t TouchDetector::GetTapPointYear(engine::Vec2 tap_point) const {
    if (!topBarObj || !bottomBarObj) return 0;
    const float top = topBarObj->WorldPosition().y;
    const float bottom = bottomBarObj->WorldPosition().y;
    // With the bars at y 4 and -6, a tap at -1 gives -500 + 1000 * 5 / 10 = 0. Truncation goes
    // toward zero, and taps outside the bars give years beyond 500 either way.
    return static_cast<int32_t>(
        std::trunc(-500.0f + 1000.0f * (tap_point.y - top) / (bottom - top)));
}

bool TouchDetector::InputIgnored() const {
    if (mBoxesCtr && mBoxesCtr->messageBoxOpen) return true;
    if (gdc && ((gdc->playerBC && gdc->playerBC->battling) ||
                (gdc->nonPlayerBC && gdc->nonPlayerBC->battling)))
        return true;
    return Call(commandButtonsSliding);
}

void TouchDetector::Update(float) {
    const engine::InputSnapshot& in = input();
    if (InputIgnored()) {
        // Forgets a press already begun, so its release after a box closes or a battle ends does
        // not count as a tap.
        pressCounted_ = false;
        return;
    }
    if (in.pointerPressed) {
        dtButtonDown = time().realtimeSinceStartup;
        pressCounted_ = true;
    }
    if (!in.pointerReleased || !pressCounted_) return;
    pressCounted_ = false;
    const double secs = time().realtimeSinceStartup - dtButtonDown;
    engine::Log::Infof("TimeSpan Secs = {}", secs);
    if (secs > kMaxTapSeconds) return;
    HandleTap(runtime().camera().ScreenToWorld(in.pointerPosition));
}

void TouchDetector::HandleTap(engine::Vec2 worldPoint) {
    if (!gdc) return;
    const GAME_MODE mode = gdc->currentGameMode;
    const COMMAND cip = gdc->playerGodData ? gdc->playerGodData->commandInProgress : COMMAND::NONE;
    const bool choosingColonize = cip == COMMAND::EXPAND_CHOOSING;
    const bool choosingBattle = cip == COMMAND::BATTLE_CHOOSING;
    // While a region or a battle target is being chosen, UI under the pointer or a showing back
    // button does not stop the tap here; otherwise in MAIN it does.
    if (mode == GAME_MODE::MAIN && !choosingColonize && !choosingBattle &&
        (IsPointerOverUIObject() || Call(backButtonShowing)))
        return;

    engine::Log::Infof("tapped! Game mode = {}", ToName(mode));
    tapPoint = worldPoint;
    hitColliders.clear();
    for (engine::Node* n : scene()->HitTestAll(tapPoint))
        if (auto* orc = n->GetBehaviour<OccupiedRegionController>()) hitColliders.push_back(orc);
    if (hitColliders.empty()) {
        engine::Log::Infof("No hit collider at tap point = ({:.2f}, {:.2f})", tapPoint.x,
                           tapPoint.y);
        return;
    }

    OccupiedRegionController* chosenRange = nullptr;
    OccupiedRegionController* strip = nullptr;
    OccupiedRegionController* other = nullptr;
    // In MAIN only the first hit counts, except when colonizing, where all hits are looked through
    // to find a strip. When all are scanned, the last hit of each kind is kept.
    const bool firstOnly = mode == GAME_MODE::MAIN && !choosingColonize;
    for (OccupiedRegionController* orc : hitColliders) {
        if (orc->IsExpandableObject()) {
            chosenRange = orc;
        } else if (orc->IsChooseObject()) {
            strip = orc;
        } else {
            other = orc;
        }
        if (firstOnly) break;
    }
    if (!chosenRange && !strip && !other) {
        engine::Log::Info("No ORC found!");
        return;
    }

    if (mode == GAME_MODE::MAIN) {
        if (other && !choosingColonize && !choosingBattle) {
            if (openGodDataBox) openGodDataBox(other->godData);
        } else if (choosingBattle) {
            // A battle target must be blinking, and the command buttons must be hidden.
            if (other && other->godData && other->godData->battleBlinking &&
                !Call(commandButtonsShowing) && openGodDataBox)
                openGodDataBox(other->godData);
        } else if (choosingColonize && strip) {
            engine::Log::Info("Showing expandable object");
            if (chronologyTableCtr)
                chronologyTableCtr->ShowExpandableRegion(*strip, GetTapPointYear(tapPoint));
        }
    } else if (mode == GAME_MODE::SELECT && Call(choosingFromTableMode)) {
        engine::Log::Info("Tapped in select mode.");
        // The earlier UI test covers MAIN only, so SELECT needs its own.
        if (IsPointerOverUIObject()) {
            engine::Log::Info("Pointer over UI Object");
            return;
        }
        // A territory that is neither a strip nor expandable blocks a strip at the same point.
        if (other) {
            engine::Log::Infof("Clicked {} -> Ignoring", ToName(other->occupingGod));
        } else if (strip) {
            engine::Log::Infof("Clicked {}", strip->label());
            if (chronologyTableCtr)
                chronologyTableCtr->ShowCreatedNewGodRegion(*strip, GetTapPointYear(tapPoint));
        }
    }
}

}  // namespace talvenor::game
