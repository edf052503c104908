/*
 * Keeps everything around the zoomable table in line with it: year labels, region names, the
 * background picture, panels and the markers of the visible area. Most of these behaviours
 * recompute their placement from the table's current position and scale each frame instead of
 * adding up movements, so they cannot drift away from it. The name controllers share NeededWidth
 * to decide whether a name fits. TableBoundaries turns screen and panel sizes into world positions
 * for its marker nodes.
 */
#include "game/ui/TableAlignment.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/services/IDeviceInfo.h"
#include "engine/ui/WidgetUtil.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

// The step must be positive or the loop would not end. Steps of 100, 50 and 25 give 11, 21 and 41
// labels, both end years included.
void YearsPositionController::RebuildLabels(int step) {
    for (auto& l : labels_) scene()->Destroy(l.node);
    labels_.clear();
    step_ = step;
    for (int year = -500; year <= 500; year += step) {
        engine::Node* n = scene()->CreateNode("Year", node());
        engine::TextShape t;
        t.text = GetYearString(year, inJapanese);
        t.fontSize = baseFontSize;
        t.align = engine::TextAlign::Left;
        n->shape = t;
        n->color = engine::Color::FromRGBA8(70, 52, 36);
        n->layer = node()->layer + 1;
        labels_.push_back({n, year});
    }
}

void YearsPositionController::Update(float) {
    if (!yearLine || !chronologyTableObj) return;
    const float zoom = chronologyTableObj->localScale.y;
    // Fewer labels when they would crowd, more when zoomed in.
    const int step = zoom < 0.9f ? 100 : zoom < 1.8f ? 50 : 25;
    // step_ starts at 0, which matches no real step, so the first pass builds the labels. Later
    // ones rebuild only when the zoom crosses a threshold.
    if (step != step_) RebuildLabels(step);
    // Labels shrink with the table down to three quarters of their size but do not grow past it.
    scale = std::clamp(zoom, 0.75f, 1.0f);
    const float top = yearLine->WorldPosition().y;
    const engine::Camera& cam = runtime().camera();
    const float onePixel = 1 / cam.PixelsPerUnit();
    node()->localPosition = {labelX, 0, node()->localPosition.z};
    for (auto& l : labels_) {
        // Centre of the label's year row, one pixel up.
        const float y = top - zoom * 0.01f * (static_cast<float>(l.year + 500) + 0.5f) + onePixel;
        // One year is 0.01 units high at zoom 1, so year 0 sits 5.005 below the year line, plus
        // the one-pixel lift. The column's own y stays 0, leaving the whole height to the label.
        l.node->localPosition = {0, y, 0};
        if (auto* t = l.node->ShapeAs<engine::TextShape>()) t->fontSize = baseFontSize * scale;
    }
}

namespace {

// The narrowest band a name fits in, on two lines at most: the longest word for a spaced
// language, half the characters for Japanese (which breaks anywhere).
float NeededWidth(const std::string& text, float fontSize) {
    size_t chars = 0, word = 0, longest = 0;
    bool wide = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = engine::Utf8CharLength(c);
        // UTF-8 uses three bytes for kana and common kanji, while accented Latin letters take two.
        // One such wide character switches the whole name to the half-length rule.
        wide |= len >= 3;
        ++chars;
        word = c == ' ' ? 0 : word + 1;
        longest = std::max(longest, word);
        i += len;
    }
    // Rounds up so the longer line fits: 5 characters need 3 on a line, or 3.06 times the font
    // size.
    if (wide) return static_cast<float>((chars + 1) / 2) * fontSize * 1.02f;
    // For "North Africa" the longest word has 6 letters, giving 3.72 times the font size.
    return static_cast<float>(longest) * fontSize * 0.62f;
}

}  // namespace

void RegionNamesLController::LateUpdate(float) {
    if (!tablePartsPObj || !tableObj) return;
    const float s = tableObj->localScale.x;
    const float x = tablePartsPObj->WorldPosition().x;
    node()->localPosition.x = x;
    node()->localScale.x = s;
    for (Name& n : names) {
        // The text is not a child of the scaled row, so its place is worked out here: offset -2,
        // centre 3 and scale 2 put it at 4.
        n.text->localPosition.x = x + n.localCentreX * s;
        if (auto* t = n.text->ShapeAs<engine::TextShape>()) {
            // Being unstretched, the text takes the zoom through its font size, up to 1.5 times.
            t->fontSize = n.initialCharSize * std::min(s, 1.5f);
            const float bandWidth = n.band->ShapeSize().x * s;
            t->box.x = bandWidth;
            // A name that cannot fit its band in two lines would spill over its neighbours:
            // hide it instead.
            n.text->SetActive(NeededWidth(t->text, t->fontSize) <= bandWidth);
        }
    }
}

