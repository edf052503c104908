#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
class Slider;
}  // namespace talvenor::engine

namespace talvenor::game {

// Whether this build is a development build: development-only elements exist only there.
bool IsDevelopmentBuild();

// Puts its node on the drawing layer of the table's marks.
class SetSortingLayer : public engine::Behaviour {
  public:
    static constexpr int kChronologyTableMarks = 5;
    std::string sortingLayerName = "Chronology Table Marks";
    void Start() override;
};

// Development-only elements: gone (or switched off) outside a development build.
class DeleteIfNotEditor : public engine::Behaviour {
  public:
    void Awake() override;
};

class DisableIfNotEditor : public engine::Behaviour {
  public:
    void Start() override;
};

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

// A slider from -100 to 100 (whole numbers, start 0): the left text shows the negated value,
// the right text the value.
class GuiPanelConvert : public engine::Behaviour {
  public:
    engine::Slider* slider = nullptr;
    engine::Node* leftText = nullptr;
    engine::Node* rightText = nullptr;
    void Start() override;
    void Refresh(float value);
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

// The second half of a campaign's buttons, and a menu's options button, are not offered.
class GuiPanelCampaign : public engine::Behaviour {
  public:
    std::vector<engine::Button*> buttons;
    void Start() override;
};

class GuiPanelGameMenu : public engine::Behaviour {
  public:
    engine::Button* optionsButton = nullptr;
    void Start() override;
};

// Logs whether a value is present, for checking a scene's wiring.
class ToolDataIntegrity {
  public:
    static void Check(const void* value, const std::string& valueText, bool argument = false,
                      const std::string& extra = "");
};

}  // namespace talvenor::game
