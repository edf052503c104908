/*
 * Drives a sprite's alpha and an optional diagonal slash from one Update. The sign of factor_
 * gives the fade direction, with 0 meaning no fade; reaching the end marker starts a fade-out in
 * the same frame.
 */
#include "game/ui/SpriteFader.h"

#include <algorithm>

#include "engine/Node.h"

namespace talvenor::game {

void SpriteFader::FadeIn() {
    Hide();
    factor_ = 1;
}

void SpriteFader::FadeOut() {
    // Fades from the current alpha, whereas FadeIn restarts from 0.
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
        // Only x decides arrival; snapping to the marker then corrects any difference in y.
        if (p.x >= endMarker->WorldPosition().x) {
            p = endMarker->WorldPosition();
            slashing_ = false;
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

}  // namespace talvenor::game
