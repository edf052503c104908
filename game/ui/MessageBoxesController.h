#pragma once
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "game/world/DialogRegistry.h"

namespace talvenor::game {

class MessageBoxController;

// Knows every dialog present when its scene starts and whether any of them is open.
class MessageBoxesController : public engine::Behaviour, public DialogRegistry {
  public:
    void Awake() override;
    std::vector<MessageBoxController*> mbcArray;
    // Whether a tutorial page is showing; set by the tutorials when they exist.
    std::function<bool()> tutorialShowing;

    void Start() override;
    void Update(float dt) override;
    bool AnyOpen() const;
    void CloseAllMessageBoxes();
    // The open dialog drawn on top, or null.
    MessageBoxController* TopOpen() const;
    // Escape or the phone's back: the top dialog's cancel or close button, as if tapped.
    bool CloseTopByItsButton();
};

}  // namespace talvenor::game
