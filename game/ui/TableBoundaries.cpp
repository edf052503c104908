/*
 * Turns the panel sizes, given in canvas units, into world positions for the marker nodes. Place
 * runs on Awake and again on each Update, so the markers follow a change of screen size or camera.
 */
#include "game/ui/TableBoundaries.h"

#include "engine/Node.h"
#include "engine/Runtime.h"

namespace talvenor::game {

void TableBoundaries::Place() {
    const engine::Camera& cam = runtime().camera();
    const engine::CanvasSpace& cs = runtime().canvasSpace();
    const float W = cam.ScreenWidth(), H = cam.ScreenHeight();
    auto worldOf = [&](float sx, float sy) { return cam.ScreenToWorld({sx, sy}); };
    // Scale turns canvas units into screen pixels: at a scale of 2, a 150-unit panel ends 300
    // pixels below the top.
    const float k = cs.Scale();
    if (topBoundary) topBoundary->localPosition = {0, worldOf(0, topPanelHeight * k).y, 0};
    if (bottomBoundary)
        bottomBoundary->localPosition = {0, worldOf(0, H - bottomPanelHeight * k).y, 0};
    if (leftBoundary) leftBoundary->localPosition = {worldOf(yearColumnWidth * k, 0).x, 0, 0};
    if (topRightCorner) {
        const engine::Vec2 p = worldOf(W, 0);
        topRightCorner->localPosition = {p.x, p.y, 0};
    }
    if (bottomLeftCorner) {
        const engine::Vec2 p = worldOf(0, H);
        bottomLeftCorner->localPosition = {p.x, p.y, 0};
    }
}

}  // namespace talvenor::game
