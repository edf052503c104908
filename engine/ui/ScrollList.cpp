/*
 * Turns wheel and drag input into one clamped offset and places the content node from it. Both
 * inputs and the normalized setter go through SetOffset, which clamps and then lays out. Update
 * also lays out on its own, so a replaced content node or a resized viewport is placed without a
 * further call.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/WidgetUtil.h"

namespace talvenor::engine {

void ScrollList::Awake() {
    node()->clipChildren = true;
    node()->raycastTarget = true;
}

float ScrollList::ViewportHeight() const {
    return node()->ShapeSize().y;
}
// Content of 500 in a viewport of 300 gives 200; content shorter than the viewport gives 0 and
// cannot scroll.
float ScrollList::MaxOffset() const {
    return std::max(0.0f, contentHeight - ViewportHeight());
}

void ScrollList::SetOffset(float y) {
    offset_ = std::clamp(y, 0.0f, MaxOffset());
    Layout();
}

float ScrollList::NormalizedPosition() const {
    return MaxOffset() > 0 ? offset_ / MaxOffset() : 0;
}
void ScrollList::SetNormalizedPosition(float t) {
    SetOffset(t * MaxOffset());
}

void ScrollList::Update(float) {
    const InputSnapshot& in = input();
    const bool over = IsUnder(runtime().PointerOverCanvasNode(), node());
    if (over && in.wheel != 0) SetOffset(offset_ - in.wheel * wheelStep);
    const float py = runtime().canvasSpace().ScreenToCanvas(in.pointerPosition).y;
    if (in.pointerPressed && over) {
        dragging_ = true;
        dragStartPointerY_ = py;
        dragStartOffset_ = offset_;
    }
    // Pointer position is checked only when the press begins, so a drag goes on outside the
    // viewport.
    if (dragging_ && in.pointerHeld) SetOffset(dragStartOffset_ + (py - dragStartPointerY_));
    if (in.pointerReleased) dragging_ = false;
    Layout();
}

void ScrollList::Layout() {
    if (!content) return;
    // Content's top edge sits at the viewport's top edge, moved up by the offset.
    content->localPosition.y = ViewportHeight() / 2 + offset_;
}

}  // namespace talvenor::engine
