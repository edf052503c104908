#pragma once
#include <functional>

#include "engine/Behaviour.h"

namespace talvenor::engine {

// A horizontal slider over the node's width; `handle` (optional) is moved to the value.
class Slider : public Behaviour {
  public:
    std::function<void(float)> onValueChanged;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Node* handle = nullptr;
    Node* fill = nullptr;  // stretched from the left edge to the handle

    void Awake() override;
    void Update(float dt) override;
    float value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float NormalizedValue() const;

  private:
    void Layout();
    float value_ = 0;
};

}  // namespace talvenor::engine
