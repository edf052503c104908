#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
}  // namespace talvenor::engine

namespace talvenor::game {

// A list of buttons by index.
class UiButtonList : public engine::Behaviour {
  public:
    std::vector<engine::Button*> buttons;
    engine::Button* Get(size_t index) const;
};

}  // namespace talvenor::game
