/*
 * Zooms the table about the pointer, by keys or wheel on a desktop and by two fingers on either
 * kind of device. Update turns the input into a change of v, and ApplyZoom limits v, moves the
 * table's pivot under the pointer and then sets the scale. The lower limit comes from the layout,
 * measured once in Start.
 */
#include "game/ui/PinchInOut.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/services/IDeviceInfo.h"
#include "game/world/DialogRegistry.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void PinchInOut::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (gdc && !gdc->pinchInOut) gdc->pinchInOut = this;
    if (!mBoxesCtr && gdc) mBoxesCtr = gdc->mBoxesCtr;
    SetMinV();
}

void PinchInOut::SetMinV() {
    // If a marker is missing or the width is not positive, vMin keeps its earlier value.
    if (!leftBar || !rightBar || !topRight || !bottomLeft) return;
    const float tableWidth = rightBar->WorldPosition().x - leftBar->WorldPosition().x;
    if (tableWidth <= 0) return;
    const float yearColumn =
        yearsBackWhiteImageSR ? yearsBackWhiteImageSR->WorldBounds().size.x : 0;
    // This is the scale at which the table fills the view beside the year column: a view of 1000,
    // a column of 100 and a table of 1800 give 0.5.
    vMin = (topRight->WorldPosition().x - bottomLeft->WorldPosition().x - yearColumn) / tableWidth;
}

bool PinchInOut::ScaleIsMin() const {
    // Exact comparison works because ApplyZoom stores the clamped value, which at the lower end is
    // vMin itself.
    return tableObj && tableObj->localScale.x == vMin;
}

void PinchInOut::SetCenterPos(float px, float py) {
    if (!tableObj || !ChronologyTablePartsObj) return;
    const engine::Vec3 pos = tableObj->localPosition;
    const engine::Vec2 s = tableObj->localScale;
    // The pivot moves to the given point and the content moves back by the same distance in table
    // units, so nothing shifts on screen. With the table at x 100, scale 2 and a target of 300,
    // d.x is 100: the table moves 200 right and its parts 100 left, which scale 2 shows as 200.
    // The scale must not be zero.
    const engine::Vec2 d{(px - pos.x) / s.x, (py - pos.y) / s.y};
    tableObj->localPosition = {px, py, pos.z};
    ChronologyTablePartsObj->localPosition.x -= d.x;
    ChronologyTablePartsObj->localPosition.y -= d.y;
}

void PinchInOut::Update(float dt) {
    if (!tableObj) return;
    if (mBoxesCtr && mBoxesCtr->messageBoxOpen) return;  // the wheel belongs to the dialog then
    const engine::InputSnapshot& in = input();
    zoomInPressed = zoomOutPressed = false;
    auto* device = runtime().Get<engine::IDeviceInfo>();
    // With no device service the game is treated as running on a desktop.
    const bool handheld = device && device->Platform() != engine::PlatformKind::Desktop;
    if (!handheld) {
        scroll = in.wheel;
        if (in.keyUp || scroll > 0) {
            zoomInPressed = true;
        } else if (in.keyDown || scroll < 0) {
            zoomOutPressed = true;
        }
    }

    if (zoomInPressed || zoomOutPressed) {
        // The step depends on frame time and not on how far the wheel turned: 0.02 s changes v by
        // 0.2.
        delta_v = (zoomInPressed ? 1 : -1) * dt / 0.1f;
        v += delta_v;
    } else if (in.touches.size() < 2) {
        // With one finger still down pinching keeps its value; it is cleared only when no touch is
        // left.
        if (in.touches.empty() && gdc) gdc->pinching = false;
        return;
    } else {
        if (gdc) gdc->pinching = true;
        t1 = in.touches[0];
        t2 = in.touches[1];
        if (t2.phase == engine::TouchPhase::Began) {
            // The second finger's landing sets the distance that later movement is compared with.
            backDist = (t1.position - t2.position).Length();
        } else if (t1.phase == engine::TouchPhase::Moved && t2.phase == engine::TouchPhase::Moved) {
            newDist = (t1.position - t2.position).Length();
            delta_v = (newDist - backDist) / 1000;
            v += delta_v;
        }
    }
    ApplyZoom();
}

void PinchInOut::ApplyZoom() {
    // Limiting v itself, not just the scale, stores no overshoot, so reversing the zoom takes
    // effect at once.
    v = std::clamp(v, vMin, vMax);
    const engine::Vec2 p = runtime().camera().ScreenToWorld(input().pointerPosition);
    // This must come before the new scale is set, because it divides by the old one; the other way
    // round the table would grow about its previous pivot.
    SetCenterPos(p.x, p.y);
    tableObj->localScale = {v, v};
}

}  // namespace talvenor::game
