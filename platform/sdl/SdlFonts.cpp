/*
 * Finds the regular and bold faces, through fontconfig or from named files, and hands out SDL_ttf
 * fonts made from them. Open() chooses the faces and must come before Get(), which keeps a small
 * cache with one font per weight and outline. A cached font is resized in place, so callers share
 * it and its current size.
 */
#include "platform/sdl/SdlFonts.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>

#include "engine/Log.h"

namespace talvenor::platform {

using engine::Log;

namespace {
constexpr const char* kPreferredFamily = "Noto Sans CJK JP";
constexpr const char* kFontPackage = "fonts-noto-cjk";

// The lowest bit holds the weight and the rest the outline, so no two pairs collide: bold with
// outline 2 gives 5, regular with outline 2 gives 4. The size is left out because Get() changes it
// on the open font.
uint64_t FontKey(bool bold, int outline) {
    return (static_cast<uint64_t>(outline) << 1) | (bold ? 1u : 0u);
}
}  // namespace

SdlFonts::~SdlFonts() {
    // The fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit().
    for (auto& [key, e] : fonts_) TTF_CloseFont(e.font);
    fonts_.clear();
    if (ttfInitialized_) TTF_Quit();
}

#ifndef __EMSCRIPTEN__
namespace {
// fontconfig keeps its configuration for the whole process; it is released when the process
// ends, so that a leak check sees only what the game itself forgot.
bool StartFontconfig() {
    // The static runs its initialiser once, so FcFini() is registered a single time, and a failed
    // start is remembered rather than tried again.
    static const bool started = [] {
        if (!FcInit()) return false;
        std::atexit([] { FcFini(); });
        return true;
    }();
    return started;
}
}  // namespace

FontFace SdlFonts::FindJapaneseFace(const std::string& family, bool bold) {
    FontFace face;
    if (!StartFontconfig()) return face;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcLangSet* wanted = FcLangSetCreate();
    FcLangSetAdd(wanted, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, wanted);
    // The pattern holds its own copy of the language set, so this one can go now.
    FcLangSetDestroy(wanted);
    // The configuration's rules are applied first, then the defaults fill what is still unset;
    // FcFontMatch() expects both to have been done.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    // fontconfig always answers with something; only a face whose languages cover Japanese
    // is any use to us, or kana and kanji would come out as boxes.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcLangSet* langs = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        const bool coversJapanese =
            FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
            FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
        if (coversJapanese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The string belongs to the match, so it is copied into the face before the match is
            // destroyed.
            face.file = reinterpret_cast<const char*>(file);
            face.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return face;
}
#else
// A page has no font folders to search: it ships its font and names the file.
FontFace SdlFonts::FindJapaneseFace(const std::string&, bool) {
    return {};
}
#endif

bool SdlFonts::Open(const std::filesystem::path& overrideFile,
                    const std::filesystem::path& boldFile) {
    error_.clear();
    if (!ttfInitialized_) {
        if (TTF_Init() != 0) {
            error_ = std::string("Could not start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfInitialized_ = true;
    }
    if (!overrideFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(overrideFile, ec)) {
            error_ = "Font file not found: " + overrideFile.string();
            return false;
        }
        // Both weights start out as the same face. Get() recognises that equality and emboldens
        // the regular one, unless a bold file replaces it below.
        regular_ = bold_ = FontFace{overrideFile, 0};
        if (!boldFile.empty()) {
            if (!std::filesystem::is_regular_file(boldFile, ec)) {
                error_ = "Font file not found: " + boldFile.string();
                return false;
            }
            bold_ = FontFace{boldFile, 0};
        }
    } else {
        regular_ = FindJapaneseFace(kPreferredFamily, false);
        if (regular_.file.empty()) {
            error_ = fmt::format(
                "No Japanese-capable font found through fontconfig (wanted \"{}\"); install the "
                "package {} (for example: sudo apt-get install {})",
                kPreferredFamily, kFontPackage, kFontPackage);
            return false;
        }
        bold_ = FindJapaneseFace(kPreferredFamily, true);
        if (bold_.file.empty()) bold_ = regular_;
    }
    // The size here matters little, since the font stays cached and later calls resize it; the
    // point is to find out now whether the regular face loads.
    if (!Get(24, false)) {
        error_ = fmt::format("Could not open font {}: {}", regular_.file.string(), TTF_GetError());
        return false;
    }
    Log::Infof("Font: {} (face {})", regular_.file.string(), regular_.index);
    return true;
}

// The returned font belongs to the cache. A later call may resize it, or close it to make room for
// another weight and outline, so fetch it anew for each use instead of storing the pointer.
TTF_Font* SdlFonts::Get(int pixelSize, bool bold, int outline) {
    if (!ttfInitialized_ || regular_.file.empty()) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    if (outline < 0) outline = 0;
    const uint64_t key = FontKey(bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        // Splicing moves the list node without invalidating iterators, so the one stored in the
        // entry stays good.
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        Entry& e = it->second;
        if (e.pixelSize != pixelSize) {
            if (TTF_SetFontSize(e.font, pixelSize) != 0) {
                Log::Errorf("Could not set the font to {} px: {}", pixelSize, TTF_GetError());
                return nullptr;
            }
            e.pixelSize = pixelSize;
        }
        return e.font;
    }
    const FontFace& f = face(bold);
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    if (!font) {
        Log::Errorf("Could not open font {} at {} px: {}", f.file.string(), pixelSize,
                    TTF_GetError());
        return nullptr;
    }
    ++opens_;
    // Without a separate bold face, let FreeType embolden the regular one.
    if (bold && bold_.file == regular_.file && bold_.index == regular_.index)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // Room is made only after the new font has opened, so a failed open costs no cached font. With
    // six open, a seventh key closes the one at the back of the list.
    if (fonts_.size() >= kMaxOpenFonts) {
        const uint64_t oldest = lru_.back();
        TTF_CloseFont(fonts_[oldest].font);
        fonts_.erase(oldest);
        lru_.pop_back();
    }
    lru_.push_front(key);
    fonts_[key] = Entry{font, pixelSize, lru_.begin()};
    return font;
}

}  // namespace talvenor::platform
