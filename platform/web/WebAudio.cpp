/*
 * Plays music through the SDL audio and first fetches tracks that it cannot resolve locally.
 * PlayMusic records such a track as wanted, and the fetch ends in Arrived, which starts it only if
 * it is still the wanted one. A newer request or StopMusic changes that record, so a late arrival
 * cannot start outdated music.
 */
#include "platform/web/WebAudio.h"

#include <filesystem>

#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace talvenor::platform {

namespace {
struct Fetch {
    // Shared with the WebAudio, whose destructor nulls the pointer inside; a fetch that ends later
    // then skips the call.
    std::shared_ptr<WebAudio*> owner;
    std::string name;
};

#ifdef __EMSCRIPTEN__
void OnLoaded(unsigned, void* arg, const char*) {
    std::unique_ptr<Fetch> f(static_cast<Fetch*>(arg));
    if (*f->owner) (*f->owner)->Arrived(f->name, true);
}
void OnFailed(unsigned, void* arg, int status) {
    std::unique_ptr<Fetch> f(static_cast<Fetch*>(arg));
    engine::Log::Errorf("Music {} could not be fetched (HTTP status {})", f->name, status);
    if (*f->owner) (*f->owner)->Arrived(f->name, false);
}
#endif
}  // namespace

WebAudio::WebAudio(SdlAudio& audio, std::string baseUrl, std::string assetDir)
    : audio_(audio),
      baseUrl_(std::move(baseUrl)),
      assetDir_(std::move(assetDir)),
      self_(std::make_shared<WebAudio*>(this)) {}

WebAudio::~WebAudio() {
    *self_ = nullptr;
}

void WebAudio::PlayMusic(const std::string& name, bool loop, float volume) {
    if (!audio_.Resolve(name).empty()) {
        wanted_.reset();
        audio_.PlayMusic(name, loop, volume);
        return;
    }
    // The track is already on its way: only loop and volume are updated, with no second fetch.
    if (wanted_ && wanted_->name == name) {
        *wanted_ = Pending{name, loop, volume};
        return;
    }
    audio_.StopMusic();
    wanted_ = std::make_unique<Pending>(Pending{name, loop, volume});
#ifdef __EMSCRIPTEN__
    const std::string file = assetDir_ + "/" + name + ".ogg";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    const std::string url = baseUrl_ + name + ".ogg";
    emscripten_async_wget2(url.c_str(), file.c_str(), "GET", "", new Fetch{self_, name}, OnLoaded,
                           OnFailed, nullptr);
#else
    // Without a browser there is no fetch, so the request fails at once.
    Arrived(name, false);
#endif
}

void WebAudio::Arrived(const std::string& name, bool ok) {
    ok ? ++fetched_ : ++failed_;
    if (!wanted_ || wanted_->name != name) return;
    // Copied because reset() destroys the original.
    const Pending p = *wanted_;
    wanted_.reset();
    if (ok) audio_.PlayMusic(p.name, p.loop, p.volume);
}

void WebAudio::StopMusic() {
    wanted_.reset();
    audio_.StopMusic();
}

void WebAudio::SetMusicVolume(float volume) {
    if (wanted_) wanted_->volume = volume;
    audio_.SetMusicVolume(volume);
}

bool WebAudio::IsMusicPlaying() const {
    // A track still being fetched counts as playing.
    return wanted_ != nullptr || audio_.IsMusicPlaying();
}

std::string WebAudio::CurrentMusic() const {
    return wanted_ ? wanted_->name : audio_.CurrentMusic();
}

}  // namespace talvenor::platform
