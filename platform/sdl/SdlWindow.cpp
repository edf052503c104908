/*
 * Creates the game's window and picks how SDL draws into it, and holds the size arithmetic that
 * goes with it. Open tears down whatever was open, starts the video subsystem, makes the window
 * and then a renderer, recording in videoStarted_, window_ and renderer_ how far it got. Close
 * reads those same fields, so it can undo a half-finished Open as well as a complete one.
 * ParseSize, HasGraphicsDevice and ContentRect use no window state and work before one exists.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/Log.h"

namespace talvenor::platform {

using engine::Log;

SdlWindow::~SdlWindow() {
    Close();
}

// Each step is guarded and its field cleared, so repeated calls do nothing more. error_ is left
// alone because Open's failure paths fill it before they call Close.
void SdlWindow::Close() {
    // The renderer draws into the window, so it goes first, and both go before the video subsystem
    // that owns them.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
}

std::optional<WindowSize> SdlWindow::ParseSize(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    WindowSize s;
    const char* b = text.data();
    auto w = std::from_chars(b, b + x, s.width);
    auto h = std::from_chars(b + x + 1, b + text.size(), s.height);
    // Both numbers must use up their whole side of the x. "540x960" gives 540 and 960, while
    // "540x960px", "540 x960" and "x960" are refused, as is a number too large for int.
    if (w.ec != std::errc() || w.ptr != b + x || h.ec != std::errc() || h.ptr != b + text.size())
        return std::nullopt;
    if (s.width <= 0 || s.height <= 0 || s.width > 16384 || s.height > 16384) return std::nullopt;
    return s;
}

bool SdlWindow::HasGraphicsDevice(const std::filesystem::path& dev, const char* forceSoftware) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Unset, empty and "0" all mean the variable does not force software; other text does, even
    // when a device is present.
    if (forceSoftware && *forceSoftware && std::strcmp(forceSoftware, "0") != 0) return false;
    std::error_code ec;
    if (std::filesystem::exists(dev / "nvidia0", ec)) return true;
    // The error_code overloads do not throw: a missing or unreadable dri folder ends the loop and
    // counts as no device. A name such as renderD128 matches, card0 does not.
    for (std::filesystem::directory_iterator it(dev / "dri", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    (void)dev;
    (void)forceSoftware;
    return true;
#endif
}

bool SdlWindow::Open(const WindowConfig& config) {
    Close();
    error_.clear();
    // Compositions longer than SDL's 32-byte event arrive whole (a Japanese phrase is longer),
    // and the input method draws its own candidate window.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("Could not start SDL video: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches already arrive as finger events; the pointer is driven from those.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    int w = config.width, h = config.height;
    // A portrait window taller than the desktop would hide its bottom; shrink it keeping
    // the aspect ratio.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool virtualDisplay = driver == "offscreen" || driver == "dummy";
    SDL_Rect usable;
    if (config.fitToDisplay && !virtualDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.h > 0 && usable.w > 0 && (h > usable.h || w > usable.w)) {
        // The smaller ratio makes both sides fit. For 540 x 960 on a usable 1920 x 720, k is
        // min(3.56, 0.75), giving 405 x 720.
        const double k = std::min(double(usable.w) / w, double(usable.h) / h);
        w = std::max(1, int(w * k));
        h = std::max(1, int(h * k));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, flags);
    if (!window_) {
        // The SDL message is copied before Close, whose own SDL calls could replace it.
        error_ = std::string("Could not create the window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    const bool device = HasGraphicsDevice("/dev", std::getenv("LIBGL_ALWAYS_SOFTWARE"));
    if (!config.software && !config.accelerated && !device)
        Log::Info("No graphics device: the software renderer draws (OpenGL would run on the CPU)");
    // config.software wins over config.accelerated when both are set.
    if (!config.software && (config.accelerated || device)) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        if (!renderer_)
            Log::Infof("No accelerated renderer ({}); using the software renderer", SDL_GetError());
    }
    // Reached both when software was chosen and when the accelerated attempt failed.
    if (!renderer_) {
        // Present the software frame through the video driver's own framebuffer: SDL would
        // otherwise upload it to an OpenGL texture each frame, which on a machine without a
        // GPU (Mesa's llvmpipe) costs more than drawing the frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ && config.vsync) SDL_RenderSetVSync(renderer_, 1);
    }
    if (!renderer_) {
        error_ = std::string("Could not create a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    }
    // Without this, SDL's fills and lines would ignore their alpha; textures carry a blend mode of
    // their own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const WindowSize px = DrawableSize();
    Log::Infof("Window {}x{} ({}x{} px), video driver {}, renderer {}", w, h, px.width, px.height,
               SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", rendererName_);
    return true;
}

// Gives 0 x 0 while there is no renderer.
WindowSize SdlWindow::DrawableSize() const {
    WindowSize s;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &s.width, &s.height);
    return s;
}

WindowSize SdlWindow::Size() const {
    WindowSize s;
    if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// A 1920 x 1080 window is too wide: the width becomes 1080 * 0.5625 = 607.5, rounded to 608, and x
// is 656. A 540 x 1200 window is too tall: the height becomes 960 and y is 120.
ContentArea SdlWindow::ContentRect(int width, int height) {
    constexpr double kAspect = 540.0 / 960.0;
    if (width <= 0 || height <= 0) return {0, 0, std::max(width, 0), std::max(height, 0)};
    int w = width, h = height;
    // Within a pixel of the reference shape the whole window is used: no one-pixel bars.
    if (double(width) / height > kAspect)
        w = std::min(width, int(std::lround(height * kAspect)));
    else
        h = std::min(height, int(std::lround(width / kAspect)));
    // At 541 x 960 the computed width is 540, one short, so it goes back to 541.
    if (width - w <= 1) w = width;
    if (height - h <= 1) h = height;
    // When the leftover is odd, the division drops the half and the right or bottom bar is one
    // pixel larger.
    return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace talvenor::platform
