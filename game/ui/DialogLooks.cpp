/*
 * Adjusts draw orders, layers and label colours on built nodes, using small recursive helpers that
 * measure or raise a whole subtree.
 */
#include "game/ui/DialogLooks.h"

#include <algorithm>
#include <climits>
#include <map>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "game/ui/MessageBoxController.h"

namespace talvenor::game {

namespace {

void OrderSpan(const engine::Node& n, int& lo, int& hi) {
    lo = std::min(lo, n.order);
    hi = std::max(hi, n.order);
    for (const auto& c : n.children()) OrderSpan(*c, lo, hi);
}

void Shift(engine::Node& n, int by) {
    n.order += by;
    for (const auto& c : n.children()) Shift(*c, by);
}

void Adopt(engine::Node& n, int layer, int by) {
    // Layer 0 counts as unset; the order is raised either way.
    if (n.layer == 0) n.layer = layer;
    n.order += by;
    for (const auto& c : n.children()) Adopt(*c, layer, by);
}

}  // namespace

void ButtonLabelInk::LateUpdate(float) {
    if (!button || !label) return;
    const engine::Color& c = button->interactable ? ink : disabledInk;
    label->color.r = c.r;
    label->color.g = c.g;
    label->color.b = c.b;
}

void AdoptDrawPlace(engine::Node& subtree, const engine::Node& anchor) {
    // Orders are added to, not set, so a second call on the same subtree would raise it again.
    Adopt(subtree, anchor.layer, anchor.order);
}

void StackDialogsInBuildOrder(engine::Node& canvas) {
    // The first order free above the dialogs stacked so far, per layer.
    std::map<int, int> nextFree;
    for (const auto& child : canvas.children()) {
        engine::Node& box = *child;
        if (!box.GetBehaviour<MessageBoxController>()) continue;
        int lo = INT_MAX, hi = INT_MIN;
        OrderSpan(box, lo, hi);
        auto [it, first] = nextFree.try_emplace(box.layer, hi + 1);
        if (first) continue;  // the lowest dialog of its layer stays where it is
        // If the first dialog ends at order 5, nextFree is 6; a second one spanning 2 to 7 shifts
        // by 4 to 6 to 11, leaving 12 for the next.
        const int by = it->second - lo;
        Shift(box, by);
        it->second = hi + by + 1;
    }
}

}  // namespace talvenor::game
