#include "game/ui/RegionNamesLController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/services/ITextLayout.h"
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
            // A name on two lines gets smaller until both fit the band's height: larger, it
            // would cover the first year and the table's top.
            const float bandHeight = n.band->ShapeSize().y * n.band->localScale.y;
            if (auto* layout = runtime().Get<engine::ITextLayout>())
                while (t->fontSize > n.initialCharSize * 0.5f &&
                       layout->Measure(t->text, t->fontSize, t->box.x, t->bold).height > bandHeight)
                    t->fontSize *= 0.92f;
            // A name that cannot fit its band in two lines would spill over its neighbours:
            // hide it instead.
            n.text->SetActive(NeededNameWidth(t->text, t->fontSize) <= bandWidth);
        }
    }
}

}  // namespace talvenor::game
