#include <gtest/gtest.h>

#include "engine/Node.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "tests/sdl/SdlFixture.h"

namespace talvenor::testing {
namespace {

// A dialog grows open from a thin strip: at every step its text shows only inside the panel
// drawn so far, never beside it on the screen.
TEST_F(SdlRenderTest, AnOpeningDialogShowsItsTextOnlyInsideItsPanel) {
    game::MessageBoxController* mb = game::MakeMessageBox(*scene, Canvas(), "mb");
    mb->messageText->ShapeAs<engine::TextShape>()->text = "MMMMMMMMMMMMMMMMMMMM";
    mb->messageText->color = kRedC;
    mb->messageText->ShapeAs<engine::TextShape>()->fontSize = 40;
    renderer->SetClearColor({0, 1, 0, 1});
    runtime.Frame(0, 0);
    mb->Open();
    double t = 0;
    int redSeen = 0;
    for (int step = 0; step < 30 && mb->opening; ++step) {
        runtime.Frame(1.0f / 60, t += 1.0 / 60);
        Draw();
        const engine::Rect panel = mb->msgBoxObj->WorldBounds();
        const float left = 270 + panel.center.x - panel.size.x / 2 - 1;
        const float right = 270 + panel.center.x + panel.size.x / 2 + 1;
        for (int y = 0; y < 960; y += 2)
            for (int x = 0; x < 540; x += 2) {
                if (At(x, y) != kRed) continue;
                ++redSeen;
                ASSERT_TRUE(x >= left && x <= right)
                    << "text at x " << x << " beside a panel from " << left << " to " << right
                    << " at step " << step;
            }
    }
    EXPECT_GT(redSeen, 0);
}

}  // namespace
}  // namespace talvenor::testing
