// A phone's notch and system bars: the main scene's panels and the buttons along its bottom keep
// inside the screen's safe area, and come back when the area grows again (a rotation, a bar
// that went away).
#include <map>
#include <string>

#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {
namespace {

using talvenor::engine::Node;
using talvenor::engine::Rect;
using talvenor::engine::Vec2;

class SafeArea : public MainSceneFixture {
  protected:
    // Insets in screen pixels of the harness's 540 x 960 screen.
    void SetInsets(float top, float bottom) {
        h.device.safeArea = Rect{{270, top + (960 - top - bottom) / 2}, {540, 960 - top - bottom}};
        h.Frames(2);
    }
    float ScreenY(const char* name) { return h.ScreenPointOf(*h.Find(name)).y; }
};

TEST_F(SafeArea, PanelsAndBottomButtonsMoveOutOfTheUnsafeStrips) {
    // What the player sees now, and the marks the sliding parts take when they show.
    const char* top[] = {"topParameterBox"};
    const char* bottom[] = {"BottomPanel",  "cmdDevelop",    "cmdArrowRight", "MessageLineShow",
                            "ProgressShow", "RestShow",      "BackShow",      "FixShow",
                            "LaunchShow",   "CommandBarShow"};
    std::map<std::string, float> before;
    for (const char* n : top) before[n] = ScreenY(n);
    for (const char* n : bottom) before[n] = ScreenY(n);

    SetInsets(47, 34);
    for (const char* n : top) EXPECT_NEAR(ScreenY(n), before[n] + 47, 0.5f) << n;
    for (const char* n : bottom) EXPECT_NEAR(ScreenY(n), before[n] - 34, 0.5f) << n;

    // A command bar shown after the change stands where its mark is.
    msc->commandButtonsCtr->InstantHide();
    msc->commandButtonsCtr->Show();
    h.Frames(1);
    EXPECT_NEAR(ScreenY("cmdDevelop"), before["cmdDevelop"] - 34, 0.5f);

    SetInsets(0, 0);
    for (const auto& [n, y] : before) EXPECT_NEAR(ScreenY(n.c_str()), y, 0.5f) << n;
}

}  // namespace
}  // namespace mainscene
