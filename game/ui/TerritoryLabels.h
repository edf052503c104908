#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::game {

class ChronologyTableController;

// Writes a god's name on each of its territories that is large enough on screen to hold it.
// Rebuilt a few times a second: territory changes rarely, and names are cheap to lay out.
class TerritoryLabels : public engine::Behaviour {
  public:
    ChronologyTableController* ctc = nullptr;
    engine::Node* tableObj = nullptr;
    bool inJapanese = false;
    float refreshSeconds = 0.25f;

    void Update(float dt) override;
    void Refresh();
    size_t LabelCount() const { return labels_.size(); }

  private:
    std::vector<engine::Node*> labels_;
    float sinceRefresh_ = 1e9f;
};

}  // namespace talvenor::game
