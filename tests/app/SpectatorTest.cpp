#include <gtest/gtest.h>

#include <string>

#include "app/talvenor/SpectatorScene.h"
#include "engine/Node.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "tests/harness/Harness.h"

namespace talvenor::testing {
namespace {

// The spectator's header past 99 minutes and beyond: the clock and the count of gods never run
// into each other or into the speed switch, in either language.
TEST(SpectatorHeader, TheClockAndTheGodCountKeepApartAtAnyTime) {
    const game::GameContent content = game::LoadGameContent(TALVENOR_CONTENT_DIR);
    for (bool ja : {false, true}) {
        for (float minutes : {5.0f, 125.35f, 999.99f}) {
            SCOPED_TRACE(::testing::Message() << (ja ? "ja " : "en ") << minutes);
            Harness h;
            app::SpectatorScene::Register(h.runtime, content, ja, 1);
            h.runtime.LoadScene(app::SpectatorScene::kSceneName);
            h.Frames(2);
            auto* gdc = h.scene().FindBehaviour<game::GameDataController>();
            ASSERT_NE(gdc, nullptr);
            gdc->passedMainSceneSecs = minutes * 60;
            h.Frames(1);
            const engine::Node* clock = h.Find("Clock");
            const engine::Node* living = h.Find("GodsAlive");
            const engine::Node* speed = h.Find("speed0");
            ASSERT_TRUE(clock && living && speed);
            auto right = [&](const engine::Node* n) {
                const auto* t = n->ShapeAs<engine::TextShape>();
                return n->WorldPosition().x +
                       h.textLayout.Measure(t->text, t->fontSize, 0, t->bold).width;
            };
            // A gap a reader sees as one, whatever the font's exact widths.
            EXPECT_GE(living->WorldPosition().x - right(clock), 12.0f)
                << clock->ShapeAs<engine::TextShape>()->text << " runs into "
                << living->ShapeAs<engine::TextShape>()->text;
            EXPECT_LT(right(living), speed->WorldBounds().center.x - 29);
        }
    }
}

}  // namespace
}  // namespace talvenor::testing
