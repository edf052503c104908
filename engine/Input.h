#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace talvenor::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels, origin top-left, y down
};

// Everything the player did this frame. Back ends fill it from their events; tests build it.
// Positions are screen pixels of the window (origin top-left, y down).
struct InputSnapshot {
    bool pointerPressed = false;   // went down this frame
    bool pointerReleased = false;  // went up this frame
    bool pointerHeld = false;      // is down now
    Vec2 pointerPosition;
    std::vector<Touch> touches;
    float wheel = 0;  // > 0 away from the player (zoom in)
    bool keyUp = false, keyDown = false, keyLeft = false, keyRight = false;  // held
    bool keyBackspace = false, keyEnter = false, keyEscape = false;          // pressed this frame
    std::string textTyped;  // UTF-8 typed (committed) this frame
    // The input method's text still being composed, as it stands after this frame's events; an
    // empty text with the flag set means the composition ended (committed or cancelled).
    bool compositionChanged = false;
    std::string textComposition;
    bool isTouchDevice = false;
};

}  // namespace talvenor::engine
