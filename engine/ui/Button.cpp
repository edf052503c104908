/*
 * Turns pointer state into clicks and a matching look. Each Update works out the highlight, fires
 * the click on release and then repaints through ApplyLook, so a changed public field shows at the
 * next update.
 */
#include "engine/ui/Button.h"

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/WidgetUtil.h"

namespace talvenor::engine {

void Button::Awake() {
    node()->raycastTarget = true;
    ApplyLook();
}

bool Button::CanBePressed() const {
    return interactable && IsActiveAndEnabled();
}

// True means the press was accepted, even when no onClick is set.
bool Button::Press() {
    if (!CanBePressed()) return false;
    if (onClick) onClick();
    return true;
}

void Button::Update(float) {
    const InputSnapshot& in = input();
    const bool pressedHere = IsUnder(runtime().PressedCanvasNode(), node());
    const bool overHere = IsUnder(runtime().PointerOverCanvasNode(), node());
    highlighted_ = interactable && (forceHighlight || (pressedHere && in.pointerHeld && overHere));
    // Runs before ApplyLook so that a handler that clears `interactable` shows the disabled look
    // in this same update.
    if (in.pointerReleased && pressedHere && overHere) Press();
    ApplyLook();
}

void Button::ApplyLook() {
    Color c = !interactable ? disabledColor : highlighted_ ? highlightColor : normalColor;
    c.a *= 1.0f;
    node()->color.r = c.r;
    node()->color.g = c.g;
    node()->color.b = c.b;
    if (auto* img = node()->ShapeAs<ImageShape>()) {
        const std::string& pick = !interactable  ? disabledImage
                                  : highlighted_ ? highlightImage
                                                 : normalImage;
        // Falling back to normalImage keeps the previous state's picture from staying on when this
        // state has none.
        if (!pick.empty())
            img->image = pick;
        else if (!normalImage.empty())
            img->image = normalImage;
    }
}

}  // namespace talvenor::engine
