#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
}  // namespace talvenor::engine

namespace talvenor::game {

// A radio group of buttons: every button but the selected one can be pressed.
class UiRadio : public engine::Behaviour {
  public:
    std::vector<engine::Button*> buttons;
    void Select(size_t index);
};

}  // namespace talvenor::game
