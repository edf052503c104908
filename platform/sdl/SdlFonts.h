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
// text has glyphs. Each open font costs megabytes (a CJK face's tables), so one font is kept
// open per weight and outline, its size changed as asked; the few outlines in use are kept most
// recently used first.
class SdlFonts {
  public:
    SdlFonts() = default;
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Finds a Japanese-capable face (or uses `overrideFile` when given, with `boldFile` as its
    // bold face if given too) and opens it once to prove it loads. On failure error() names the
    // reason and what to install.
    bool Open(const std::filesystem::path& overrideFile = {},
              const std::filesystem::path& boldFile = {});
    const std::string& error() const { return error_; }
    const FontFace& face(bool bold) const { return bold ? bold_ : regular_; }

    // A font at `pixelSize`; `outline` > 0 gives the outline-glyph variant. Never null after a
    // successful Open() unless the file vanished meanwhile. The font stays at that size until the
    // next Get() of the same weight and outline.
    TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
    // Fonts open now, and how many times a font file has been opened in all.
    size_t OpenFonts() const { return fonts_.size(); }
    size_t Opens() const { return opens_; }

    // Asks fontconfig for a face of `family` that covers Japanese; empty file if none.
    static FontFace FindJapaneseFace(const std::string& family, bool bold);

  private:
    struct Entry {
        TTF_Font* font = nullptr;
        int pixelSize = 0;
        std::list<uint64_t>::iterator lru;
    };
    static constexpr size_t kMaxOpenFonts = 6;
    size_t opens_ = 0;

    bool ttfInitialized_ = false;
    FontFace regular_, bold_;
    std::string error_;
    std::unordered_map<uint64_t, Entry> fonts_;
    std::list<uint64_t> lru_;  // front = most recently used
};

}  // namespace talvenor::platform
