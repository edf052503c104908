#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDeviceInfo.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextLayout.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/web/WebAudio.h"

namespace talvenor::engine {
class Runtime;
}

namespace talvenor::platform {

struct WebAppConfig {
    std::filesystem::path assetDir = "/assets";
    std::filesystem::path fontFile;
    std::filesystem::path boldFontFile;
    // Where music that is not in the page's data package is fetched from, relative to the page.
    std::string musicUrl = "music/";
};

// The SDL back ends inside a browser page. The page owns the loop: the browser calls Frame()
// once per animation frame (emscripten_set_main_loop), so nothing here may block or wait.
// The canvas follows the page's size, in device pixels (devicePixelRatio), and the game sees
// its portrait rectangle of it.
class WebApp {
  public:
    explicit WebApp(WebAppConfig config);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    bool Init();
    const std::string& error() const { return error_; }
    void Attach(engine::Runtime& runtime);
    // One frame: events, the game's frame, drawing, showing.
    void Frame(engine::Runtime& runtime);

    // The page is hidden (another tab, the phone's home screen: true) or shown again (false).
    std::function<void(bool hidden)> onBackground;

    SdlDeviceInfo& deviceInfo() { return deviceInfo_; }
    SdlRenderer* renderer() { return renderer_.get(); }
    SdlWindow& window() { return window_; }
    WebAudio* audio() { return audio_.get(); }
    // Milliseconds of work of the last frame (events to present), for the page's frame report.
    double lastFrameMs() const { return lastFrameMs_; }
    int frames() const { return frames_; }

    // Every frame advances the game by 1/60 s whatever time passed (frames that can be compared
    // with the native game's screenshot mode).
    void SetFixedStep(bool fixed) { fixedStep_ = fixed; }

    // A finger on the canvas (phase 0 down, 1 moved, 2 up or cancelled), at a position
    // normalized to the canvas (0..1); handled with the next frame's events.
    void QueueTouch(int phase, int64_t id, float x, float y);

    // Text the player committed in the page's text field, and its Backspace (0), Enter (1) and
    // Escape (2); handled with the next frame's events.
    void QueueText(const std::string& utf8);
    void QueueKey(int key);
    // What the input method is composing now ("" when it ended or gave up); the game shows it in
    // its field after the committed text.
    void QueueComposition(const std::string& utf8);

    // Called by the page (visibilitychange) through the exported entry point.
    void SetHidden(bool hidden);

  private:
    void SyncSizes(engine::Runtime& runtime);
    void SyncTextEntry(engine::Runtime& runtime);

    WebAppConfig config_;
    std::string error_;
    SdlDeviceInfo deviceInfo_;
    SdlWindow window_;
    SdlFonts fonts_;
    SdlTextLayout layout_{fonts_};
    SdlInput input_;
    std::unique_ptr<SdlAudio> sdlAudio_;
    std::unique_ptr<WebAudio> audio_;
    std::unique_ptr<SdlRenderer> renderer_;
    double lastTicks_ = -1;
    double startTicks_ = 0;
    double lastFrameMs_ = 0;
    int frames_ = 0;
    bool hidden_ = false;
    bool fixedStep_ = false;
    std::vector<SDL_Event> touches_;
    std::string typed_;
    std::string composition_;
    bool compositionChanged_ = false;
    std::vector<int> keys_;
    bool textEntry_ = false;
    double simulated_ = 0;
    int cssWidth_ = 0, cssHeight_ = 0;
};

}  // namespace talvenor::platform
