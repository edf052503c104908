#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::game {

// The row of large region names: follows the table sideways and takes its horizontal zoom.
class RegionNamesLController : public engine::Behaviour {
  public:
    engine::Node* tablePartsPObj = nullptr;
    engine::Node* tableObj = nullptr;
    struct Name {
        engine::Node* band;  // the coloured band under the name (child of this row)
        engine::Node* text;  // the name (world node of its own, not stretched)
        float localCentreX;  // centre of the band in table units
        float initialCharSize;
    };
    std::vector<Name> names;

    void LateUpdate(float dt) override;
};

}  // namespace talvenor::game
