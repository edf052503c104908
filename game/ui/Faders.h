#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

// Fades an image (and the texts on it) in or out after a wait.
class ImageFader : public engine::Behaviour {
  public:
    float fade_speed = 1;
    float min_alpha = 0, max_alpha = 1;

    void Update(float dt) override;
    void fadeIn(float wait_sec);
    void fadeOut(float wait_sec);
    void SetToTransparent();
    float alpha() const { return alpha_; }

  private:
    float alpha_ = 1;
    float factor_ = 0;
    float waitLeft_ = 0;
};

// A sprite that fades, or slashes diagonally from a start marker to an end marker.
class SpriteFader : public engine::Behaviour {
  public:
    float fade_speed = 2.5f;
    float slashSpeed = 1;
    engine::Node* startMarker = nullptr;
    engine::Node* endMarker = nullptr;

    void Update(float dt) override;
    void FadeIn();
    void FadeOut();
    void Hide();
    void Show();
    void Slash();
    bool slashing() const { return slashing_; }

  private:
    float alpha_ = 1;
    float factor_ = 0;
    bool slashing_ = false;
};

// The line-by-line texts of the title and the ending.
class TextFader : public engine::Behaviour {
  public:
    float fade_speed = 1;
    float fade_factor = 1;
    bool fading_out = false;

    void Update(float dt) override;
    void FadeStart();
    bool fading() const { return fading_; }

  private:
    float alpha_ = 0;
    bool fading_ = false;
};

}  // namespace talvenor::game
