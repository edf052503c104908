#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDeviceInfo.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextEntry.h"
#include "platform/sdl/SdlTextLayout.h"
#include "platform/sdl/SdlWindow.h"

namespace talvenor::engine {
class Runtime;
}

namespace talvenor::platform {

struct AppConfig {
    WindowConfig window;
    std::filesystem::path assetDir;
    std::filesystem::path fontFile;      // empty: ask fontconfig
    std::filesystem::path boldFontFile;  // with fontFile: its bold face (else it is emboldened)
    bool audio = true;
    // Screenshot mode: run screenshotFrames frames (or until screenshotSeconds of frame time,
    // whichever comes first when both are set) at a fixed 1/60 s step, write the last frame as
    // PNG, exit.
    std::filesystem::path screenshot;
    int screenshotFrames = 5;
    double screenshotSeconds = 0;
    bool frameStats = false;  // print median and 99th-percentile work per frame at exit
    bool uncapped = false;    // neither vsync nor the frame cap (for measuring)
    // Frames per second at most, with every renderer (vsync alone paces only some, and the
    // software renderer not at all); 0: as often as the display's vsync allows.
    int frameCap = 60;
    int maxFrames = 0;  // stop after this many frames; 0 = until the window closes
};

struct FrameStats {
    size_t frames = 0;
    double medianMs = 0, p99Ms = 0, maxMs = 0;
};

// The game sees only its portrait rectangle of a drawable of `px` pixels (a window of `win`
// points): the runtime, the device facts and the input are told its size and place. Returns the
// rectangle, or nothing while the drawable is empty. Shared by every loop that owns a window.
std::optional<ContentArea> ShowContentArea(engine::Runtime& runtime, SdlDeviceInfo& device,
                                           SdlInput& input, WindowSize px, WindowSize win);

// Owns the SDL back ends, hands them to the runtime and runs the frame loop:
// events -> input snapshot -> Runtime::Frame -> render -> present.
class SdlApp {
  public:
    explicit SdlApp(AppConfig config);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window, the fonts and the audio. On failure error() says what to do.
    bool Init();
    const std::string& error() const { return error_; }
    // Provides the platform services (audio, text layout, device info) to the runtime.
    void Attach(engine::Runtime& runtime);
    // Returns the process exit code.
    int Run(engine::Runtime& runtime);

    // The app leaves the foreground (minimised, focus lost, sent to the background on a phone:
    // true) or comes back (false); while away no frame runs. A scripted run (a screenshot, a
    // frame count) ignores both, so a window manager cannot stop it.
    std::function<void(bool background)> onBackground;
    // The player quits (the window is closed, the phone ends the app): called before the loop
    // ends, while every scene still stands.
    std::function<void()> onQuit;

    SdlDeviceInfo& deviceInfo() { return deviceInfo_; }
    SdlWindow& window() { return window_; }
    SdlFonts& fonts() { return fonts_; }
    SdlTextLayout& textLayout() { return layout_; }
    SdlInput& input() { return input_; }
    SdlAudio* audio() { return audio_.get(); }
    SdlRenderer* renderer() { return renderer_.get(); }
    const FrameStats& frameStats() const { return stats_; }

    // Reads the renderer's current target and writes it as PNG.
    static bool SavePng(SDL_Renderer* renderer, const std::filesystem::path& file,
                        std::string* error);
    static FrameStats Summarize(std::vector<double> frameMs);

  private:
    void SyncSizes(engine::Runtime& runtime);

    AppConfig config_;
    std::string error_;
    SdlDeviceInfo deviceInfo_;
    SdlWindow window_;
    SdlFonts fonts_;
    SdlTextLayout layout_{fonts_};
    SdlInput input_;
    SdlTextEntry textEntry_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlRenderer> renderer_;
    FrameStats stats_;
};

}  // namespace talvenor::platform
