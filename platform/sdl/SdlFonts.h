#pragma once
#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace talvenor::platform {

// Where a face lives: Noto CJK ships as .ttc collections, so the face index matters.
struct FontFace {
    std::filesystem::path file;
    int index = 0;
};

// The game's one typeface (regular and bold), found through fontconfig so that every Japanese
// text has glyphs. Opened fonts are kept per pixel size, most recently used first.
class SdlFonts {
  public:
    SdlFonts() = default;
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Finds a Japanese-capable face (or uses `overrideFile` when given) and opens it once to
    // prove it loads. On failure error() names the reason and what to install.
    bool Open(const std::filesystem::path& overrideFile = {});
    const std::string& error() const { return error_; }
    const FontFace& face(bool bold) const { return bold ? bold_ : regular_; }

    // A font at `pixelSize`; `outline` > 0 gives the outline-glyph variant. Never null after a
    // successful Open() unless the file vanished meanwhile.
    TTF_Font* Get(int pixelSize, bool bold, int outline = 0);

    // Asks fontconfig for a face of `family` that covers Japanese; empty file if none.
    static FontFace FindJapaneseFace(const std::string& family, bool bold);

  private:
    struct Entry {
        TTF_Font* font = nullptr;
        std::list<uint64_t>::iterator lru;
    };
    static constexpr size_t kMaxOpenFonts = 24;

    bool ttfInitialized_ = false;
    FontFace regular_, bold_;
    std::string error_;
    std::unordered_map<uint64_t, Entry> fonts_;
    std::list<uint64_t> lru_;  // front = most recently used
};

}  // namespace talvenor::platform
