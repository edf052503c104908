/*
 * Owns the window, fonts, renderer, audio and input, and drives an engine Runtime with them. Init
 * must succeed before Run, and Attach comes between them to give the runtime its services. Each
 * pass of Run's loop gathers events, matches the sizes to the window, advances the runtime by a
 * bounded time step, draws, presents and waits for the pacer. Screenshot and frame-limited runs
 * use the same loop but ignore focus changes, and a screenshot run also replaces the clock with a
 * fixed step.
 */
#include "platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace talvenor::platform {

using engine::Log;

namespace {
constexpr double kMaxFrameSeconds = 0.25;  // a stall (debugger, drag) must not jump the game ahead
constexpr double kTargetFrameSeconds = 1.0 / 60.0;  // the screenshot step
}  // namespace

SdlApp::SdlApp(AppConfig config) : config_(std::move(config)) {}

// The renderer was given the window's SDL renderer, so it has to go before window_, which is
// destroyed after this body.
SdlApp::~SdlApp() {
    renderer_.reset();
    audio_.reset();
}

// Each step that can fail comes before renderer_ is made, so a failed first Init leaves it null,
// and that is what Run tests.
bool SdlApp::Init() {
    if (!window_.Open(config_.window)) {
        error_ = window_.error();
        return false;
    }
    // Off until a text field is focused: an input method left on would take the keys.
    SDL_StopTextInput();
    if (!fonts_.Open(config_.fontFile, config_.boldFontFile)) {
        error_ = fonts_.error();
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(window_.renderer(), layout_, config_.assetDir);
    if (config_.audio) {
        audio_ = std::make_unique<SdlAudio>(config_.assetDir);
        audio_->Open();  // silence is not fatal
    }
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    input_.SetTouchDevice(true);
#endif
    return true;
}

// The runtime gets plain pointers to objects this app keeps owning, so it must not use them after
// the app is gone. Without audio in the configuration no audio service is offered.
void SdlApp::Attach(engine::Runtime& runtime) {
    runtime.Provide<engine::ITextLayout>(&layout_);
    runtime.Provide<engine::ITextEntry>(&textEntry_);
    runtime.Provide<engine::IDeviceInfo>(&deviceInfo_);
    if (audio_) runtime.Provide<engine::IAudio>(audio_.get());
    SyncSizes(runtime);
}

std::optional<ContentArea> ShowContentArea(engine::Runtime& runtime, SdlDeviceInfo& device,
                                           SdlInput& input, WindowSize px, WindowSize win) {
    // A window without drawable pixels keeps the former sizes instead of passing zeros on.
    if (px.width <= 0 || px.height <= 0) return std::nullopt;
    const ContentArea area = SdlWindow::ContentRect(px.width, px.height);
    runtime.SetScreenSize(float(area.width), float(area.height));
    device.SetScreenSize(float(area.width), float(area.height));
    input.SetDrawableSize(float(px.width), float(px.height));
    input.SetContentOrigin(float(area.x), float(area.y));
    // Mouse positions come in window units but drawing is in pixels: on a high-density display
    // 2000 pixels across a 1000-unit window give a scale of 2. The test avoids dividing by zero.
    if (win.width > 0 && win.height > 0)
        input.SetPixelScale(float(px.width) / win.width, float(px.height) / win.height);
    return area;
}

// Called by Attach and again on each running frame, so a resize or a move to another display needs
// no event handling of its own.
void SdlApp::SyncSizes(engine::Runtime& runtime) {
    const WindowSize px = window_.DrawableSize();
    const WindowSize win = window_.Size();
    const auto area = ShowContentArea(runtime, deviceInfo_, input_, px, win);
    if (area && win.width > 0 && win.height > 0)
        textEntry_.SetMapping(float(area->x), float(area->y), float(px.width) / win.width,
                              float(px.height) / win.height);
}

// Must run after drawing and before Present, because the back buffer's content is undefined once
// it has been presented. The error pointer must not be null.
bool SdlApp::SavePng(SDL_Renderer* renderer, const std::filesystem::path& file,
                     std::string* error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The same pixel format is requested from SDL_RenderReadPixels below, so the rows land in the
    // surface as they are.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        *error = std::string("Could not allocate the screenshot: ") + SDL_GetError();
        return false;
    }
    // The whole window, bars included: a letterboxed frame reads through its viewport.
    SDL_RenderSetViewport(renderer, nullptr);
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) *error = std::string("Could not read the frame: ") + SDL_GetError();
    if (ok && IMG_SavePNG(shot, file.c_str()) != 0) {
        ok = false;
        *error = fmt::format("Could not write {}: {}", file.string(), IMG_GetError());
    }
    SDL_FreeSurface(shot);
    return ok;
}

// Takes its own copy because it sorts the samples. With none at all, the figures keep their
// defaults.
FrameStats SdlApp::Summarize(std::vector<double> ms) {
    FrameStats s;
    s.frames = ms.size();
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    // Picks the sample nearest to the wanted rank. With 100 samples the median is index 50 (49.5 +
    // 0.5) and the 99th percentile index 98 (98.51 cut down); the min keeps the index inside the
    // list.
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))];
    };
    s.medianMs = at(0.5);
    s.p99Ms = at(0.99);
    s.maxMs = ms.back();
    return s;
}

