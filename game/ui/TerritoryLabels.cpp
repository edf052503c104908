/*
 * Rebuilds the god names on the territories at a fixed interval. Refresh throws the old label
 * nodes away, cuts each territory to the visible area, asks Fit for the wording and letter size,
 * and creates a new node at the centre of the visible part. Fit works on forms that FormsOf builds
 * and measures once per name at size 1, so a later refresh only needs to divide and compare.
 */
#include "game/ui/TerritoryLabels.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/ITextLayout.h"
#include "engine/ui/WidgetUtil.h"
#include "game/gods/GodData.h"
#include "game/ui/LabelInk.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/OccupiedRegionController.h"

namespace talvenor::game {

namespace {

// What a letter leaves free around it inside its territory.
constexpr float kFill = 0.88f;

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::string word;
    for (char c : s) {
        if (c == ' ') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

std::string Join(const std::vector<std::string>& words, const char* sep) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : sep) + w;
    return out;
}

// Standing Japanese a character a line: the long-vowel bar turns upright, as it is written in
// vertical text.
std::string StandJapanese(const std::string& s) {
    std::string out = engine::StackCharacters(s);
    // U+30FC the long-vowel bar, U+FF5C the full-width vertical line.
    const std::string bar = "\u30FC", upright = "\uFF5C";
    for (size_t at = out.find(bar); at != std::string::npos; at = out.find(bar, at))
        out.replace(at, bar.size(), upright);
    return out;
}

// Only ASCII letters are raised; other bytes pass unchanged, so UTF-8 characters stay whole.
// Spaces are dropped: "Sun God" stands as SUNGOD.
std::string StandCapitals(const std::string& s) {
    std::string upper;
    for (char c : s)
        if (c != ' ') upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return engine::StackCharacters(upper);
}

}  // namespace

void TerritoryLabels::Update(float dt) {
    // The counter starts huge, so the first update already draws the names.
    sinceRefresh_ += dt;
    if (sinceRefresh_ >= refreshSeconds) Refresh();
}

// A missing boundary cuts nothing on its side. With a left boundary at 1, a territory from 0 to 4
// becomes 1 to 4, centred on 2.5. When nothing shows, r is left as it was.
bool TerritoryLabels::VisiblePart(engine::Rect& r) const {
    float left = r.center.x - r.size.x / 2, right = r.center.x + r.size.x / 2;
    float bottom = r.center.y - r.size.y / 2, top = r.center.y + r.size.y / 2;
    if (leftBoundary) left = std::max(left, leftBoundary->WorldPosition().x);
    if (topBoundary) top = std::min(top, topBoundary->WorldPosition().y);
    if (bottomBoundary) bottom = std::max(bottom, bottomBoundary->WorldPosition().y);
    if (right <= left || top <= bottom) return false;
    r.center = {(left + right) / 2, (bottom + top) / 2};
    r.size = {right - left, top - bottom};
    return true;
}

engine::Vec2 TerritoryLabels::UnitSize(const std::string& text) {
    if (auto* layout = runtime().Get<engine::ITextLayout>()) {
        const engine::TextMetrics m = layout->Measure(text, 1.0f, 0, true);
        return {m.width, m.height};
    }
    // Without a layout (no screen): a Latin letter is about 0.64 of the size, a CJK one 1.
    float line = 0, widest = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = engine::Utf8CharLength(c);
        i += len;
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        } else {
            line += len >= 3 ? 1.0f : 0.64f;
        }
    }
    // By this estimate AB over CDE is 3 * 0.64 = 1.92 wide and 2 * 1.25 = 2.5 high.
    return {std::max(widest, line), lines * 1.25f};
}

