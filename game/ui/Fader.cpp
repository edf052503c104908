/*
 * Fades the node by moving alpha_ between 0 (clear) and 1 (covered) and copying it to the node's
 * colour. FadeOut and FadeIn set the starting alpha and direction, and Update carries the fade on
 * until it clamps at the end. The node stays at showPosition during a fade and leaves for
 * hidePosition only when a fade in ends.
 */
#include "game/ui/Fader.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void Fader::Awake() {
    node()->raycastTarget = true;  // while on screen it swallows taps
    // The first Fader to wake takes the controller's slot; a later one leaves it alone.
    if (auto* gdc = scene()->FindBehaviour<GameDataController>(); gdc && !gdc->fader)
        gdc->fader = this;
    node()->localPosition = hidePosition;
    Apply();
}

void Fader::FadeOut(float secs) {
    // Zero or negative secs falls back to fadeTime, as secs_ is a divisor in Update.
    secs_ = secs > 0 ? secs : fadeTime;
    alpha_ = 0;
    blinkFactor = 1;
    fading = true;
    node()->localPosition = showPosition;
    Apply();
}

void Fader::FadeIn(float secs) {
    secs_ = secs > 0 ? secs : fadeTime;
    alpha_ = 1;
    blinkFactor = -1;
    fading = true;
    node()->localPosition = showPosition;
    Apply();
}

void Fader::SetToFadedOut() {
    alpha_ = 1;
    fading = false;
    node()->localPosition = showPosition;
    Apply();
}

void Fader::Update(float dt) {
    if (!fading) return;
    // With secs_ 0.5 and dt 0.1, alpha_ moves by 0.2 a frame.
    alpha_ += dt / secs_ * blinkFactor;
    if (blinkFactor > 0 && alpha_ > 1) {
        alpha_ = 1;
        fading = false;
    } else if (blinkFactor < 0 && alpha_ < 0) {
        alpha_ = 0;
        fading = false;
        node()->localPosition = hidePosition;
    }
    Apply();
}

void Fader::Apply() {
    node()->color.a = alpha_;
}

}  // namespace talvenor::game