// Returns 0 after an ordinary end, and 1 if Init did not succeed or the screenshot could not be
// saved.
int SdlApp::Run(engine::Runtime& runtime) {
    if (!renderer_) {
        Log::Error("SdlApp::Run before a successful Init");
        return 1;
    }
    const bool screenshot = !config_.screenshot.empty();
    const double freq = double(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window_.renderer(), &info);
    // The flags are read before vsync is switched off for an uncapped run, so config_.uncapped has
    // to be tested as well.
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !config_.uncapped;
    if (config_.uncapped) SDL_RenderSetVSync(window_.renderer(), 0);
    // The software renderer reports vsync but never waits for it; only an accelerated present
    // may sleep inside, and that sleep is not the frame's work.
    const bool presentWaits = vsync && !window_.isSoftware();
    // A rate of 0 turns the pacer off. Screenshot runs need no real-time pace, since their time is
    // simulated.
    FramePacer pacer(config_.uncapped || screenshot ? 0 : config_.frameCap);
    std::vector<double> workMs;
    int frames = 0;
    int exitCode = 0;
    double simulated = 0;
    const bool scripted = screenshot || config_.maxFrames > 0;
    bool background = false, quitting = false;

    while (true) {
        const auto paceStart = FramePacer::Clock::now();
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        input_.BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Losing focus or being minimised must not halt an unattended run, so these events go
            // to the input alone.
            if (scripted) {
                input_.Handle(e);
                continue;
            }
            if (e.type == SDL_APP_TERMINATING) quitting = true;
            const bool away =
                e.type == SDL_APP_WILLENTERBACKGROUND ||
                (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                               e.window.event == SDL_WINDOWEVENT_MINIMIZED));
            const bool back =
                e.type == SDL_APP_DIDENTERFOREGROUND ||
                (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                               e.window.event == SDL_WINDOWEVENT_RESTORED));
            // Minimising can send both a focus loss and a minimise event; testing the present
            // state calls onBackground once per change.
            if (away && !background) {
                background = true;
                if (onBackground) onBackground(true);
            } else if (back && background) {
                background = false;
                if (onBackground) onBackground(false);
            }
            input_.Handle(e);
        }
        // Tested before the background wait, so the app can also be closed while it is away.
        if (input_.quitRequested() || quitting) {
            if (onQuit && !scripted) onQuit();
            break;
        }
        if (background) {
            // Away from the player nothing runs, so neither game time nor play time passes; the
            // first frame back does not count the time away either.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        SyncSizes(runtime);

        // The time since the previous frame began. On the first frame last equals start, so the
        // step is close to zero.
        double dt = double(frameStart - last) / freq;
        last = frameStart;
        double realtime = double(frameStart - start) / freq;
        if (screenshot) {
            // A fixed step makes screenshots the same on every machine.
            dt = kTargetFrameSeconds;
            simulated += dt;
            realtime = simulated;
        }
        // After a stall of 3 seconds the game moves on by 0.25, not by 3.
        dt = std::min(dt, kMaxFrameSeconds);
        runtime.SetInput(input_.snapshot());
        runtime.Frame(float(dt), realtime);
        renderer_->Render(runtime);
        ++frames;

        // Checked before Present, while the finished frame can still be read back.
        if (screenshot) {
            const bool byFrames =
                config_.screenshotFrames > 0 && frames >= config_.screenshotFrames;
            // Sixty additions of 1/60 may end a hair below 1.0; the small allowance makes one
            // second end at frame 60 instead of 61.
            const bool byTime =
                config_.screenshotSeconds > 0 && simulated + 1e-9 >= config_.screenshotSeconds;
            // With neither limit set, the very first frame is taken.
            if (byFrames || byTime ||
                (config_.screenshotFrames <= 0 && config_.screenshotSeconds <= 0)) {
                std::string err;
                if (SavePng(window_.renderer(), config_.screenshot, &err)) {
                    Log::Infof("Screenshot written: {} after {} frames",
                               config_.screenshot.string(), frames);
                } else {
                    Log::Error(err);
                    std::fprintf(stderr, "%s\n", err.c_str());
                    exitCode = 1;
                }
                break;
            }
        }
        const Uint64 presentStart = SDL_GetPerformanceCounter();
        renderer_->Present();
        const Uint64 presentEnd = SDL_GetPerformanceCounter();
        // Where Present may sleep for the display, the sample ends before it; elsewhere presenting
        // counts as work. The pacer's sleep comes later and is not counted in either case.
        const Uint64 workEnd = presentWaits ? presentStart : presentEnd;
        workMs.push_back(double(workEnd - frameStart) / freq * 1000.0);
        // Leaves before the pacer, so the last frame is shown but not slept out.
        if (config_.maxFrames > 0 && frames >= config_.maxFrames) break;
        pacer.Wait(paceStart);
    }

    // Stored even when no report is wanted. Passes spent in the background add no samples, nor
    // does the frame that became the screenshot.
    stats_ = Summarize(workMs);
    if (config_.frameStats) {
        const std::string line = fmt::format(
            "Work per frame over {} frames: median {:.2f} ms, 99th percentile {:.2f} ms, max "
            "{:.2f} ms ({}, {}, {})",
            stats_.frames, stats_.medianMs, stats_.p99Ms, stats_.maxMs, window_.rendererName(),
            vsync ? "vsync" : "no vsync",
            pacer.limited() ? fmt::format("at most {} frames a second", config_.frameCap)
                            : std::string("no frame cap"));
        Log::Info(line);
        std::printf("%s\n", line.c_str());
    }
    return exitCode;
}

}  // namespace talvenor::platform
