#pragma once
#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
class TextInput;
}  // namespace talvenor::engine

namespace talvenor::game {

class MessageBoxController;
class NetworkDataController;

// The download dialog: the two halves of the network ID and the passcode. Proceed is offered
// only for 5 + 5 + 4 characters.
class InputDownloadInfoMsgBoxController : public engine::Behaviour {
  public:
    MessageBoxController* mbc = nullptr;
    engine::TextInput* idFirst = nullptr;
    engine::TextInput* idSecond = nullptr;
    engine::TextInput* passcode = nullptr;
    engine::Button* proceed = nullptr;
    NetworkDataController* ndc = nullptr;

    void Open();
    void UpdateProceedButtonStatus();
    void OnValueChanged();
    void OnButtonProceed();
    bool ProceedEnabled() const;
};

}  // namespace talvenor::game
