/*
 * Update picks a label spacing from the table's vertical zoom, rebuilds the labels only when that
 * spacing changes, and places them anew each frame from the marker's world height.
 */
#include "game/ui/YearsPositionController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

// Both ends are included, so a step of 100 makes 11 labels and a step of 25 makes 41.
void YearsPositionController::RebuildLabels(int step) {
    for (auto& l : labels_) scene()->Destroy(l.node);
    labels_.clear();
    step_ = step;
    for (int year = -500; year <= 500; year += step) {
        engine::Node* n = scene()->CreateNode("Year", node());
        engine::TextShape t;
        t.text = GetYearString(year, inJapanese);
        t.fontSize = baseFontSize;
        t.align = engine::TextAlign::Left;
        n->shape = t;
        n->color = engine::Color::FromRGBA8(70, 52, 36);
        n->layer = node()->layer + 1;
        labels_.push_back({n, year});
    }
}

void YearsPositionController::Update(float) {
    if (!yearLine || !chronologyTableObj) return;
    const float zoom = chronologyTableObj->localScale.y;
    // Fewer labels when they would crowd, more when zoomed in.
    const int step = zoom < 0.9f ? 100 : zoom < 1.8f ? 50 : 25;
    // step_ starts at 0, which matches no spacing, so the first full Update builds the labels.
    if (step != step_) RebuildLabels(step);
    scale = std::clamp(zoom, 0.75f, 1.0f);
    const float top = yearLine->WorldPosition().y;
    const engine::Camera& cam = runtime().camera();
    const float onePixel = 1 / cam.PixelsPerUnit();
    // The column's y stays 0 because each label carries its whole vertical offset. At zoom 1, year
    // 0 lies 5.005 units below the marker, less one pixel.
    node()->localPosition = {labelX, 0, node()->localPosition.z};
    for (auto& l : labels_) {
        // Centre of the label's year row, one pixel up.
        const float y = top - zoom * 0.01f * (static_cast<float>(l.year + 500) + 0.5f) + onePixel;
        l.node->localPosition = {0, y, 0};
        if (auto* t = l.node->ShapeAs<engine::TextShape>()) t->fontSize = baseFontSize * scale;
    }
}

}  // namespace talvenor::game
