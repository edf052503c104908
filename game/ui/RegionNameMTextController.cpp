#include "game/ui/RegionNameMTextController.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "game/ui/RegionNameWidth.h"

namespace talvenor::game {

void RegionNameMTextController::LateUpdate(float) {
    if (!topBoundaryObj || !bottomBarObj || !bottomLeftCornerObj || !tableObj) return;
    const float a =
        std::max(bottomBarObj->WorldPosition().y, bottomLeftCornerObj->WorldPosition().y);
    const float y = a + std::fabs(topBoundaryObj->WorldPosition().y - a) / 2;
    engine::Vec3 p = node()->WorldPosition();
    p.y = y;
    node()->SetWorldPosition(p);
    const float scaleNow = node()->WorldScale().y;
    if (auto* t = node()->ShapeAs<engine::TextShape>()) {
        t->fontSize = scaleNow > 1.5f ? initialCharSize * 1.5f / scaleNow : initialCharSize;
        // Too small to read while zoomed out: better not drawn at all.
        const float pixels = t->fontSize * scaleNow * runtime().camera().PixelsPerUnit();
        // A word wider than its column would be broken letter by letter: not drawn either.
        const bool fits = t->box.x <= 0 || NeededNameWidth(t->text, t->fontSize) <= t->box.x;
        node()->color.a = pixels >= 9 && fits ? baseAlpha : 0;
    }
}

}  // namespace talvenor::game
