#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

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

}  // namespace talvenor::game
