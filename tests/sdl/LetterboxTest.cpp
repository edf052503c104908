#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextLayout.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/sdl/SdlFixture.h"

namespace talvenor::testing {
namespace {

// The portrait game in windows of every shape: centred, with bars on the sides it does not
// fill, nothing drawn into the bars, and taps measured from the game's own corner.
TEST(Letterbox, ThePortraitGameIsCentredAndClippedInWindowsOfEveryShape) {
    UseHeadlessDrivers();
    struct Case {
        int w, h;
        platform::ContentArea area;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},    {1080, 1920, {0, 0, 1080, 1920}},
        {900, 700, {253, 0, 394, 700}},  {1920, 1080, {656, 0, 608, 1080}},
        {540, 1200, {0, 120, 540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(platform::SdlWindow::ContentRect(c.w, c.h), c.area);
        platform::WindowConfig cfg;
        cfg.width = c.w;
        cfg.height = c.h;
        cfg.software = true;
        cfg.vsync = false;
        cfg.fitToDisplay = false;
        platform::SdlWindow window;
        ASSERT_TRUE(window.Open(cfg)) << window.error();
        platform::SdlFonts fonts;
        ASSERT_TRUE(fonts.Open()) << fonts.error();
        platform::SdlTextLayout layout(fonts);
        platform::SdlRenderer renderer(window.renderer(), layout, {});
        renderer.SetClearColor({0, 1, 0, 1});
        engine::Runtime runtime;
        runtime.RegisterScene("Test", [](engine::Scene&) {});
        runtime.LoadScene("Test");
        const platform::ContentArea& a = c.area;
        runtime.SetScreenSize(float(a.width), float(a.height));
        engine::Scene& s = *runtime.activeScene();
        // A panel far wider and taller than the canvas, and a mark at its top-left corner.
        engine::Node* wide = s.CreateNode("wide", &s.canvas());
        wide->shape = engine::RectShape{{4000, 4000}};
        wide->color = kRedC;
        engine::Node* corner = s.CreateNode("corner", &s.canvas());
        corner->shape = engine::RectShape{{40, 40}};
        corner->color = kBlueC;
        corner->localPosition = {-270 + 20, 480 - 20, 0};
        corner->layer = 1;
        corner->raycastTarget = true;
        renderer.Render(runtime);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window.renderer(), &w, &h);
        ASSERT_EQ(w, c.w);
        std::vector<Uint32> px(size_t(w) * size_t(h));
        SDL_RenderSetViewport(window.renderer(), nullptr);
        ASSERT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       px.data(), w * 4),
                  0);
        auto at = [&](int x, int y) {
            const Uint32 p = px[size_t(y) * size_t(w) + size_t(x)];
            return Pixel{Uint8(p >> 16), Uint8(p >> 8), Uint8(p)};
        };
        // Inside: the panel, and the mark at the game's corner.
        EXPECT_EQ(at(a.x + a.width / 2, a.y + a.height / 2), (Pixel{255, 0, 0}));
        const float k = float(a.height) / 960;
        EXPECT_EQ(at(a.x + int(20 * k), a.y + int(20 * k)), (Pixel{0, 0, 255}));
        // Outside: the bars, untouched by the panel that overflows the canvas.
        const Pixel bar{24, 18, 14};
        if (a.x > 0) {
            EXPECT_EQ(at(a.x / 2, h / 2), bar);
            EXPECT_EQ(at(w - 1 - a.x / 2, h / 2), bar);
        }
        if (a.y > 0) {
            EXPECT_EQ(at(w / 2, a.y / 2), bar);
            EXPECT_EQ(at(w / 2, h - 1 - a.y / 2), bar);
        }

        // A click on the mark, in window pixels, reaches it through the input's origin.
        platform::SdlInput input;
        input.SetDrawableSize(float(w), float(h));
        input.SetContentOrigin(float(a.x), float(a.y));
        input.BeginFrame();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = a.x + int(20 * k);
        e.button.y = a.y + int(20 * k);
        input.Handle(e);
        EXPECT_EQ(s.RaycastCanvas(input.snapshot().pointerPosition), corner);
    }
}

}  // namespace
}  // namespace talvenor::testing
