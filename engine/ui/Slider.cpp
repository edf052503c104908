/*
 * Maps a press on the bar to a value, and the value back to the places of handle and fill. Update
 * turns the pointer's place across the node into a fraction, SetValue clamps, rounds and stores
 * the result, and Layout moves the nodes before onValueChanged runs.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/WidgetUtil.h"

namespace talvenor::engine {

void Slider::Awake() {
    node()->raycastTarget = true;
    Layout();
}

float Slider::NormalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0;
}

void Slider::SetValue(float v, bool notify) {
    // Ordering the bounds first keeps clamp valid when minValue is above maxValue.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    Layout();
    if (changed && notify && onValueChanged) onValueChanged(value_);
}

void Slider::Update(float) {
    const InputSnapshot& in = input();
    if (!interactable || !in.pointerHeld || !IsUnder(runtime().PressedCanvasNode(), node())) return;
    const Vec2 p = runtime().canvasSpace().ScreenToCanvas(in.pointerPosition);
    const Rect r = node()->WorldBounds();
    if (r.size.x <= 0) return;
    const float t = (p.x - (r.center.x - r.size.x / 2)) / r.size.x;
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::Layout() {
    const float w = node()->ShapeSize().x;
    const float t = NormalizedValue();
    if (handle) handle->localPosition.x = -w / 2 + t * w;
    if (fill) {
        if (auto* rect = fill->ShapeAs<RectShape>()) rect->size.x = t * w;
        // The fill is placed by its centre: with w 200 and t 0.25 it is 50 wide at -75, so it
        // spans -100 to -50, where the handle sits.
        fill->localPosition.x = -w / 2 + t * w / 2;
    }
}

}  // namespace talvenor::engine
