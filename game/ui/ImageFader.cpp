/*
 * Fades a node and its text children together. fadeIn and fadeOut apply the starting alpha at
 * once, so it already shows during the wait; Update then counts the wait down and moves alpha_
 * until it reaches a limit.
 */
#include "game/ui/ImageFader.h"

#include <algorithm>

#include "engine/Node.h"

namespace talvenor::game {

namespace {
void SetTreeAlpha(engine::Node* n, float a) {
    n->color.a = a;
    // Only direct children with a text shape follow the image.
    for (auto& c : n->children())
        if (c->ShapeAs<engine::TextShape>()) c->color.a = a;
}
}  // namespace

void ImageFader::fadeIn(float wait_sec) {
    alpha_ = 0;
    factor_ = 1;
    waitLeft_ = wait_sec;
    SetTreeAlpha(node(), alpha_);
}

void ImageFader::fadeOut(float wait_sec) {
    alpha_ = 1;
    factor_ = -1;
    waitLeft_ = wait_sec;
    SetTreeAlpha(node(), alpha_);
}

void ImageFader::SetToTransparent() {
    alpha_ = 0;
    factor_ = 0;
    SetTreeAlpha(node(), alpha_);
}

void ImageFader::Update(float dt) {
    if (factor_ == 0) return;
    if (waitLeft_ > 0) {
        waitLeft_ -= dt;
        return;
    }
    alpha_ += fade_speed * dt * factor_;
    // A zero factor_ ends the fade, and the clamp below removes any overshoot.
    if (alpha_ >= max_alpha || alpha_ <= min_alpha) factor_ = 0;
    alpha_ = std::clamp(alpha_, min_alpha, max_alpha);
    SetTreeAlpha(node(), alpha_);
}

}  // namespace talvenor::game
