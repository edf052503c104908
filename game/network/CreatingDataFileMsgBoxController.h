#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class MessageBoxController;

// "Creating a data file..." before an upload, "Extracting..." after a download.
class CreatingDataFileMsgBoxController : public engine::Behaviour {
  public:
    MessageBoxController* mbc = nullptr;
    void InstantOpen(bool upload);
    void InstantClose();
};

}  // namespace talvenor::game
