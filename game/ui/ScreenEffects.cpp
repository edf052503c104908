/*
 * Small visual behaviours that share little state: a three-picture button, layers parked off
 * screen by game mode, press feedback, particle bursts and a pointer-over flag. For particles,
 * EmitBurst fills a node's shape, StepParticles ages and moves its contents, and EffectAutoDestroy
 * calls that step each frame until nothing is left.
 */
#include "game/ui/ScreenEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetUtil.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void ButtonHover::EnableButton(bool hover) {
    enabled_ = true;
    hovering = hover;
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

// Changes only whether the button responds; the pictures and IsEnabled() stay as they were.
void ButtonHover::SetInteractable(bool b) {
    if (button) button->interactable = b;
}

void ButtonHover::SetText(const std::string& str) {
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

// Title, battle and select layers are parked at -6000, -4000 and -8000, so they do not share a
// spot; other modes use -2000.
engine::Vec3 UIShowHideController::HidePosition(GAME_MODE mode) {
    float factor = 1;
    switch (mode) {
        case GAME_MODE::TITLE:
            factor = 3;
            break;
        case GAME_MODE::BATTLE:
            factor = 2;
            break;
        case GAME_MODE::SELECT:
            factor = 4;
            break;
        default:
            factor = 1;
            break;
    }
    return {0, -2000 * factor, 0};
}

void UIShowHideController::Start() {
    // Must be read before the first Update, which may already move the layer to its hidden place.
    showPosition_ = node()->localPosition;
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void UIShowHideController::Update(float) {
    if (!gdc) return;
    node()->localPosition =
        gdc->currentGameMode == showGameMode ? showPosition_ : HidePosition(showGameMode);
}

void TouchEffect::Update(float) {
    if (!input().pointerPressed || !effectTemplate) return;
    const engine::Vec2 p = runtime().camera().ScreenToWorld(input().pointerPosition);
    engine::Node* fx = scene()->Instantiate(effectTemplate);
    fx->localPosition = {p.x, p.y, -99};
    fx->localScale = {1, 1};
}

// Adds to particles already present, but replaces a shape of another kind. The same seed and
// arguments give the same burst.
void EmitBurst(engine::Node* node, int count, float speed, float life, float size, uint32_t seed) {
    auto* ps = node->ShapeAs<engine::ParticleShape>();
    if (!ps) {
        node->shape = engine::ParticleShape{};
        ps = node->ShapeAs<engine::ParticleShape>();
    }
    // A tiny fixed hash keeps effects deterministic without drawing from the game's random.
    uint32_t s = seed * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        s = s * 1664525u + 1013904223u;
        // 6283 thousandths of a radian is about one full turn, so directions cover the whole
        // circle.
        const float angle = static_cast<float>(s % 6283) / 1000.0f;
        s = s * 1664525u + 1013904223u;
        // Speeds range from half of the given speed to just under all of it.
        const float v = speed * (0.5f + static_cast<float>(s % 1000) / 2000.0f);
        ps->particles.push_back(
            {{0, 0}, {std::cos(angle) * v, std::sin(angle) * v}, 0, life, size});
    }
}

void StepParticles(engine::Node* node, float dt) {
    auto* ps = node->ShapeAs<engine::ParticleShape>();
    if (!ps) return;
    for (auto& p : ps->particles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(ps->particles, [](const engine::Particle& p) { return p.age >= p.life; });
}

void EffectAutoDestroy::Update(float dt) {
    StepParticles(node(), dt);
    auto* ps = node()->ShapeAs<engine::ParticleShape>();
    // A node with no particles is destroyed on its first update, so the burst must be emitted
    // before then.
    if (!ps || ps->particles.empty()) scene()->Destroy(node());
}

void MouseIsOver::Update(float) {
    mouseIsOver = engine::IsUnder(runtime().PointerOverCanvasNode(), node());
}

}  // namespace talvenor::game
