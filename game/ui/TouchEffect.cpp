/*
 * Places one copy of the effect template at the pointer's world position in a frame that sees a
 * press; without a template it does nothing.
 */
#include "game/ui/TouchEffect.h"

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace talvenor::game {

void TouchEffect::Update(float) {
    if (!input().pointerPressed || !effectTemplate) return;
    const engine::Vec2 p = runtime().camera().ScreenToWorld(input().pointerPosition);
    engine::Node* fx = scene()->Instantiate(effectTemplate);
    fx->localPosition = {p.x, p.y, -99};
    fx->localScale = {1, 1};
}

}  // namespace talvenor::game
