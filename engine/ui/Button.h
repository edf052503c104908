#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::engine {

// A tappable element. A click is a press that began on the button and was released on it.
// The look follows the state: normal, highlighted while held, disabled when not interactable.
class Button : public Behaviour {
  public:
    std::function<void()> onClick;
    bool interactable = true;
    bool forceHighlight = false;  // shown highlighted without being held (a current choice)
    Color normalColor{1, 1, 1, 1};
    Color highlightColor{0.85f, 0.85f, 0.85f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    // Optional pictures per state (asset names); empty keeps the node's own picture.
    std::string normalImage, highlightImage, disabledImage;

    void Awake() override;
    void Update(float dt) override;
    // Fires the click as a tap would, if the button can be tapped now.
    bool Press();
    bool IsHighlighted() const { return highlighted_; }
    bool CanBePressed() const;

  private:
    void ApplyLook();
    bool highlighted_ = false;
};

}  // namespace talvenor::engine
