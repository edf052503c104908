#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::engine {

// A one-line text field. A tap focuses it; typed text goes in while focused; Enter or a tap
// elsewhere ends the edit. `label` shows the text (or the placeholder when empty).
class TextInput : public Behaviour {
  public:
    // NetworkID: letters, digits and "#", the characters of a network ID.
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, NetworkID };

    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;
    ContentType contentType = ContentType::Standard;
    size_t characterLimit = 0;  // 0 = none
    bool interactable = true;
    Node* label = nullptr;
    std::string placeholder;

    void Awake() override;
    void Update(float dt) override;
    // A field that goes away (its dialog hidden, its scene unloaded) while being edited must not
    // leave the platform's text entry on: a phone would keep its keyboard up over the next screen.
    void OnDeactivated() override;
    void OnDestroy() override;
    const std::string& text() const { return text_; }
    // What the input method is composing; shown after the text, never part of it.
    const std::string& composition() const { return composition_; }
    void SetText(const std::string& t);
    bool focused() const { return focused_; }
    // Focusing starts the platform's text entry (a phone's keyboard), ending the edit stops it.
    void Focus() { SetFocused(interactable); }
    void EndEdit();
    // Types as the keyboard would, for tests and on-screen keypads.
    void Type(const std::string& utf8);
    void Backspace();

  private:
    bool Accepts(const std::string& ch) const;
    void Refresh();
    void SetFocused(bool on);
    bool AnotherFieldFocused() const;
    std::string text_;
    std::string composition_;
    bool focused_ = false;
};

}  // namespace talvenor::engine
