#pragma once
#include <filesystem>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace talvenor::platform {

struct WindowConfig {
    int width = 540;  // window size in screen coordinates (portrait by default)
    int height = 960;
    std::string title = "Talvenor";
    bool software = false;     // force SDL's software renderer
    bool accelerated = false;  // OpenGL even where no graphics device would run it
    bool vsync = true;
    bool hidden = false;
    bool fitToDisplay = true;  // shrink (keeping the aspect) when the desktop is smaller
};

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

// A rectangle of drawable pixels, origin top-left.
struct ContentArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ContentArea&) const = default;
};

// The game's window and its SDL renderer. Everything the game draws is measured in drawable
// pixels, which differ from window coordinates on high-density screens.
class SdlWindow {
  public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL video if needed. Falls back to the software renderer when no accelerated
    // one can be made, or when OpenGL would run on the CPU (see HasGraphicsDevice). On failure
    // error() says why.
    bool Open(const WindowConfig& config);
    void Close();
    const std::string& error() const { return error_; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    const std::string& rendererName() const { return rendererName_; }

    WindowSize DrawableSize() const;  // pixels
    WindowSize Size() const;          // screen coordinates

    // Whether OpenGL here would be drawn by a graphics device. Without one (no DRM render node
    // under `dev`/dri nor an NVIDIA device, or LIBGL_ALWAYS_SOFTWARE, passed as `forceSoftware`)
    // OpenGL is Mesa's CPU rasterizer: about 90 MB more resident than the software renderer at
    // 540 x 960, most of it LLVM, and several times its CPU, for the same pixels. Phones and the
    // web always have one.
    static bool HasGraphicsDevice(const std::filesystem::path& dev, const char* forceSoftware);

    // "540x960" (or "540X960"): a positive width and height.
    static std::optional<WindowSize> ParseSize(const std::string& text);

    // The game is laid out for a portrait screen of 540 x 960. On a window of another shape it
    // is drawn in the largest rectangle of that shape centred in the window, with bars on the
    // two other sides; everything is clipped to it, and taps are measured from its corner.
    static ContentArea ContentRect(int width, int height);
    // The smallest window, in window coordinates: half the reference size.
    static constexpr int kMinWidth = 270, kMinHeight = 480;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool software_ = false;
    std::string rendererName_;
    std::string error_;
};

}  // namespace talvenor::platform
