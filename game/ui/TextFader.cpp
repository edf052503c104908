/*
 * Fades a node's alpha in or out after FadeStart sets the starting value, and stops by itself.
 */
#include "game/ui/TextFader.h"

#include <algorithm>

#include "engine/Node.h"

namespace talvenor::game {

void TextFader::FadeStart() {
    alpha_ = fading_out ? 1.0f : 0.0f;
    fade_factor = fading_out ? -1.0f : 1.0f;
    fading_ = true;
    node()->color.a = alpha_;
}

void TextFader::Update(float dt) {
    if (!fading_) return;
    alpha_ += fade_speed * dt * fade_factor;
    // Passing either end stops the fade; the clamp then leaves exactly 0 or 1.
    if (alpha_ > 1 || alpha_ < 0) fading_ = false;
    alpha_ = std::clamp(alpha_, 0.0f, 1.0f);
    node()->color.a = alpha_;
}

}  // namespace talvenor::game
