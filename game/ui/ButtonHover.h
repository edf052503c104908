#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
}  // namespace talvenor::engine

namespace talvenor::game {

// A button drawn from three pictures: normal, a highlight that pulses over it while hovering,
// and disabled.
class ButtonHover : public engine::Behaviour {
  public:
    bool hovering = true;
    float blink_speed = 2.5f;
    engine::Node* normalImage = nullptr;
    engine::Node* highlightImage = nullptr;
    engine::Node* disabledImage = nullptr;
    engine::Button* button = nullptr;

    void Update(float dt) override;
    void EnableButton(bool hover);
    void DisableButton();
    bool IsEnabled() const { return enabled_; }
    void SetInteractable(bool b);
    void SetText(const std::string& str);

  private:
    bool enabled_ = true;
    float alpha_ = 0;
    float factor_ = 1;
};

}  // namespace talvenor::game
