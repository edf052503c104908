#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/services/IAudio.h"
#include "engine/services/IDeviceInfo.h"
#include "engine/services/ITextEntry.h"
#include "engine/services/ITextLayout.h"

namespace talvenor::testing {

// Records what was played instead of playing it.
class FakeAudio : public engine::IAudio {
  public:
    struct Event {
        enum class Kind { Sound, Music, StopMusic } kind;
        std::string name;
        float volume;
    };
    std::vector<Event> events;

    void PlaySound(const std::string& name, float volume) override {
        events.push_back({Event::Kind::Sound, name, volume});
    }
    // Effects last `soundSeconds` of harness time unless a length is set per name.
    float soundSeconds = 0.5f;
    std::map<std::string, float> soundLengths;
    SoundHandle StartSound(const std::string& name, float volume) override;
    bool IsSoundPlaying(SoundHandle handle) const override;
    void StopAllSounds() override { playing_.clear(); }
    void Advance(float dt);
    size_t PlayingCount() const { return playing_.size(); }
    void PlayMusic(const std::string& name, bool, float volume) override {
        music_ = name;
        events.push_back({Event::Kind::Music, name, volume});
    }
    void StopMusic() override {
        music_.clear();
        events.push_back({Event::Kind::StopMusic, "", 0});
    }
    void SetMusicVolume(float) override {}
    bool IsMusicPlaying() const override { return !music_.empty(); }
    std::string CurrentMusic() const override { return music_; }

    std::vector<std::string> SoundsPlayed() const;
    size_t CountSound(const std::string& name) const;
    void Clear() { events.clear(); }

  private:
    std::string music_;
    SoundHandle nextHandle_ = 1;
    std::map<SoundHandle, float> playing_;  // handle -> seconds left
};

// Deterministic layout: an ASCII character is half the font size wide, any other character a
// full font size; lines break at the wrap width (anywhere) and at "\n".
// Every character is drawable but those a test lists as missing from the font.
class FakeTextLayout : public engine::ITextLayout {
  public:
    std::set<std::string> undrawable;  // UTF-8 characters

    engine::TextMetrics Measure(const std::string& utf8, float fontSize, float wrapWidth,
                                bool bold) override;
    bool CanDraw(const std::string& utf8) override;
};

// Records whether the platform's text entry (keyboard, input method) is on and for which area.
class FakeTextEntry : public engine::ITextEntry {
  public:
    bool active = false;
    int starts = 0;
    int stops = 0;
    engine::Rect area;

    void StartTextInput(const engine::Rect& a) override {
        active = true;
        ++starts;
        area = a;
    }
    void StopTextInput() override {
        active = false;
        ++stops;
    }
    bool TextInputActive() const override { return active; }
};

class FakeDeviceInfo : public engine::IDeviceInfo {
  public:
    std::string language = "en";
    engine::PlatformKind platform = engine::PlatformKind::Desktop;
    engine::LocalDateTime now{2026, 12, 23, 12, 0, 0};
    engine::Rect safeArea{{270, 480}, {540, 960}};
    std::vector<std::string> openedUrls;

    std::string SystemLanguage() const override { return language; }
    engine::PlatformKind Platform() const override { return platform; }
    engine::LocalDateTime Now() const override { return now; }
    engine::Rect SafeArea() const override { return safeArea; }
    bool OpenURL(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
};

}  // namespace talvenor::testing
