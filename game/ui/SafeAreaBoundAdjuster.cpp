/*
 * Shifts one panel by the height of the unsafe strip on its side of the screen, working again only
 * when the reported safe area changes. Start has to store the panel's resting position before
 * Update moves it, since each shift is measured from there and so never adds up.
 */
#include "game/ui/SafeAreaBoundAdjuster.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/services/IDeviceInfo.h"

namespace talvenor::game {

void SafeAreaBoundAdjuster::Start() {
    if (!panel) {
        enabled = false;
        return;
    }
    originalPanelPos = panel->localPosition;
}

void SafeAreaBoundAdjuster::Update(float) {
    auto* device = runtime().Get<engine::IDeviceInfo>();
    if (!panel || !device) return;
    const engine::Rect safe = device->SafeArea();
    if (safe.center == lastSafeArea.center && safe.size == lastSafeArea.size) return;
    const engine::CanvasSpace& cs = runtime().canvasSpace();
    const float screenH = runtime().camera().ScreenHeight();
    // Safe area in screen pixels, origin top-left: the unsafe strips are above its top and
    // below its bottom.
    const float safeTop = safe.center.y - safe.size.y / 2;
    const float safeBottom = safe.center.y + safe.size.y / 2;
    if (boudaryType == BOUNDARY_TYPE::TOP) {
        // Pixels become canvas units: a strip of 90 pixels at scale 1.5 moves the panel down by
        // 60.
        delta = safeTop / cs.Scale();
        panel->localPosition = originalPanelPos - engine::Vec3{0, delta, 0};
    } else {
        delta = (screenH - safeBottom) / cs.Scale();
        panel->localPosition = originalPanelPos + engine::Vec3{0, delta, 0};
    }
    lastSafeArea = safe;
}

}  // namespace talvenor::game
