/*
 * Opens an offscreen software window for each test, sets up fonts, text layout, renderer and an
 * empty scene, and turns a rendered frame into pixels that can be compared exactly. Tests add
 * nodes to the scene, call Draw and then look up pixels through At or AtCanvas. Draw has to come
 * first, since both lookups index the buffer it fills. The buffer and the lookups assume a 540 x
 * 960 output.
 */
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextLayout.h"
#include "platform/sdl/SdlWindow.h"

namespace talvenor::testing {

struct Pixel {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Pixel&) const = default;
};

inline void UseHeadlessDrivers() {
    // SDL reads these variables when it starts up, so they have to be set before the window opens;
    // the final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// An offscreen 540 x 960 software window with a live runtime and an empty active scene, so a
// test builds nodes, renders and reads pixels back.
class SdlRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseHeadlessDrivers();
        platform::WindowConfig cfg;
        cfg.software = true;
        cfg.vsync = false;
        ASSERT_TRUE(window.Open(cfg)) << window.error();
        ASSERT_TRUE(fonts.Open()) << fonts.error();
        layout = std::make_unique<platform::SdlTextLayout>(fonts);
        renderer = std::make_unique<platform::SdlRenderer>(window.renderer(), *layout, assetDir());
        runtime.RegisterScene("Test", [](engine::Scene&) {});
        runtime.LoadScene("Test");
        runtime.SetScreenSize(540, 960);
        scene = runtime.activeScene();
    }
    // The renderer was built on the layout, so it goes first.
    void TearDown() override {
        renderer.reset();
        layout.reset();
    }

    virtual std::filesystem::path assetDir() const { return {}; }

    // (x, y) is the rectangle's centre relative to its parent, and the 0 in the shape means
    // filled.
    engine::Node* Rect(engine::Node* parent, float x, float y, float w, float h, engine::Color c) {
        engine::Node* n = scene->CreateNode("rect", parent);
        n->shape = engine::RectShape{{w, h}, 0};
        n->color = c;
        n->localPosition = {x, y, 0};
        return n;
    }
    engine::Node* Canvas() { return &scene->canvas(); }

    void Draw() {
        renderer->Render(runtime);
        const int w = 540, h = 960;
        pixels.assign(size_t(w * h), 0);
        ASSERT_EQ(SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels.data(), w * 4),
                  0)
            << SDL_GetError();
    }
    // Screen pixels, origin top-left.
    Pixel At(int x, int y) const {
        // Rows of 540 pixels in 0xAARRGGBB; narrowing to Uint8 drops the bits above each channel,
        // alpha included.
        const Uint32 p = pixels[size_t(y * 540 + x)];
        return {Uint8(p >> 16), Uint8(p >> 8), Uint8(p)};
    }
    // Canvas units at scale 1: origin at the centre, y up.
    Pixel AtCanvas(float x, float y) const { return At(int(270 + x), int(480 - y)); }

    static constexpr Pixel kBlack{0, 0, 0};
    static constexpr Pixel kRed{255, 0, 0};
    static constexpr Pixel kBlue{0, 0, 255};
    static constexpr Pixel kGreen{0, 255, 0};

    platform::SdlWindow window;
    platform::SdlFonts fonts;
    std::unique_ptr<platform::SdlTextLayout> layout;
    std::unique_ptr<platform::SdlRenderer> renderer;
    engine::Runtime runtime;
    engine::Scene* scene = nullptr;
    std::vector<Uint32> pixels;
};

inline const engine::Color kRedC{1, 0, 0, 1};
inline const engine::Color kBlueC{0, 0, 1, 1};
inline const engine::Color kGreenC{0, 1, 0, 1};

}  // namespace talvenor::testing