void RegionNameMTextController::LateUpdate(float) {
    if (!topBoundaryObj || !bottomBarObj || !bottomLeftCornerObj || !tableObj) return;
    // The higher of the two lower edges limits the visible part. With that edge at -3 and the top
    // at 2, the name stands at -0.5.
    const float a =
        std::max(bottomBarObj->WorldPosition().y, bottomLeftCornerObj->WorldPosition().y);
    const float y = a + std::fabs(topBoundaryObj->WorldPosition().y - a) / 2;
    engine::Vec3 p = node()->WorldPosition();
    p.y = y;
    node()->SetWorldPosition(p);
    const float scaleNow = node()->WorldScale().y;
    if (auto* t = node()->ShapeAs<engine::TextShape>()) {
        // This node is scaled along with the table, so the cap divides the scale out again: at
        // scale 2 a size of 0.1 becomes 0.075, drawn as 0.15. A box width of 0 or less below means
        // there is no width limit.
        t->fontSize = scaleNow > 1.5f ? initialCharSize * 1.5f / scaleNow : initialCharSize;
        // Too small to read while zoomed out: better not drawn at all.
        const float pixels = t->fontSize * scaleNow * runtime().camera().PixelsPerUnit();
        // A word wider than its column would be broken letter by letter: not drawn either.
        const bool fits = t->box.x <= 0 || NeededWidth(t->text, t->fontSize) <= t->box.x;
        node()->color.a = pixels >= 9 && fits ? baseAlpha : 0;
    }
}

// Records the resting positions that LateUpdate measures from, so the picture does not jump on the
// first frame.
void BackImageController::Start() {
    initialPos = node()->localPosition;
    if (tableObj) tableCenterPos = tableObj->WorldPosition().xy();
    screenCenterPos = runtime().camera().position;
}

void BackImageController::LateUpdate(float) {
    if (!tableObj) return;
    const engine::Vec2 t = tableObj->WorldPosition().xy();
    // The shift comes from the total distance since Start: a table moved by 3 moves the picture by
    // 1, and moving it back restores the picture exactly.
    node()->localPosition = {initialPos.x + (t.x - tableCenterPos.x) / 3,
                             initialPos.y + (t.y - tableCenterPos.y) / 3, initialPos.z};
}

void SafeAreaBoundAdjuster::Start() {
    if (!panel) {
        enabled = false;
        return;
    }
    // Both branches of Update shift from this position, so repeated changes of the safe area do
    // not accumulate.
    originalPanelPos = panel->localPosition;
}

void SafeAreaBoundAdjuster::Update(float) {
    auto* device = runtime().Get<engine::IDeviceInfo>();
    if (!panel || !device) return;
    const engine::Rect safe = device->SafeArea();
    if (safe.center == lastSafeArea.center && safe.size == lastSafeArea.size) return;
    const engine::CanvasSpace& cs = runtime().canvasSpace();
    const float screenH = runtime().camera().ScreenHeight();
    // Safe area in screen pixels, origin top-left: the unsafe strips are above its top and
    // below its bottom.
    const float safeTop = safe.center.y - safe.size.y / 2;
    const float safeBottom = safe.center.y + safe.size.y / 2;
    if (boudaryType == BOUNDARY_TYPE::TOP) {
        delta = safeTop / cs.Scale();
        panel->localPosition = originalPanelPos - engine::Vec3{0, delta, 0};
    } else {
        // With a screen height of 2400, a safe bottom at 2340 and scale 1.5, the panel rises by 60
        // / 1.5 = 40 canvas units.
        delta = (screenH - safeBottom) / cs.Scale();
        panel->localPosition = originalPanelPos + engine::Vec3{0, delta, 0};
    }
    lastSafeArea = safe;
}

// Runs on every update as well as on Awake, so the markers follow changes of screen size or
// camera. Any marker may be null and is then skipped.
void TableBoundaries::Place() {
    const engine::Camera& cam = runtime().camera();
    const engine::CanvasSpace& cs = runtime().canvasSpace();
    const float W = cam.ScreenWidth(), H = cam.ScreenHeight();
    auto worldOf = [&](float sx, float sy) { return cam.ScreenToWorld({sx, sy}); };
    // Converts canvas units to pixels before the camera maps them to world space: at scale 2 the
    // default top panel of 150 covers 300 pixels. Screen y runs downwards, so the bottom edge is
    // measured back from H.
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
