/*
 * Answers questions about the device from SDL, the environment and the C library: language, kind
 * of platform, local time and usable screen area. Values set by the caller, a language override or
 * a safe area, win over what is detected or computed.
 */
#include "platform/sdl/SdlDeviceInfo.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <ctime>

#include "engine/Log.h"

namespace talvenor::platform {

std::string SdlDeviceInfo::LanguageFromLocaleName(const std::string& name) {
    if (name.empty()) return {};
    // These names carry no language; read letter by letter, "C.UTF-8" would come out as "c". Other
    // names are cut at the first non-letter, so "pt_BR" gives "pt".
    if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return "en";
    std::string lang;
    for (char c : name) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang;
}

std::string SdlDeviceInfo::SystemLanguage() const {
    if (!languageOverride_.empty()) return languageOverride_;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The list is in order of preference, so the first entry decides. Its text is copied
        // before the list is freed.
        std::string lang = locales[0].language ? LanguageFromLocaleName(locales[0].language) : "";
        SDL_free(locales);
        if (!lang.empty()) return lang;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageFromLocaleName(v);
    }
    return "en";
}

engine::PlatformKind SdlDeviceInfo::Platform() const {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    return engine::PlatformKind::Phone;
#else
    return engine::PlatformKind::Desktop;
#endif
}

engine::LocalDateTime SdlDeviceInfo::Now() const {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0: 124 and 2 mean March 2024.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

engine::Rect SdlDeviceInfo::SafeArea() const {
    if (hasSafeArea_) return safeArea_;
    return engine::Rect{{screenW_ / 2, screenH_ / 2}, {screenW_, screenH_}};
}

std::string SdlDeviceInfo::OperatingSystem() {
    return SDL_GetPlatform();
}

bool SdlDeviceInfo::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::Log::Errorf("Could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace talvenor::platform
