#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::game {

// The row of large region names: follows the table sideways and takes its horizontal zoom.
// Each name stands over the part of its band that is on screen, on one line or on two broken
// where the name allows, whichever is larger, down to half its size; only where neither fits, in
// its short form. A name that fits in no form is not shown rather than broken inside a word or
// cut by the screen's edge or the year column.
class RegionNamesLController : public engine::Behaviour {
  public:
    engine::Node* tablePartsPObj = nullptr;
    engine::Node* tableObj = nullptr;
    // The visible area's left (the year column's edge) and right; none: the band's own ends.
    engine::Node* leftBoundary = nullptr;
    engine::Node* topRightCorner = nullptr;
    struct Name {
        engine::Node* band;  // the coloured band under the name (child of this row)
        engine::Node* text;  // the name (world node of its own, not stretched)
        float localCentreX;  // centre of the band in table units
        float initialCharSize;
        std::vector<std::string> forms;  // the name's own forms; empty: the text as it is
        std::string shortForm;           // used only where no form of the name fits; may be empty
    };
    std::vector<Name> names;

    void LateUpdate(float dt) override;
};

// The ways a large area's name may be written in the header row: the name on one line and on two
// lines broken where the content allows, and its short form (empty when it has none).
struct RegionHeader {
    std::vector<std::string> forms;
    std::string shortForm;
};
RegionHeader RegionHeaderForms(const std::string& regionMemberName, bool inJapanese,
                               const std::string& fallback);

}  // namespace talvenor::game
