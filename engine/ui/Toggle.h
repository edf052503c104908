#pragma once
#include <functional>

#include "engine/Behaviour.h"

namespace talvenor::engine {

class ToggleGroup;

// An on/off switch; its `checkmark` node shows while on. In a group, turning one on turns
// the others off.
class Toggle : public Behaviour {
  public:
    std::function<void(bool)> onValueChanged;
    bool interactable = true;
    Node* checkmark = nullptr;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    bool Press();  // as a tap would
    void SetGroup(ToggleGroup* g);
    ToggleGroup* group() const { return group_; }

  private:
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Behaviour {
  public:
    bool allowSwitchOff = false;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyOn(Toggle* t);  // turns the others off
    Toggle* ActiveToggle() const;
    bool AnyOn() const { return ActiveToggle() != nullptr; }
    void OnDestroy() override;

  private:
    std::vector<Toggle*> toggles_;
};

}  // namespace talvenor::engine
