#pragma once
#include "engine/Behaviour.h"

namespace talvenor::engine {

// A vertical scroll view: the node is the viewport (it clips), `content` is its child whose
// height is `contentHeight`. Dragging and the wheel scroll it; position 0 shows the top.
class ScrollList : public Behaviour {
  public:
    Node* content = nullptr;
    float contentHeight = 0;
    float wheelStep = 40;

    void Awake() override;
    void Update(float dt) override;
    float ViewportHeight() const;
    float MaxOffset() const;
    float offset() const { return offset_; }
    void SetOffset(float y);
    // 0 = top, 1 = bottom, as a scroll bar shows it.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float t);

  private:
    void Layout();
    float offset_ = 0;
    bool dragging_ = false;
    float dragStartPointerY_ = 0, dragStartOffset_ = 0;
};

}  // namespace talvenor::engine
