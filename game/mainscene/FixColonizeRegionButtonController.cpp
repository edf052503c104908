/*
 * Shows and hides the button that fixes a colonization range and decides on each frame whether it
 * can be pressed. Update converts the range's position from the table's world to the canvas and
 * compares it with the screen corners; the result drives the cover, the blinking text and the
 * button together.
 */
#include "game/mainscene/FixColonizeRegionButtonController.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/ui/Blinkers.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/OccupiedRegionController.h"

namespace talvenor::game {

void FixColonizeRegionButtonController::Start() {
    if (!expandableORC)
        if (auto* ctc = scene()->FindBehaviour<ChronologyTableController>())
            expandableORC = ctc->orcExpandable;
    if (showPosObj) showPos = showPosObj->localPosition;
    if (hidePosObj) hidePos = hidePosObj->localPosition;
    node()->localPosition = hidePos;
}

void FixColonizeRegionButtonController::Update(float) {
    // A missing corner becomes a bound so far out that it does not restrict that side.
    const float cornerLeftX = bottomLeftCornerObj ? bottomLeftCornerObj->WorldPosition().x : -1e9f;
    const float cornerRightX = topRightCornerObj ? topRightCornerObj->WorldPosition().x : 1e9f;
    const float cornerBottomY =
        bottomLeftCornerObj ? bottomLeftCornerObj->WorldPosition().y : -1e9f;
    // Recomputed from real positions on each frame, so the value set by Show or Hide lasts only
    // until the next update.
    showing = topPartObj ? topPartObj->WorldPosition().y > cornerBottomY
                         : node()->localPosition.y > hidePos.y;

    // Starts from false, so without a range the button stays disabled. Only the range node's own x
    // is tested, with both screen edges counted as inside.
    usable_ = false;
    if (expandableORC && expandableORC->node()) {
        // The range lives on the table in world units, the corners on the canvas.
        const engine::Vec3 w = expandableORC->node()->WorldPosition();
        const engine::Vec2 screen = runtime().camera().WorldToScreen({w.x, w.y});
        const float x = runtime().canvasSpace().ScreenToCanvas(screen).x;
        usable_ = cornerLeftX <= x && x <= cornerRightX;
    }
    if (disableObj) disableObj->SetActive(!usable_);
    if (textBlinker) textBlinker->Blink(usable_);
    if (auto* b = node()->GetBehaviour<engine::Button>()) b->interactable = usable_;
}

void FixColonizeRegionButtonController::Show() {
    // The mark moves with the screen's safe area after Start.
    if (showPosObj) showPos = showPosObj->localPosition;
    node()->localPosition.y = showPos.y;
    showing = true;
}

void FixColonizeRegionButtonController::Hide() {
    node()->localPosition.y = hidePos.y;
    showing = false;
}

}  // namespace talvenor::game
