/*
 * Stands in for sound output and font measuring with plain bookkeeping, so results depend only on
 * the calls a test makes. A started sound lives twice: as an entry in the event log, and as a
 * handle with seconds left that Advance counts down. The text half walks UTF-8 one character at a
 * time.
 */
#include "tests/harness/Fakes.h"

#include "engine/ui/WidgetUtil.h"

#include <algorithm>

namespace talvenor::testing {

std::vector<std::string> FakeAudio::SoundsPlayed() const {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.kind == Event::Kind::Sound) out.push_back(e.name);
    return out;
}

size_t FakeAudio::CountSound(const std::string& name) const {
    auto s = SoundsPlayed();
    return static_cast<size_t>(std::count(s.begin(), s.end(), name));
}

engine::IAudio::SoundHandle FakeAudio::StartSound(const std::string& name, float volume) {
    // Logs the start as an event; PlaySound alone gives no handle and leaves playing_ untouched.
    PlaySound(name, volume);
    auto it = soundLengths.find(name);
    const SoundHandle h = nextHandle_++;
    playing_[h] = it == soundLengths.end() ? soundSeconds : it->second;
    return h;
}

bool FakeAudio::IsSoundPlaying(SoundHandle handle) const {
    return playing_.count(handle) > 0;
}

void FakeAudio::Advance(float dt) {
    for (auto it = playing_.begin(); it != playing_.end();) {
        it->second -= dt;
        // erase returns the next entry, as the erased iterator can no longer be advanced.
        it = it->second <= 0 ? playing_.erase(it) : std::next(it);
    }
}

bool FakeTextLayout::CanDraw(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = engine::Utf8CharLength(static_cast<unsigned char>(utf8[i]));
        if (undrawable.count(utf8.substr(i, len))) return false;
        i += len;
    }
    return true;
}

engine::TextMetrics FakeTextLayout::Measure(const std::string& utf8, float fontSize,
                                            float wrapWidth, bool) {
    engine::TextMetrics m;
    float lineWidth = 0;
    int lines = 1;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const size_t len = engine::Utf8CharLength(c);
        i += len;
        if (c == '\n') {
            m.width = std::max(m.width, lineWidth);
            lineWidth = 0;
            ++lines;
            continue;
        }
        const float w = c < 0x80 ? fontSize * 0.5f : fontSize;
        // A character wider than the wrap width still goes on an empty line. At size 20 and wrap
        // 25, "abc" breaks before "c": width 20, two lines, height 48.
        if (wrapWidth > 0 && lineWidth > 0 && lineWidth + w > wrapWidth) {
            m.width = std::max(m.width, lineWidth);
            lineWidth = 0;
            ++lines;
        }
        lineWidth += w;
    }
    // The last line has no break after it to record its width.
    m.width = std::max(m.width, lineWidth);
    m.lineCount = lines;
    m.height = lines * fontSize * 1.2f;
    return m;
}

}  // namespace talvenor::testing
