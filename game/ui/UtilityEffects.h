#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
}  // namespace talvenor::engine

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

// A radio group of buttons: every button but the selected one can be pressed.
class UiRadio : public engine::Behaviour {
  public:
    std::vector<engine::Button*> buttons;
    void Select(size_t index);
};

// A list of buttons by index.
class UiButtonList : public engine::Behaviour {
  public:
    std::vector<engine::Button*> buttons;
    engine::Button* Get(size_t index) const;
};

// Logs whether a value is present, for checking a scene's wiring.
class ToolDataIntegrity {
  public:
    static void Check(const void* value, const std::string& valueText, bool argument = false,
                      const std::string& extra = "");
};

}  // namespace talvenor::game
