#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

class ChronologyTableController;

// Writes a god's name on each of its territories that is large enough on screen to hold it.
// Rebuilt a few times a second: territory changes rarely, and names are cheap to lay out.
class TerritoryLabels : public engine::Behaviour {
  public:
    ChronologyTableController* ctc = nullptr;
    engine::Node* tableObj = nullptr;
    // The table's visible area: a name sits on the part of its territory inside it, clear of
    // the year column on the left and the region names' row on top.
    engine::Node* topBoundary = nullptr;
    engine::Node* bottomBoundary = nullptr;
    engine::Node* leftBoundary = nullptr;
    bool inJapanese = false;
    float refreshSeconds = 0.25f;

    void Update(float dt) override;
    void Refresh();
    size_t LabelCount() const { return labels_.size(); }

  private:
    // Cuts `r` to the visible area; false when nothing of it shows.
    bool VisiblePart(engine::Rect& r) const;

    std::vector<engine::Node*> labels_;
    float sinceRefresh_ = 1e9f;
};

}  // namespace talvenor::game
