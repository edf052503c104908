/*
 * Finds a named node in the active scene and the screen point at which to press it, or the reason
 * a press would fail. A missing, hidden or non-interactable node returns before the point is
 * worked out, while a covered one carries both the point and an error.
 */
#include "engine/ui/PressTarget.h"

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetUtil.h"

namespace talvenor::engine {

Vec2 ScreenPointOf(const Runtime& runtime, const Node& node) {
    const Vec2 p = node.WorldPosition().xy();
    return node.InCanvas() ? runtime.canvasSpace().CanvasToScreen(p)
                           : runtime.camera().WorldToScreen(p);
}

PressTarget FindPressTarget(const Runtime& runtime, const std::string& nodeName) {
    PressTarget t;
    Scene* scene = runtime.activeScene();
    t.node = scene ? scene->Find(nodeName) : nullptr;
    if (!t.node) {
        t.error = "no node named " + nodeName;
        return t;
    }
    if (!t.node->ActiveInHierarchy()) {
        t.error = nodeName + " is not shown";
        return t;
    }
    // A node without a Button skips this check and can still be a target.
    if (auto* b = t.node->GetBehaviour<Button>(); b && !b->CanBePressed()) {
        t.error = nodeName + " is not interactable";
        return t;
    }
    t.screen = ScreenPointOf(runtime, *t.node);
    t.located = true;
    // What a finger there would really touch: something on top would take the tap.
    Node* top = scene->RaycastCanvas(t.screen);
    // A hit on the node's own child, such as a label, does not count as cover, nor does hitting
    // nothing.
    if (t.node->InCanvas() && top && !IsUnder(top, t.node))
        t.error = nodeName + " is covered by " + top->name();
    return t;
}

}  // namespace talvenor::engine