const std::vector<std::vector<TerritoryLabels::Form>>& TerritoryLabels::FormsOf(
    const GodData& god) {
    const std::string& name = inJapanese ? god.nameJapanese : god.nameEnglish;
    const std::string& shortName = inJapanese ? god.shortNameJapanese : god.shortNameEnglish;
    const std::string key = name + '\n' + shortName;
    if (auto it = forms_.find(key); it != forms_.end()) return it->second;
    auto layouts = [this](const std::string& s) -> std::vector<std::string> {
        if (inJapanese) return {StandJapanese(s), s};
        const std::vector<std::string> words = Words(s);
        if (words.size() > 1) return {s, Join(words, "\n")};
        return {s};
    };
    std::vector<std::vector<std::string>> texts{layouts(name)};
    // An empty short name has nothing to add, and one equal to the full name would only repeat the
    // first tier.
    if (!shortName.empty() && shortName != name) texts.push_back(layouts(shortName));
    if (!inJapanese) texts.push_back({StandCapitals(shortName.empty() ? name : shortName)});
    std::vector<std::vector<Form>> tiers;
    for (const auto& tier : texts) {
        tiers.emplace_back();
        for (const std::string& text : tier) tiers.back().push_back({text, UnitSize(text)});
    }
    return forms_.emplace(key, std::move(tiers)).first->second;
}

TerritoryLabels::Fitted TerritoryLabels::Fit(const GodData& god, engine::Vec2 place, float zoom) {
    // The cap grows with the zoom but does not drop below kMaxFont: 0.4 at zoom 2, 0.2 at zoom
    // 0.5.
    const float largest = kMaxFont * std::max(zoom, 1.0f);
    Fitted best;
    for (const auto& tier : FormsOf(god)) {
        const Form* tierBest = nullptr;
        float tierSize = 0;
        for (const Form& form : tier) {
            if (form.unit.x <= 0 || form.unit.y <= 0) continue;
            // The tighter side decides: a form of 1.92 by 2.5 in a place 0.3 by 1 gets 0.3 * 0.88
            // / 1.92 = 0.1375 from its width, which is enough for kComfortFont.
            const float size =
                std::min({largest, place.x * kFill / form.unit.x, place.y * kFill / form.unit.y});
            if (size > tierSize) {
                tierBest = &form;
                tierSize = size;
            }
        }
        if (!tierBest) continue;
        if (tierSize >= kComfortFont) return {tierBest->text, tierSize};
        // A tier below the comfortable size is only remembered; a later, shorter one may still
        // win. On a tie the fuller form stays.
        if (tierSize > best.fontSize) best = {tierBest->text, tierSize};
    }
    if (best.fontSize < kMinFont) return {};
    return best;
}

void TerritoryLabels::Refresh() {
    sinceRefresh_ = 0;
    // Done before the check below, so losing the ctc or the table clears the names. Pointers taken
    // from Labels() last only until the next refresh.
    for (engine::Node* n : labels_) scene()->Destroy(n);
    labels_.clear();
    if (!ctc || !tableObj) return;
    const float zoom = tableObj->localScale.y;
    for (OccupiedRegionController* orc : ctc->GetAllNormalORCList()) {
        if (!orc->godData) continue;
        engine::Rect r = orc->node()->WorldBounds();
        if (!VisiblePart(r)) continue;
        const Fitted fit = Fit(*orc->godData, r.size, zoom);
        if (fit.fontSize <= 0) continue;
        engine::TextShape t;
        t.text = fit.text;
        t.fontSize = fit.fontSize;
        // Lines are broken here, between words or letters, never by the renderer inside one.
        t.box = {0, 0};
        t.bold = true;
        t.outline = 0;
        // Hung under this node, not the territory, so the table's zoom does not scale letters
        // already sized in world units.
        engine::Node* n = scene()->CreateNode("TerritoryName", node());
        n->SetWorldPosition({r.center.x, r.center.y, -1});
        n->shape = t;
        n->color = label_ink::InkOn(orc->godData->color);
        // Equals kLabels in TableView.cpp: over the column names, under the region bands.
        n->layer = 4;
        labels_.push_back(n);
    }
}

}  // namespace talvenor::game
