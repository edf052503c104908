#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class MessageBoxController;

// After an upload: the network ID and the new passcode the other device needs.
class UploadCompleteMsgBoxController : public engine::Behaviour {
  public:
    MessageBoxController* mbc = nullptr;
    engine::Node* idText = nullptr;
    engine::Node* passcodeText = nullptr;
    void Open(const std::string& nid, int32_t passcode);
};

}  // namespace talvenor::game
