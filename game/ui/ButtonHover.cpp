/*
 * Switches a button between its enabled and disabled pictures and pulses the highlight's alpha in
 * Update while hovering is set.
 */
#include "game/ui/ButtonHover.h"

#include "engine/Node.h"
#include "engine/ui/Button.h"

namespace talvenor::game {

void ButtonHover::EnableButton(bool hover) {
    enabled_ = true;
    hovering = hover;
    // The normal picture stays active beneath the highlight, so it shows through whenever the
    // highlight fades.
    if (normalImage) normalImage->SetActive(true);
    if (highlightImage) highlightImage->SetActive(hover);
    if (disabledImage) disabledImage->SetActive(false);
    if (button) button->interactable = true;
}

void ButtonHover::DisableButton() {
    enabled_ = false;
    hovering = false;
    if (normalImage) normalImage->SetActive(false);
    if (highlightImage) highlightImage->SetActive(false);
    if (disabledImage) disabledImage->SetActive(true);
    if (button) button->interactable = false;
}

void ButtonHover::SetInteractable(bool b) {
    // Leaves the pictures and enabled_ alone, so IsEnabled() can still be true while the button
    // does not react.
    if (button) button->interactable = b;
}

void ButtonHover::SetText(const std::string& str) {
    // Each picture has its own text children, so all of them are updated and the label survives a
    // change of picture.
    for (engine::Node* img : {normalImage, highlightImage, disabledImage}) {
        if (!img) continue;
        for (auto& c : img->children())
            if (auto* t = c->ShapeAs<engine::TextShape>()) t->text = str;
    }
}

void ButtonHover::Update(float dt) {
    if (!highlightImage || !hovering) return;
    alpha_ += blink_speed * dt * factor_;
    if (alpha_ >= 1) {
        alpha_ = 1;
        factor_ = -1;
    } else if (alpha_ <= 0) {
        alpha_ = 0;
        factor_ = 1;
    }
    highlightImage->color.a = alpha_;
}

}  // namespace talvenor::game
