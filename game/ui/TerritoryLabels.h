#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

class ChronologyTableController;
class GodData;

// Writes a god's name on each of its territories that is large enough on screen to hold it.
// Rebuilt a few times a second: territory changes rarely, and names are cheap to lay out.
//
// A territory is one column wide, so a name has to fit a narrow, tall place. Each language
// tries its forms from the fullest down and takes the first that reads comfortably, or else
// the largest that reads at all: Japanese stands the name in a column a character a line (or
// lies it on one line where a territory is wide), then the god's short name the same ways;
// English lays the name on one line or a word a line, then the short name, then the short
// name in capitals a letter a line, as a sign on a narrow front would.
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

    // Letter sizes in world units: below the minimum a name cannot be read on a phone; from the
    // comfortable size on, a fuller form is worth keeping over a larger short one.
    static constexpr float kMinFont = 0.1f;
    static constexpr float kComfortFont = 0.13f;
    static constexpr float kMaxFont = 0.2f;

    struct Fitted {
        std::string text;
        float fontSize = 0;  // 0: nothing fits
    };
    // The form of `god`'s name to write in a `size` (world units) place, and its size.
    Fitted Fit(const GodData& god, engine::Vec2 size, float zoom);

    void Update(float dt) override;
    void Refresh();
    size_t LabelCount() const { return labels_.size(); }
    const std::vector<engine::Node*>& Labels() const { return labels_; }

  private:
    // Cuts `r` to the visible area; false when nothing of it shows.
    bool VisiblePart(engine::Rect& r) const;
    // Width and height of `text` drawn at size 1, measured as the renderer lays it out.
    engine::Vec2 UnitSize(const std::string& text);
    // A god's forms, fullest tier first, each with its size at 1; made once per name.
    struct Form {
        std::string text;
        engine::Vec2 unit;
    };
    const std::vector<std::vector<Form>>& FormsOf(const GodData& god);

    std::vector<engine::Node*> labels_;
    std::map<std::string, std::vector<std::vector<Form>>> forms_;
    float sinceRefresh_ = 1e9f;
};

}  // namespace talvenor::game
