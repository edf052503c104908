#include "platform/web/WebApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/TextInput.h"
#include "platform/sdl/SdlApp.h"
#include "platform/web/WebPage.h"

namespace talvenor::platform {

using engine::Log;

namespace {
constexpr double kMaxFrameSeconds = 0.25;  // a tab that was slow must not jump the game ahead
}

WebApp::WebApp(WebAppConfig config) : config_(std::move(config)) {}

WebApp::~WebApp() {
    renderer_.reset();
    audio_.reset();
    sdlAudio_.reset();
}

bool WebApp::Init() {
    const PageSize page = WebPage::ViewportSize();
    cssWidth_ = page.width;
    cssHeight_ = page.height;
    WindowConfig wc;
    wc.width = std::max(1, page.width);
    wc.height = std::max(1, page.height);
    wc.fitToDisplay = false;
    // The software renderer draws the same pixels as the native game's (and only what changed);
    // the page shows its frame through a 2D canvas.
    wc.software = true;
    wc.vsync = false;
    if (!window_.Open(wc)) {
        error_ = window_.error();
        return false;
    }
    if (!fonts_.Open(config_.fontFile, config_.boldFontFile)) {
        error_ = fonts_.error();
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(window_.renderer(), layout_, config_.assetDir);
    sdlAudio_ = std::make_unique<SdlAudio>(config_.assetDir);
    sdlAudio_->Open();
    audio_ = std::make_unique<WebAudio>(*sdlAudio_, config_.musicUrl, config_.assetDir.string());
    input_.SetTouchDevice(WebPage::HasTouch());
    return true;
}

void WebApp::Attach(engine::Runtime& runtime) {
    runtime.Provide<engine::ITextLayout>(&layout_);
    runtime.Provide<engine::IDeviceInfo>(&deviceInfo_);
    runtime.Provide<engine::IAudio>(audio_.get());
    SyncSizes(runtime);
}

void WebApp::SyncSizes(engine::Runtime& runtime) {
    // The page's size in CSS pixels; SDL makes the canvas devicePixelRatio times as many drawable
    // pixels, so the game is drawn at the screen's own density.
    const PageSize page = WebPage::ViewportSize();
    if (page.width > 0 && page.height > 0 &&
        (page.width != cssWidth_ || page.height != cssHeight_)) {
        cssWidth_ = page.width;
        cssHeight_ = page.height;
        SDL_SetWindowSize(window_.window(), page.width, page.height);
    }
    const WindowSize px = window_.DrawableSize();
    const auto shown = ShowContentArea(runtime, deviceInfo_, input_, px, window_.Size());
    if (!shown) return;
    const ContentArea& area = *shown;
    // The insets are the canvas's; the game's screen is its content rectangle, which a
    // letterbox bar may already keep clear of a notch.
    const PageInsets in = WebPage::SafeInsets();
    const float left = float(std::max(0, in.left - area.x));
    const float top = float(std::max(0, in.top - area.y));
    const float right = float(std::min(area.width, px.width - in.right - area.x));
    const float bottom = float(std::min(area.height, px.height - in.bottom - area.y));
    deviceInfo_.SetSafeArea(
        engine::Rect{{(left + right) / 2, (top + bottom) / 2},
                     {std::max(0.f, right - left), std::max(0.f, bottom - top)}});
}

void WebApp::QueueTouch(int phase, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = std::clamp(x, 0.0f, 1.0f);
    e.tfinger.y = std::clamp(y, 0.0f, 1.0f);
    e.tfinger.pressure = 1;
    touches_.push_back(e);
}

void WebApp::QueueText(const std::string& utf8) {
    typed_ += utf8;
    // A commit ends the composition it came from.
    composition_.clear();
    compositionChanged_ = false;
}

void WebApp::QueueComposition(const std::string& utf8) {
    composition_ = utf8;
    compositionChanged_ = true;
}

void WebApp::QueueKey(int key) {
    keys_.push_back(key);
}

// The keyboard is up exactly while one of the game's text fields is being edited.
void WebApp::SyncTextEntry(engine::Runtime& runtime) {
    bool editing = false;
    if (engine::Scene* scene = runtime.activeScene())
        for (engine::TextInput* field : scene->FindBehaviours<engine::TextInput>())
            if (field->focused()) editing = true;
    if (editing != textEntry_) {
        textEntry_ = editing;
        WebPage::TextEntry(editing);
    }
}

void WebApp::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (onBackground) onBackground(hidden);
}

void WebApp::Frame(engine::Runtime& runtime) {
    const double now = SDL_GetPerformanceCounter() / double(SDL_GetPerformanceFrequency());
    if (lastTicks_ < 0) {
        lastTicks_ = now;
        startTicks_ = now;
    }
    input_.BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Fingers come from the page's own touch handlers (QueueTouch): with this Emscripten
        // version SDL's own put a finger below the point that was touched.
        if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION)
            continue;
        input_.Handle(e);
    }
    for (const SDL_Event& t : touches_) input_.Handle(t);
    touches_.clear();
    for (int key : keys_) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = key == 0 ? SDLK_BACKSPACE : key == 1 ? SDLK_RETURN : SDLK_ESCAPE;
        input_.Handle(k);
        k.type = SDL_KEYUP;
        input_.Handle(k);
    }
    keys_.clear();
    // SDL_TEXTINPUT holds at most 31 bytes; the snapshot takes the whole text at once.
    if (!typed_.empty()) {
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        for (size_t at = 0; at < typed_.size();) {
            size_t n = std::min<size_t>(typed_.size() - at, sizeof t.text.text - 1);
            while (n > 0 && at + n < typed_.size() && (typed_[at + n] & 0xC0) == 0x80) --n;
            std::memcpy(t.text.text, typed_.data() + at, n);
            t.text.text[n] = 0;
            input_.Handle(t);
            at += n;
        }
        typed_.clear();
    }
    // After the commit, as the snapshot takes it: what stands composed once the text is in.
    if (compositionChanged_) {
        SDL_Event c{};
        c.type = SDL_TEXTEDITING_EXT;
        c.editExt.text = SDL_strdup(composition_.c_str());  // freed by the input code
        c.editExt.length = int(composition_.size());
        input_.Handle(c);
        compositionChanged_ = false;
    }
    if (hidden_) {
        // A hidden page runs no game time, as a phone app in the background does not.
        lastTicks_ = now;
        return;
    }
    SyncSizes(runtime);
    double dt = std::min(now - lastTicks_, kMaxFrameSeconds);
    double realtime = now - startTicks_;
    lastTicks_ = now;
    if (fixedStep_) {
        dt = 1.0 / 60.0;
        simulated_ += dt;
        realtime = simulated_;
    }
    runtime.SetInput(input_.snapshot());
    runtime.Frame(float(dt), realtime);
    SyncTextEntry(runtime);
    renderer_->Render(runtime);
    renderer_->Present();
    const double end = SDL_GetPerformanceCounter() / double(SDL_GetPerformanceFrequency());
    lastFrameMs_ = (end - now) * 1000.0;
    ++frames_;
}

}  // namespace talvenor::platform
