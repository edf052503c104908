#include "game/ui/TerritoryLabels.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/WidgetUtil.h"
#include "game/gods/GodData.h"
#include "game/ui/LabelInk.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/OccupiedRegionController.h"

namespace talvenor::game {

namespace {

// Letter sizes in world units: below the minimum a name cannot be read on a phone.
constexpr float kMinFont = 0.1f;
constexpr float kMaxFont = 0.2f;

}  // namespace

void TerritoryLabels::Update(float dt) {
    sinceRefresh_ += dt;
    if (sinceRefresh_ >= refreshSeconds) Refresh();
}

bool TerritoryLabels::VisiblePart(engine::Rect& r) const {
    float left = r.center.x - r.size.x / 2, right = r.center.x + r.size.x / 2;
    float bottom = r.center.y - r.size.y / 2, top = r.center.y + r.size.y / 2;
    if (leftBoundary) left = std::max(left, leftBoundary->WorldPosition().x);
    if (topBoundary) top = std::min(top, topBoundary->WorldPosition().y);
    if (bottomBoundary) bottom = std::max(bottom, bottomBoundary->WorldPosition().y);
    if (right <= left || top <= bottom) return false;
    r.center = {(left + right) / 2, (bottom + top) / 2};
    r.size = {right - left, top - bottom};
    return true;
}

void TerritoryLabels::Refresh() {
    sinceRefresh_ = 0;
    for (engine::Node* n : labels_) scene()->Destroy(n);
    labels_.clear();
    if (!ctc || !tableObj) return;
    const float zoom = tableObj->localScale.y;
    for (OccupiedRegionController* orc : ctc->GetAllNormalORCList()) {
        if (!orc->godData) continue;
        engine::Rect r = orc->node()->WorldBounds();
        if (!VisiblePart(r)) continue;
        const std::string name = orc->godData->GetNameText();
        engine::TextShape t;
        size_t lines = 1;
        if (inJapanese) {
            // Stacked one character a line, as wide as the column allows.
            t.text = engine::StackCharacters(name);
            lines = static_cast<size_t>(std::count(t.text.begin(), t.text.end(), '\n')) + 1;
            t.fontSize = std::min(r.size.x * 0.7f, kMaxFont * std::max(zoom, 1.0f));
        } else {
            // Word by word, sized so that the longest word fits the column.
            size_t longest = 0, word = 0;
            for (char c : name) {
                word = c == ' ' ? 0 : word + 1;
                longest = std::max(longest, word);
                if (c == ' ') ++lines;
            }
            t.text = name;
            t.box = {r.size.x * 0.96f, 0};
            t.fontSize = std::min(r.size.x * 0.9f / (std::max<size_t>(longest, 1) * 0.64f),
                                  kMaxFont * std::max(zoom, 1.0f));
        }
        if (t.fontSize < kMinFont || r.size.y < lines * t.fontSize * 1.25f) continue;
        engine::Node* n = scene()->CreateNode("TerritoryName", node());
        n->SetWorldPosition({r.center.x, r.center.y, -1});
        t.bold = true;
        t.outline = 0;
        n->shape = t;
        n->color = label_ink::InkOn(orc->godData->color);
        n->layer = 4;
        labels_.push_back(n);
    }
}

}  // namespace talvenor::game
