/*
 * Plays short effects and one music track at a time through SDL_mixer, each found by asset name.
 * Open() has to succeed first; until then the play calls do nothing. An effect goes from name to
 * cached chunk to a free mixer channel, and the handle noted in that channel's slot later tells
 * whether that very sound still plays.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/Log.h"

namespace talvenor::platform {

using engine::Log;

namespace {
constexpr int kChannels = 16;
// A Linux box with neither sound devices nor a sound server (a container, CI): ALSA would only
// fail after printing a screenful of its own errors, so go to the dummy driver directly.
bool NoSoundOnThisMachine() {
#ifdef __linux__
    if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER")) return false;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return false;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(run) / socket, ec)) return false;
    return true;
#else
    return false;
#endif
}

// Adding 0.5 before the cast rounds to the nearest step: 0.7 gives 89.6 + 0.5, cut to 90, where
// the bare cast would give 89.
int ToMixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

// Playback halts before the chunks and the track it reads are freed; they are freed while the
// mixer is still open, and the SDL subsystem goes last.
SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    if (open_) Mix_CloseAudio();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (open_) return true;
    // Either both steps succeed or the subsystem is given back. SDL reads SDL_AUDIODRIVER when its
    // audio starts, so a half-finished attempt left running would keep the next one from switching
    // to the dummy driver.
    auto tryOpen = [&]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        audioStarted_ = true;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
        return false;
    };
    if (NoSoundOnThisMachine()) {
        Log::Info("No sound device or sound server; using the dummy audio driver");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (!tryOpen()) {
        // No sound card (a server, a container): play into the void rather than not at all,
        // so timing and music state behave as on a real device.
        Log::Infof("No audio device ({}); using the dummy audio driver", Mix_GetError());
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (NoSoundOnThisMachine()) {
            Log::Info("No sound device or sound server; using the dummy audio driver");
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        if (!tryOpen()) {
            Log::Errorf("Audio is off: even the dummy driver failed: {}", Mix_GetError());
            return false;
        }
    }
    open_ = true;
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    Mix_AllocateChannels(kChannels);
    // One slot per mixer channel; 0 means no sound yet, as handles count from 1.
    channelHandles_.assign(kChannels, 0);
    Log::Infof("Audio driver {}", driver_);
    return true;
}

std::filesystem::path SdlAudio::Resolve(const std::string& name) const {
    std::error_code ec;
    // The build ships Ogg Vorbis; a WAV of the same name (an older build's) is the fallback.
    for (const char* ext : {".ogg", ".wav"}) {
        std::filesystem::path p = assetDir_ / (name + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

void SdlAudio::ReportMissing(const std::string& name) {
    if (reported_.insert(name).second)
        Log::Errorf("Sound not found: {} (looked in {})", name, assetDir_.string());
}

Mix_Chunk* SdlAudio::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const std::filesystem::path path = Resolve(name);
    if (path.empty()) {
        ReportMissing(name);
    } else if (!(chunk = Mix_LoadWAV(path.c_str()))) {
        reported_.insert(name);
        Log::Errorf("Could not load sound {}: {}", path.string(), Mix_GetError());
    }
    // A failure is cached as null too, so a missing sound costs one file search, not one per play.
    chunks_[name] = chunk;
    return chunk;
}

void SdlAudio::PlaySound(const std::string& name, float volume) {
    StartSound(name, volume);
}

engine::IAudio::SoundHandle SdlAudio::StartSound(const std::string& name, float volume) {
    if (!open_) return 0;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0 || channel >= int(channelHandles_.size())) return 0;  // all channels busy
    // The volume belongs to the channel and outlives the sound, so it is set at each start;
    // otherwise an effect would inherit the level of the last one there.
    Mix_Volume(channel, ToMixVolume(volume));
    const SoundHandle h = nextHandle_++;
    // Overwriting the slot retires the old handle: if 7 played on channel 2 and 20 starts there,
    // IsSoundPlaying(7) finds no slot and answers false.
    channelHandles_[size_t(channel)] = h;
    return h;
}

bool SdlAudio::IsSoundPlaying(SoundHandle handle) const {
    if (!open_ || handle <= 0) return false;
    for (size_t c = 0; c < channelHandles_.size(); ++c)
        if (channelHandles_[c] == handle) return Mix_Playing(int(c)) != 0;
    return false;
}

void SdlAudio::StopAllSounds() {
    if (open_) Mix_HaltChannel(-1);
}

// The old track is stopped and freed before the new one is looked up, so asking for the track
// already playing restarts it, and a missing file leaves silence.
void SdlAudio::PlayMusic(const std::string& name, bool loop, float volume) {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicName_.clear();
    const std::filesystem::path path = Resolve(name);
    if (path.empty()) {
        ReportMissing(name);
        return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        if (reported_.insert(name).second)
            Log::Errorf("Could not load music {}: {}", path.string(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(ToMixVolume(volume));
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        Log::Errorf("Could not play music {}: {}", name, Mix_GetError());
        return;
    }
    // The name is stored only once playback has started, so CurrentMusic() stays empty after a
    // failure.
    musicName_ = name;
}

void SdlAudio::StopMusic() {
    if (open_) Mix_HaltMusic();
    musicName_.clear();
}

void SdlAudio::SetMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(ToMixVolume(volume));
}

bool SdlAudio::IsMusicPlaying() const {
    // A track that has played to its end keeps its name, so the mixer is asked as well.
    return open_ && !musicName_.empty() && Mix_PlayingMusic() != 0;
}

std::string SdlAudio::CurrentMusic() const {
    return IsMusicPlaying() ? musicName_ : std::string();
}

}  // namespace talvenor::platform
