/*
 * Runs three kinds of alpha fade, for images, sprites and texts. In each, a start method sets a
 * direction factor or flag, and Update adds speed * dt * factor to alpha_, clamps it and writes it
 * to the node's colour. Reaching a limit ends the fade, and Update then leaves the colour alone
 * until the next start.
 */
#include "game/ui/Faders.h"

#include <algorithm>

#include "engine/Node.h"

namespace talvenor::game {

namespace {
// Reaches direct children only, and of those only the ones with a text shape; other children keep
// their alpha.
void SetTreeAlpha(engine::Node* n, float a) {
    n->color.a = a;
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
    // The frame that uses up the wait still returns here, so the fade starts on the next frame.
    if (waitLeft_ > 0) {
        waitLeft_ -= dt;
        return;
    }
    alpha_ += fade_speed * dt * factor_;
    if (alpha_ >= max_alpha || alpha_ <= min_alpha) factor_ = 0;
    alpha_ = std::clamp(alpha_, min_alpha, max_alpha);
    SetTreeAlpha(node(), alpha_);
}

void SpriteFader::FadeIn() {
    // Hide also zeroes factor_, so the direction has to be set after it.
    Hide();
    factor_ = 1;
}

void SpriteFader::FadeOut() {
    factor_ = -1;
}

void SpriteFader::Hide() {
    alpha_ = 0;
    factor_ = 0;
    node()->color.a = 0;
}

void SpriteFader::Show() {
    alpha_ = 1;
    factor_ = 0;
    node()->color.a = 1;
}

void SpriteFader::Slash() {
    // Update reads endMarker without a check while slashing_ is set, so a slash needs both markers
    // from the start.
    if (!startMarker || !endMarker) return;
    node()->SetWorldPosition(startMarker->WorldPosition());
    Show();
    slashing_ = true;
}

void SpriteFader::Update(float dt) {
    if (slashing_) {
        engine::Vec3 p = node()->WorldPosition();
        const float step = dt * slashSpeed;
        p.x += step;
        p.y -= step;
        // Arrival is judged by x alone. Snapping to the marker then corrects y, which falls by as
        // much as x grows whatever the marker's height.
        if (p.x >= endMarker->WorldPosition().x) {
            p = endMarker->WorldPosition();
            slashing_ = false;
            // The fade's first step happens in this same Update, in the block below.
            FadeOut();
        }
        node()->SetWorldPosition(p);
    }
    if (factor_ != 0) {
        alpha_ += fade_speed * dt * factor_;
        if (alpha_ >= 1 || alpha_ <= 0) factor_ = 0;
        alpha_ = std::clamp(alpha_, 0.0f, 1.0f);
        node()->color.a = alpha_;
    }
}

void TextFader::FadeStart() {
    alpha_ = fading_out ? 1.0f : 0.0f;
    fade_factor = fading_out ? -1.0f : 1.0f;
    fading_ = true;
    node()->color.a = alpha_;
}

void TextFader::Update(float dt) {
    if (!fading_) return;
    alpha_ += fade_speed * dt * fade_factor;
    // The strict comparison lets a fade start from exactly 0 or 1 without ending at once.
    if (alpha_ > 1 || alpha_ < 0) fading_ = false;
    alpha_ = std::clamp(alpha_, 0.0f, 1.0f);
    node()->color.a = alpha_;
}

}  // namespace talvenor::game
