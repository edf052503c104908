/*
 * Checks, in English and Japanese, the names drawn on the territories and the region names that
 * head the chronology table. Spectated starts the spectator scene, plays it to a given minute and
 * has the labels laid out; the tests then measure texts with the harness's own layout and compare
 * the rectangles with territories or bands. The last test needs no scene and asks
 * RegionHeaderForms directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/talvenor/SpectatorScene.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "game/gods/GodData.h"
#include "game/ui/RegionNamesLController.h"
#include "game/ui/TerritoryLabels.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/WorldTexts.h"
#include "tests/harness/Harness.h"

namespace talvenor::testing {
namespace {

using game::TerritoryLabels;

// Loaded at the first call and shared by every scene after it. It is static, so the reference
// handed to a scene stays good until the program ends.
const game::GameContent& Content() {
    static const game::GameContent content = game::LoadGameContent(TALVENOR_CONTENT_DIR);
    return content;
}

// The spectator, zoomed out as it starts, after `minutes` of play with one seed.
class Spectated {
  public:
    Harness h;
    // Both pointers lead into the scene that `h` runs, so they are good only while this Spectated
    // lives.
    game::GameDataController* gdc = nullptr;
    TerritoryLabels* labels = nullptr;

    // Two of these with the same `minutes` differ only in `ja`, which lets a test compare the
    // languages at one moment. For 101 minutes the loop runs until the game's clock reads at least
    // 6060 seconds; for 0 it has nothing to wait for.
    Spectated(bool ja, double minutes) {
        app::SpectatorScene::Register(h.runtime, Content(), ja, 1);
        h.runtime.LoadScene(app::SpectatorScene::kSceneName);
        h.Frames(2);
        gdc = h.scene().FindBehaviour<game::GameDataController>();
        labels = h.scene().FindBehaviour<TerritoryLabels>();
        // Only the moment looked at needs its names.
        labels->refreshSeconds = 1e9f;
        while (gdc->passedMainSceneSecs < minutes * 60) h.Frame(1.0f);
        h.Frames(2);
        // Asked for by hand, because the long interval set above keeps the labels from renewing
        // themselves during the run.
        labels->Refresh();
    }
    // The text is measured with its box's width as the limit, so a line the layout breaks is
    // counted as broken. The node's position is taken as the centre of the text, and its scale is
    // not applied.
    engine::Rect Measured(const engine::Node& n) {
        const auto* t = n.ShapeAs<engine::TextShape>();
        const auto m = h.textLayout.Measure(t->text, t->fontSize, t->box.x, t->bold);
        return {{n.WorldPosition().x, n.WorldPosition().y}, {m.width, m.height}};
    }
};

// Compares edges, with a little slack for float rounding: a label exactly as wide as its territory
// still counts as inside.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float e = 1e-4f;
    return inner.center.x - inner.size.x / 2 >= outer.center.x - outer.size.x / 2 - e &&
           inner.center.x + inner.size.x / 2 <= outer.center.x + outer.size.x / 2 + e &&
           inner.center.y - inner.size.y / 2 >= outer.center.y - outer.size.y / 2 - e &&
           inner.center.y + inner.size.y / 2 <= outer.center.y + outer.size.y / 2 + e;
}

// One English label against 25 Japanese ones at the same moment of the same game was the old
// state: a name whose longest word was wider than its column was dropped.
TEST(TerritoryLabels, EnglishNamesNearlyAsManyTerritoriesAsJapanese) {
    for (double minutes : {101.0}) {
        SCOPED_TRACE(minutes);
        Spectated ja(true, minutes), en(false, minutes);
        const size_t jaCount = ja.labels->LabelCount(), enCount = en.labels->LabelCount();
        // Without a floor the ratio below would hold for no labels at all, as 0 >= 0.
        ASSERT_GE(jaCount, 20u);
        // Nine tenths in whole numbers: against 25 Japanese names 23 English ones pass (230 >=
        // 225) and 22 fail (220).
        EXPECT_GE(enCount * 10, jaCount * 9) << enCount << " English against " << jaCount;
        // Every name, in either language, lies within its territory and reads at the least size.
        for (Spectated* s : {&ja, &en}) {
            for (const engine::Node* n : s->labels->Labels()) {
                const auto* t = n->ShapeAs<engine::TextShape>();
                ASSERT_NE(t, nullptr);
                EXPECT_GE(t->fontSize, TerritoryLabels::kMinFont - 1e-6f) << t->text;
                const engine::Rect label = s->Measured(*n);
                bool within = false;
                // The loop does not ask which territory a label belongs to: one whose bounds hold
                // all of it is enough. A label lying across two neighbours fails, since neither
                // holds it alone.
                for (game::OccupiedRegionController* orc : s->gdc->ctc->GetAllNormalORCList())
                    within |= Inside(label, orc->node()->WorldBounds());
                EXPECT_TRUE(within) << t->text << " spills out of its territory";
            }
        }
    }
}

TEST(TerritoryLabels, ANarrowPlaceTakesTheShortOrStackedName) {
    // Places are width by height. As the place shrinks, Jin Dynasty goes from one line to a break
    // at the space, then to the short name, then to its letters stacked, then to nothing. Stacked
    // Japanese also swaps the long vowel mark ー for an upright ｜.
    const struct {
        bool ja;
        game::GOD god;
        engine::Vec2 place;
        const char* text;  // "" for none
    } cases[] = {
        {false, game::GOD::JIN, {2.0f, 1.0f}, "Jin Dynasty"},
        {false, game::GOD::JIN, {0.6f, 1.0f}, "Jin\nDynasty"},
        {false, game::GOD::JIN, {0.3f, 0.3f}, "Jin"},
        {false, game::GOD::JIN, {0.12f, 1.0f}, "J\nI\nN"},
        {false, game::GOD::JIN, {0.05f, 0.05f}, ""},
        {true, game::GOD::ROMAN_EMP, {0.15f, 1.0f}, "ロ\n｜\nマ\n帝\n国"},
        {true, game::GOD::ROMAN_EMP, {0.15f, 0.5f}, "ロ\n｜\nマ"},
        {true, game::GOD::ROMAN_EMP, {1.6f, 0.2f}, "ローマ帝国"},
    };
    for (bool ja : {false, true}) {
        // The language is fixed when the scene is registered, so each language gets its own scene
        // and the loop skips the other's cases.
        Spectated s(ja, 0);
        for (const auto& c : cases) {
            if (c.ja != ja) continue;
            SCOPED_TRACE(c.text);
            const game::GodData* god = s.gdc->GetGodData(c.god);
            ASSERT_NE(god, nullptr);
            const TerritoryLabels::Fitted fit = s.labels->Fit(*god, c.place, 1.0f);
            EXPECT_EQ(fit.text, c.text);
            // An empty text means no name fitted, so there is no font size to hold to the minimum.
            if (*c.text) {
                EXPECT_GE(fit.fontSize, TerritoryLabels::kMinFont);
            }
        }
    }
}

// A header is one of its name's own forms, laid out with no line break of the renderer's, and
// wholly over the part of its band on screen: never broken inside a word, never cut by the
// year column or the screen's edge, wherever the table is moved.
TEST(RegionHeaders, NoHeaderBreaksInsideAWordOrIsCut) {
    for (bool ja : {false, true}) {
        Spectated s(ja, 0);
        auto* row = s.h.scene().FindBehaviour<game::RegionNamesLController>();
        ASSERT_NE(row, nullptr);
        engine::Node* table = s.h.scene().Find("ChronologyTableObj");
        // Both edges are read once, before the table is moved, so the checks count on these nodes
        // staying put while it moves.
        const float left = s.h.Find("leftBoundary")->WorldPosition().x;
        const float right = s.h.Find("topRightCorner")->WorldPosition().x;
        // Each step starts from this saved place and scale, so steps do not add up: zoom 3.5 after
        // 1.8 is 3.5 times the start, not 6.3.
        const engine::Vec3 home = table->localPosition;
        const float zoom0 = table->localScale.x;
        int shown = 0;
        for (float zoom : {1.0f, 1.8f, 3.5f})
            for (float dx : {0.0f, -1.3f, -4.1f}) {
                SCOPED_TRACE(::testing::Message()
                             << (ja ? "ja" : "en") << " zoom " << zoom << " moved " << dx);
                table->localScale = {zoom0 * zoom, zoom0 * zoom};
                table->localPosition = {home.x + dx, home.y, home.z};
                // The headers are read only after a frame has run with the table's new place and
                // scale.
                s.h.Frames(1);
                for (const auto& name : row->names) {
                    // A header may be hidden at some positions; `shown` makes sure that not too
                    // many are.
                    if (!name.text->ActiveInHierarchy()) continue;
                    ++shown;
                    const auto* t = name.text->ShapeAs<engine::TextShape>();
                    std::vector<std::string> allowed = name.forms;
                    allowed.push_back(name.shortForm);
                    EXPECT_NE(std::find(allowed.begin(), allowed.end(), t->text), allowed.end())
                        << t->text;
                    const auto m = s.h.textLayout.Measure(t->text, t->fontSize, t->box.x, t->bold);
                    // A form brings its own line breaks, so one with a single '\n' must measure as
                    // two lines; a third would come from the layout.
                    EXPECT_EQ(m.lineCount, std::count(t->text.begin(), t->text.end(), '\n') + 1)
                        << t->text << " is broken by the layout";
                    const float x = name.text->WorldPosition().x;
                    const engine::Rect band = name.band->WorldBounds();
                    // The text is centred on `x`, and the nearer of band edge and screen edge
                    // decides: for a band from -3 to 2 with the screen starting at -1, the header
                    // may not begin before -1.
                    EXPECT_GE(x - m.width / 2,
                              std::max(left, band.center.x - band.size.x / 2) - 1e-4f)
                        << t->text;
                    EXPECT_LE(x + m.width / 2,
                              std::min(right, band.center.x + band.size.x / 2) + 1e-4f)
                        << t->text;
                }
            }
        // Counted over all nine mixes of zoom and shift, so the test cannot pass by hiding every
        // header.
        EXPECT_GT(shown, 20);
    }
}

// The header's forms are the region's own name, only broken: joined up they read as the name.
TEST(RegionHeaders, EveryHeaderFormJoinsToTheRegionsName) {
    for (game::REGION region :
         {game::REGION::NORTH_AFRICA, game::REGION::EUROPE, game::REGION::BALKAN,
          game::REGION::EGYPT, game::REGION::WEST_ASIA, game::REGION::SOUTH_ASIA,
          game::REGION::CHINA, game::REGION::KOREA, game::REGION::JAPAN})
        for (bool ja : {false, true}) {
            const std::string name = game::GetRegionNameString(region, ja);
            const game::RegionHeader h =
                game::RegionHeaderForms(std::string(game::ToName(region)), ja, "missing");
            // Stops here when there are no forms, since the next line reads the first one, which
            // must be the unbroken name.
            ASSERT_FALSE(h.forms.empty());
            EXPECT_EQ(h.forms[0], name);
            for (const std::string& form : h.forms) {
                std::string joined = form;
                // A break stands for a space in English and for nothing in Japanese. Searching on
                // from `at` is right for both: a removed break moves the next character to `at`,
                // and a space put there is not found again.
                for (size_t at = joined.find('\n'); at != std::string::npos;
                     at = joined.find('\n', at))
                    joined.replace(at, 1, ja ? "" : " ");
                EXPECT_EQ(joined, name) << form;
            }
        }
}

}  // namespace
}  // namespace talvenor::testing
