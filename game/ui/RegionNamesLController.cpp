/*
 * Picks, frame by frame, how each large region name is written and at what size, while the row
 * follows the table's sideways position and zoom. RegionHeaderForms reads a name's spellings from
 * the text catalogue; LateUpdate takes such a list, measures each spelling against the visible
 * part of the band and applies the one that can be drawn largest. A name whose best size is still
 * too small falls back to its short form, and is hidden if that fails too.
 */
#include "game/ui/RegionNamesLController.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/services/ITextLayout.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

RegionHeader RegionHeaderForms(const std::string& member, bool inJapanese,
                               const std::string& fallback) {
    const std::string key = "ui.tableHeader." + member;
    if (!GameTexts().Has(key)) return {{fallback}, {}};
    // The catalogue writes the name with a line break where it may be broken.
    const std::string lines = FixedText(key).In(inJapanese);
    std::string oneLine = lines;
    // Each search resumes where the last break was replaced. A name broken between "East" and
    // "Asia" becomes "East Asia", while Japanese is joined without a space.
    for (size_t at = oneLine.find('\n'); at != std::string::npos; at = oneLine.find('\n', at))
        oneLine.replace(at, 1, inJapanese ? "" : " ");
    RegionHeader h{{oneLine}, {}};
    if (lines != oneLine) h.forms.push_back(lines);
    if (GameTexts().Has(key + ".short")) {
        const std::string& s = FixedText(key + ".short").In(inJapanese);
        if (s != oneLine) h.shortForm = s;
    }
    return h;
}

void RegionNamesLController::LateUpdate(float) {
    if (!tablePartsPObj || !tableObj) return;
    const float s = tableObj->localScale.x;
    const float x = tablePartsPObj->WorldPosition().x;
    node()->localPosition.x = x;
    node()->localScale.x = s;
    auto* layout = runtime().Get<engine::ITextLayout>();
    for (Name& n : names) {
        auto* t = n.text->ShapeAs<engine::TextShape>();
        if (!t) continue;
        // Kept on the first pass, because the text itself is overwritten below with the chosen
        // form.
        if (n.forms.empty()) n.forms = {t->text};
        // The part of the band on screen.
        const float bandWidth = n.band->ShapeSize().x * s;
        const float centre = x + n.localCentreX * s;
        float left = centre - bandWidth / 2, right = centre + bandWidth / 2;
        // A band from -3 to 5 with the left boundary at -1 leaves a width of 6, centred on 2. A
        // band wholly outside gets a negative width, which sizeFor turns into 0.
        if (leftBoundary) left = std::max(left, leftBoundary->WorldPosition().x);
        if (topRightCorner) right = std::min(right, topRightCorner->WorldPosition().x);
        const float width = right - left;
        const float height = n.band->ShapeSize().y * n.band->localScale.y;
        n.text->localPosition.x = (left + right) / 2;
        // Lines break only where a form has them.
        t->box.x = 0;
        const float largest = n.initialCharSize * std::min(s, 1.5f);
        const float smallest = n.initialCharSize * 0.5f;
        // Measuring at font size 1 makes the fitting size a plain division: width 4 and unit width
        // 8 give 4 * 0.94 / 8 = 0.47, still capped by the height and by largest.
        auto sizeFor = [&](const std::string& form) {
            if (!layout || width <= 0 || form.empty()) return 0.0f;
            const engine::TextMetrics unit = layout->Measure(form, 1.0f, 0, t->bold);
            if (unit.width <= 0 || unit.height <= 0) return 0.0f;
            return std::min({largest, width * 0.94f / unit.width, height / unit.height});
        };
        std::string best;
        float bestSize = 0;
        for (const std::string& form : n.forms)
            if (const float size = sizeFor(form); size > bestSize) {
                best = form;
                bestSize = size;
            }
        if (bestSize < smallest) {
            best = n.shortForm;
            bestSize = sizeFor(n.shortForm);
        }
        const bool shown = bestSize >= smallest;
        if (shown) {
            t->text = best;
            t->fontSize = bestSize;
        }
        n.text->SetActive(shown);
    }
}

}  // namespace talvenor::game
