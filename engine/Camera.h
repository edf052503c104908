#pragma once
#include "engine/Types.h"

namespace talvenor::engine {

// Orthographic camera over the world (y up). Screen is window pixels (y down); viewport is
// 0..1 with (0, 0) at the bottom-left.
class Camera {
  public:
    Vec2 position;               // world point at the screen centre
    float orthographicSize = 5;  // half the visible height in world units

    void SetScreenSize(float width, float height) {
        screenW_ = width;
        screenH_ = height;
    }
    float ScreenWidth() const { return screenW_; }
    float ScreenHeight() const { return screenH_; }
    float Aspect() const { return screenH_ > 0 ? screenW_ / screenH_ : 1; }
    float PixelsPerUnit() const { return screenH_ / (2 * orthographicSize); }

    Vec2 ScreenToViewport(Vec2 p) const { return {p.x / screenW_, 1 - p.y / screenH_}; }
    Vec2 ViewportToScreen(Vec2 v) const { return {v.x * screenW_, (1 - v.y) * screenH_}; }
    Vec2 ViewportToWorld(Vec2 v) const {
        return {position.x + (v.x - 0.5f) * 2 * orthographicSize * Aspect(),
                position.y + (v.y - 0.5f) * 2 * orthographicSize};
    }
    Vec2 WorldToViewport(Vec2 w) const {
        return {(w.x - position.x) / (2 * orthographicSize * Aspect()) + 0.5f,
                (w.y - position.y) / (2 * orthographicSize) + 0.5f};
    }
    Vec2 ScreenToWorld(Vec2 p) const { return ViewportToWorld(ScreenToViewport(p)); }
    Vec2 WorldToScreen(Vec2 w) const { return ViewportToScreen(WorldToViewport(w)); }

  private:
    float screenW_ = 540, screenH_ = 960;
};

// The screen-space layer of the interface: a reference canvas of 540 x 960 units (y up, origin
// at the centre) scaled uniformly to fit the window.
class CanvasSpace {
  public:
    static constexpr float kReferenceWidth = 540, kReferenceHeight = 960;

    void SetScreenSize(float width, float height) {
        screenW_ = width;
        screenH_ = height;
    }
    float Scale() const {
        float sx = screenW_ / kReferenceWidth, sy = screenH_ / kReferenceHeight;
        return sx < sy ? sx : sy;
    }
    // The canvas size in canvas units: at least the reference size on each axis.
    Vec2 Size() const { return {screenW_ / Scale(), screenH_ / Scale()}; }
    Vec2 ScreenToCanvas(Vec2 p) const {
        return {(p.x - screenW_ / 2) / Scale(), (screenH_ / 2 - p.y) / Scale()};
    }
    Vec2 CanvasToScreen(Vec2 c) const {
        return {screenW_ / 2 + c.x * Scale(), screenH_ / 2 - c.y * Scale()};
    }

  private:
    float screenW_ = 540, screenH_ = 960;
};

}  // namespace talvenor::engine
