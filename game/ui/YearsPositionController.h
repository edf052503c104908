#pragma once
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::game {

// Keeps the year labels at the screen's left, scrolling and zooming vertically with the table.
class YearsPositionController : public engine::Behaviour {
  public:
    engine::Node* yearLine = nullptr;  // a marker on the table at year -500
    engine::Node* chronologyTableObj = nullptr;
    float scale = 1;
    float labelX = 0;  // the column's own x (world)
    float baseFontSize = 0.13f;
    bool inJapanese = false;

    void Update(float dt) override;
    void RebuildLabels(int step);

  private:
    struct Label {
        engine::Node* node;
        int year;
    };
    std::vector<Label> labels_;
    int step_ = 0;
};

}  // namespace talvenor::game
