#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

// A demonstration bar whose size runs 0 -> 1 -> 0, its text showing the size in percent.
class GuiProgressBar : public engine::Behaviour {
  public:
    float speed = 1;
    engine::Node* bar = nullptr;
    engine::Node* text = nullptr;
    float size() const { return size_; }
    void Update(float dt) override;

  private:
    float size_ = 0;
    float factor_ = 1;
};

}  // namespace talvenor::game
