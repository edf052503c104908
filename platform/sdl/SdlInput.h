#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/Input.h"

namespace talvenor::platform {

// Turns SDL events into the engine's per-frame input snapshot. The mouse is the primary
// pointer; on a touch screen the first finger down is, and the mouse events SDL synthesizes
// from touches are ignored so that a tap counts once.
class SdlInput {
  public:
    // Window coordinates to drawable pixels (high-density screens have more pixels).
    void SetPixelScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    // Where the game's rectangle begins in the window, in drawable pixels: positions are
    // given from there.
    void SetContentOrigin(float x, float y) {
        originX_ = x;
        originY_ = y;
    }
    // Drawable size in pixels; finger positions arrive normalized to it.
    void SetDrawableSize(float w, float h) {
        drawableW_ = w;
        drawableH_ = h;
    }
    void SetTouchDevice(bool touch) { touchDevice_ = touch; }

    // Call once per frame before the frame's events: clears what was true for one frame only.
    void BeginFrame();
    // Returns false for events this class does not use.
    bool Handle(const SDL_Event& e);
    const engine::InputSnapshot& snapshot() const { return snap_; }
    bool quitRequested() const { return quit_; }

  private:
    struct Finger {
        SDL_FingerID id;
        engine::Vec2 position;
        engine::TouchPhase phase;
    };
    Finger* FindFinger(SDL_FingerID id);
    void SetKey(SDL_Keycode key, bool down, bool repeat);

    engine::InputSnapshot snap_;
    std::vector<Finger> fingers_;
    bool primaryIsFinger_ = false;
    SDL_FingerID primaryFinger_ = 0;
    bool touchDevice_ = false;
    bool quit_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float originX_ = 0, originY_ = 0;
    float drawableW_ = 540, drawableH_ = 960;
};

}  // namespace talvenor::platform
