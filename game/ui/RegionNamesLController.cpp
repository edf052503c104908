#include "game/ui/RegionNamesLController.h"

#include <algorithm>

#include "engine/Node.h"
#include "game/ui/RegionNameWidth.h"

namespace talvenor::game {

void RegionNamesLController::LateUpdate(float) {
    if (!tablePartsPObj || !tableObj) return;
    const float s = tableObj->localScale.x;
    const float x = tablePartsPObj->WorldPosition().x;
    node()->localPosition.x = x;
    node()->localScale.x = s;
    for (Name& n : names) {
        n.text->localPosition.x = x + n.localCentreX * s;
        if (auto* t = n.text->ShapeAs<engine::TextShape>()) {
            t->fontSize = n.initialCharSize * std::min(s, 1.5f);
            const float bandWidth = n.band->ShapeSize().x * s;
            t->box.x = bandWidth;
            // A name that cannot fit its band in two lines would spill over its neighbours:
            // hide it instead.
            n.text->SetActive(NeededNameWidth(t->text, t->fontSize) <= bandWidth);
        }
    }
}

}  // namespace talvenor::game
